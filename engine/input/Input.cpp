/*
 * Turns key, button, axis and pointer events into state that holds steady for a whole frame. The
 * Post calls only record pending values in one shared state; BeginFrame, run once per frame before
 * the game reads, folds them into held, down and up flags and the current mouse and scroll. Mouse
 * buttons are ordinary keys. Bindings forward a key to its buttons when it is posted, but to axes
 * only when the axis is read. Axis values skip the pending stage and apply at once.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace engine {

namespace {

struct Edge {
    bool held = false;       // state this frame
    bool down = false;       // went down this frame
    bool up = false;         // went up this frame
    int pending_presses = 0; // presses since the last frame step (a tap is down then up)
    // Newest posted state, meaningful only while has_pending is set.
    bool pending_state = false;
    bool has_pending = false;
};

struct State {
    std::map<std::string, Edge, std::less<>> keys;
    std::map<std::string, Edge, std::less<>> buttons;
    // Axis name to source name to last value, so one device writing 0 does not wipe what another
    // reports.
    std::map<std::string, std::map<std::string, float, std::less<>>, std::less<>> axes;
    std::multimap<std::string, std::string, std::less<>> key_to_button;
    struct AxisBinding { std::string axis; float value; };
    std::multimap<std::string, AxisBinding, std::less<>> key_to_axis;
    Vector2 mouse, pending_mouse, last_mouse;
    Vector2 scroll, pending_scroll;
    // Names the game has read or a device other than the console has fed; bindings are looked up apart.
    std::set<std::string, std::less<>> read_buttons, read_axes;
};

void note(std::set<std::string, std::less<>>& names, std::string_view name) {
    // Looking up by string_view first means a name already noted builds no string on repeated
    // reads.
    if (names.find(name) == names.end()) names.emplace(name);
}

State& st() {
    static State s;
    return s;
}

void post(std::map<std::string, Edge, std::less<>>& m, std::string_view name, bool down) {
    auto it = m.find(name);
    if (it == m.end()) it = m.emplace(std::string(name), Edge{}).first;
    Edge& e = it->second;
    // Counts only a change from up to down, judged against the newest posted state or, with
    // nothing pending, the held one. Repeated downs add nothing: down, down, up counts one press.
    if (down && !(e.has_pending ? e.pending_state : e.held)) e.pending_presses++;
    e.pending_state = down;
    e.has_pending = true;
}

void step(std::map<std::string, Edge, std::less<>>& m) {
    for (auto& [name, e] : m) {
        bool was = e.held;
        e.down = e.up = false;
        if (!e.has_pending) continue;
        if (e.pending_presses > 0 && !was) e.down = true;
        // A tap within one frame is held for that frame and released on the next.
        if (e.pending_presses > 0 && !e.pending_state) {
            e.held = true;
            // The release stays pending. With down and up posted together, this step sets held and
            // down; the next finds no presses left, clears held and sets up.
            e.has_pending = true;
            e.pending_presses = 0;
            e.pending_state = false;
            continue;
        }
        e.held = e.pending_state;
        if (was && !e.held) e.up = true;
        e.has_pending = false;
        e.pending_presses = 0;
    }
}

// Never inserts: a name not yet posted gives null, which the getters report as false.
const Edge* find(const std::map<std::string, Edge, std::less<>>& m, std::string_view name) {
    auto it = m.find(name);
    return it == m.end() ? nullptr : &it->second;
}

std::string mouse_key(int b) { return "Mouse" + std::to_string(b); }

} // namespace

bool Input::GetKey(std::string_view key) { auto* e = find(st().keys, key); return e && e->held; }
bool Input::GetKeyDown(std::string_view key) { auto* e = find(st().keys, key); return e && e->down; }
bool Input::GetKeyUp(std::string_view key) { auto* e = find(st().keys, key); return e && e->up; }
bool Input::GetMouseButton(int b) { return GetKey(mouse_key(b)); }
bool Input::GetMouseButtonDown(int b) { return GetKeyDown(mouse_key(b)); }
bool Input::GetMouseButtonUp(int b) { return GetKeyUp(mouse_key(b)); }

bool Input::GetButton(std::string_view name) {
    note(st().read_buttons, name);
    auto* e = find(st().buttons, name);
    return e && e->held;
}
bool Input::GetButtonDown(std::string_view name) {
    note(st().read_buttons, name);
    auto* e = find(st().buttons, name);
    return e && e->down;
}
bool Input::GetButtonUp(std::string_view name) {
    note(st().read_buttons, name);
    auto* e = find(st().buttons, name);
    return e && e->up;
}

float Input::GetAxis(std::string_view name) {
    note(st().read_axes, name);
    // The strongest source wins with its sign: 0.3 and -0.8 give -0.8. An axis without sources
    // stays at 0.
    float best = 0;
    auto it = st().axes.find(name);
    if (it != st().axes.end())
        for (auto& [src, v] : it->second)
            if (std::fabs(v) > std::fabs(best)) best = v;
    // Keys bound to the axis add their value while held.
    float keys = 0;
    for (auto& [key, b] : st().key_to_axis)
        if (b.axis == name && GetKey(key)) keys += b.value;
    // Held keys of +1 and -1 cancel to 0, and two of +1 stop at 1. The sum replaces the source
    // value only when stronger; the two are not added.
    keys = std::clamp(keys, -1.f, 1.f);
    if (std::fabs(keys) > std::fabs(best)) best = keys;
    return best;
}

Vector2 Input::mousePosition() { return st().mouse; }
Vector2 Input::mouseScrollDelta() { return st().scroll; }
int Input::touchCount() { return 0; }
Touch Input::GetTouch(int) { return {}; }

// The release frame counts too, so GetFinger can still report Ended once the button is no longer
// held.
int Input::fingerCount() { return touchCount() > 0 ? touchCount() : (GetMouseButton(0) || GetMouseButtonUp(0) ? 1 : 0); }

Touch Input::GetFinger(int i) {
    if (touchCount() > 0) return GetTouch(i);
    Touch t;
    if (i != 0 || fingerCount() == 0) return t;
    t.fingerId = -1;   // the pointer id the event system gives the mouse
    t.position = st().mouse;
    t.deltaPosition = st().mouse - st().last_mouse;
    // Tested before movement, so a press while the pointer moves is still Began.
    if (GetMouseButtonDown(0)) t.phase = Touch::Phase::Began;
    else if (GetMouseButtonUp(0)) t.phase = Touch::Phase::Ended;
    else if (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) t.phase = Touch::Phase::Moved;
    else t.phase = Touch::Phase::Stationary;
    return t;
}

bool Input::anyKey() {
    for (auto& [n, e] : st().keys)
        if (e.held) return true;
    return false;
}

void Input::PostKey(std::string_view key, bool down) {
    post(st().keys, key, down);
    auto range = st().key_to_button.equal_range(key);
    // Every bound button gets the event in the same call, so key and buttons change in the same
    // BeginFrame.
    for (auto it = range.first; it != range.second; ++it) post(st().buttons, it->second, down);
}

void Input::PostButton(std::string_view name, bool down) { post(st().buttons, name, down); }

void Input::SetAxis(std::string_view name, float value, std::string_view source) {
    if (source != "console") note(st().read_axes, name);
    auto it = st().axes.find(name);
    if (it == st().axes.end()) it = st().axes.emplace(std::string(name), std::map<std::string, float, std::less<>>{}).first;
    // Stays until the same source writes again, so a source has to send 0 to let go.
    it->second[std::string(source)] = value;
}

void Input::PostMouse(Vector2 p) { st().pending_mouse = p; }
// Scroll events within a frame add up, whereas PostMouse keeps only the last position.
void Input::PostScroll(Vector2 d) { st().pending_scroll = st().pending_scroll + d; }

void Input::BindKeyToButton(std::string_view key, std::string_view button) {
    st().key_to_button.emplace(std::string(key), std::string(button));
}
void Input::BindKeyToAxis(std::string_view key, std::string_view axis, float value) {
    st().key_to_axis.emplace(std::string(key), State::AxisBinding{std::string(axis), value});
}
bool Input::IsKnownButton(std::string_view name) {
    if (st().read_buttons.count(name)) return true;
    return std::any_of(st().key_to_button.begin(), st().key_to_button.end(),
                       [name](const auto& kb) { return kb.second == name; });
}

bool Input::IsKnownAxis(std::string_view name) {
    if (st().read_axes.count(name)) return true;
    return std::any_of(st().key_to_axis.begin(), st().key_to_axis.end(),
                       [name](const auto& ka) { return ka.second.axis == name; });
}

void Input::ClearBindings() {
    st().key_to_button.clear();
    st().key_to_axis.clear();
}

void Input::BeginFrame() {
    step(st().keys);
    step(st().buttons);
    // Has to precede the next assignment, as GetFinger subtracts the two. The pending position is
    // kept, so a still pointer gives a delta of 0.
    st().last_mouse = st().mouse;
    st().mouse = st().pending_mouse;
    st().scroll = st().pending_scroll;
    st().pending_scroll = {};
}

void Input::Reset() {
    // Bindings and read names are copied out because they outlive a reset; held keys, pending
    // events, axis values and mouse state do not.
    auto bk = st().key_to_button;
    auto ba = st().key_to_axis;
    auto rb = st().read_buttons;
    auto ra = st().read_axes;
    st() = State{};
    st().key_to_button = bk;
    st().key_to_axis = ba;
    st().read_buttons = rb;
    st().read_axes = ra;
}

} // namespace engine
