/*
 * Makes up one random action at a time and writes it as console lines; nothing here runs them.
 * Each call of `next` picks a kind by weight, and that kind reads the live world (controls,
 * vehicles, targets) to fill in its lines, or returns none when it has nothing to do. The caller
 * should run an action's lines before asking for another, since the next choice depends on the
 * state they leave. What an action presses or tilts it also releases within its own lines. A seed
 * repeats a run only while the world answers the same way.
 */
#include "tests/soak/Actions.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/app/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/KeyMap.h"
#include "engine/ui/Screen.h"
#include "game/frame/Home_Menu.h"
#include "game/frame/Player_Stats.h"
#include "game/frame/Waypoint_Indicator.h"
#include "game/player/DriveVehicle.h"
#include "game/population/AIManager.h"
#include "game/population/AI_Health.h"
#include "game/vehicles/AIVehicle.h"
#include "tests/soak/Controls.h"

namespace soak {

using namespace engine;

namespace {

// The constructor keeps the names that the key map knows. A key is picked by its place in the kept
// list, so adding or reordering names changes what a given seed does.
const char* const kKeys[] = {"W",      "A",         "S",        "D",         "Space",     "C",          "LeftShift",
                             "F",      "T",         "PageUp",   "PageDown",  "O",         "P",          "L",
                             "I",      "K",         "Escape",   "UpArrow",   "DownArrow", "LeftArrow",  "RightArrow",
                             "Return", "Tab"};
const char* const kButtons[] = {"Jump", "Shoot", "Aim", "Reload", "Attack", "Sprint", "Crouch"};
const char* const kAxes[] = {"Horizontal", "Vertical"};

// Rounds to hundredths, so positions written to the console lose anything finer. snprintf cuts a
// very large number to 31 characters and does not overrun the buffer.
std::string num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", double(v));
    return b;
}

// "/Root/Child/...", when the console finds this very object by it.
std::string path_of(GameObject* o) {
    // The path is built from the object up to its root, then looked up again. When the lookup
    // lands on another object, as it can with siblings of the same name, the result is empty and
    // callers leave the object alone.
    std::string p;
    for (Transform* t = o->transform(); t; t = t->parent()) p = "/" + t->gameObject()->name + p;
    return Console::find_object(p) == o ? p : std::string();
}

GameObject* player() {
    GameObject* p = Console::find_object("/Player");
    return p && p->activeInHierarchy() && p->CompareTag("Player") ? p : nullptr;
}

// The order of the checks matters: the AIManager instance has to exist before its intro flag is
// read.
bool in_game() {
    return player() && Player_Stats::Instance && AIManager::Instance && !AIManager::Instance->intro_On;
}

// One line per coordinate: x = 1.5 for "/Player" becomes "set /Player.position.x 1.50".
std::vector<std::string> place(const std::string& path, Vector3 at) {
    return {"set " + path + ".position.x " + num(at.x), "set " + path + ".position.y " + num(at.y),
            "set " + path + ".position.z " + num(at.z)};
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

} // namespace

Actions::Actions(uint32_t seed) : rng_(seed) {
    for (const char* k : kKeys)
        if (KeyMap::isKeyName(k)) keys_.push_back(k);
}

// Both ends can come up, so picking from a list uses size - 1 as the upper end. `lo` must not
// exceed `hi`, which is why callers turn away empty lists first.
int Actions::between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
float Actions::uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
bool Actions::chance(float p) { return uniform(0, 1) < p; }
std::string Actions::frames(int lo, int hi) { return "frames " + std::to_string(between(lo, hi)); }

Action Actions::next() {
    struct Choice {
        int weight;
        bool game;   // only in the game scene, the intro over
        Action (Actions::*make)();
    };
    static const Choice kChoices[] = {
        {30, false, &Actions::tap_control}, {3, false, &Actions::tap_anywhere}, {14, false, &Actions::key},
        {6, false, &Actions::virtual_button}, {10, false, &Actions::axes},     {3, false, &Actions::look_drag},
        {8, false, &Actions::wait},           {7, true, &Actions::vehicle},     {20, true, &Actions::job_target},
        {3, true, &Actions::kill},            {2, true, &Actions::hurt},        {3, false, &Actions::scene_change},
    };
    // Read once, so that the total and the walk over the choices below count the same kinds. If
    // they differed, a pick could run past the last choice.
    const bool game = in_game();
    int total = 0;
    // The weights add up to 109 in the game and to 77 elsewhere.
    for (const Choice& c : kChoices) total += (!c.game || game) ? c.weight : 0;
    // The loop comes to an end because `wait` is open in every state and always has a line to
    // give.
    for (;;) {
        int pick = between(0, total - 1);
        for (const Choice& c : kChoices) {
            if (c.game && !game) continue;
            // Takes weights off the pick until it falls below zero. Outside the game, a pick of 35
            // goes to 5 after the first choice, 2 after the second and -12 at the third, so a key
            // is pressed.
            if ((pick -= c.weight) >= 0) continue;
            Action a = (this->*c.make)();
            if (a.lines.empty()) break;   // nothing to do of that kind now: choose again
            // A pause of up to 30 frames closes each action, so its effects can show before the
            // next one is chosen.
            a.lines.push_back(frames(1, 30));
            return a;
        }
    }
}

Action Actions::tap_control() {
    std::vector<Control> controls = visible_controls();
    if (controls.empty()) return {};
    const Control& c = controls[size_t(between(0, int(controls.size()) - 1))];
    // A point inside the rectangle that still reaches the control, else its centre.
    Vector2 at = c.at;
    // Another widget may cover part of the rectangle, so up to four random points are tested.
    // `visible_controls` has already tested the centre, which makes it a sound fallback.
    for (int tries = 0; tries < 4; ++tries) {
        Vector2 p{uniform(c.onScreen.xMin(), c.onScreen.xMax()), uniform(c.onScreen.yMin(), c.onScreen.yMax())};
        if (reaches(c.object, p)) {
            at = p;
            break;
        }
    }
    Action a;
    auto move = [&](Vector2 p) { return "mouse move " + num(p.x) + " " + num(p.y); };
    a.lines.push_back("# " + c.name);
    a.lines.push_back(move(at));
    // A control that can be dragged is still only tapped about one time in five.
    if (c.kind == Control::Kind::Tap || (c.kind == Control::Kind::Drag && chance(0.2f))) {
        a.kind = "tap";
        a.lines.push_back("mouse tap");
        return a;
    }
    a.lines.push_back("mouse down");
    if (c.kind == Control::Kind::Hold) {
        a.kind = "hold";
        a.lines.push_back(frames(1, 120));
    } else {
        a.kind = "drag";
        // Each step moves up to the longer side in both directions: a slider of 200 by 40 can move
        // 200 up or down as well. Steps add up and are not clamped, so a drag may end well outside
        // the control.
        const float reach = std::max(c.onScreen.width, c.onScreen.height);
        for (int steps = between(1, 5); steps > 0; --steps) {
            at = at + Vector2{uniform(-reach, reach), uniform(-reach, reach)};
            a.lines.push_back(move(at));
            a.lines.push_back(frames(1, 40));
        }
    }
    a.lines.push_back("mouse up");
    return a;
}

Action Actions::tap_anywhere() {
    Vector2 p{uniform(0, float(Screen::width)), uniform(0, float(Screen::height))};
    // The point is random, so it could fall on a control that ends the program; the empty action
    // makes `next` choose again.
    if (reaches_never_tapped(p)) return {};
    return {"tap anywhere", {"mouse move " + num(p.x) + " " + num(p.y), "mouse tap"}};
}

Action Actions::key() {
    if (keys_.empty()) return {};
    const std::string& k = keys_[size_t(between(0, int(keys_.size()) - 1))];
    // Escape at the home menu ends the program.
    if (k == "Escape" && World::get().find_first<Home_Menu>()) return {};
    // Four in ten presses are short taps; the others hold the key for up to 150 frames.
    if (chance(0.4f)) return {"key", {"key " + k + " tap"}};
    return {"key", {"key " + k + " down", frames(1, 150), "key " + k + " up"}};
}

Action Actions::virtual_button() {
    std::string b = kButtons[between(0, int(std::size(kButtons)) - 1)];
    // Unlike the keys, button names are checked at the time of use, and an unknown one costs only
    // another choice.
    if (!Input::IsKnownButton(b)) return {};
    return {"button", {"button " + b + " down", frames(1, 120), "button " + b + " up"}};
}

Action Actions::axes() {
    Action a{"axes", {}};
    std::vector<std::string> held;
    for (const char* axis : kAxes) {
        // Each axis is left out three times in ten, so with both known about 9% of tries move
        // neither and return nothing.
        if (!Input::IsKnownAxis(axis) || chance(0.3f)) continue;
        a.lines.push_back(std::string("axis ") + axis + " " + num(uniform(-1, 1)));
        held.push_back(axis);
    }
    if (held.empty()) return {};
    a.lines.push_back(frames(10, 240));
    // Only the axes moved above are put back to 0, so that no tilt carries over into later
    // actions.
    for (const std::string& axis : held) a.lines.push_back("axis " + axis + " 0");
    return a;
}

Action Actions::look_drag() {
    Vector2 at{uniform(0, float(Screen::width)), uniform(0, float(Screen::height))};
    Action a{"look drag", {"mouse move " + num(at.x) + " " + num(at.y), "mouse down right"}};
    for (int steps = between(1, 4); steps > 0; --steps) {
        // Sideways steps reach twice as far as vertical ones, and the pointer may leave the
        // screen.
        at = at + Vector2{uniform(-400, 400), uniform(-200, 200)};
        a.lines.push_back("mouse move " + num(at.x) + " " + num(at.y));
        a.lines.push_back(frames(1, 20));
    }
    a.lines.push_back("mouse up right");
    return a;
}

Action Actions::wait() { return {"wait", {frames(30, 600)}}; }

// Out of a vehicle with F, or to a door handle and in with F held.
Action Actions::vehicle() {
    auto* drive = World::get().find_first<DriveVehicle>();
    // Nothing is done while the player is still getting on, since another F or a jump to a
    // different door would cut into it.
    if (!drive || drive->gettingOnCar || drive->gettingOnBike) return {};
    if (drive->isDriving) return {"get out", {"key F down", frames(20, 90), "key F up"}};
    std::vector<GameObject*> handles;
    for (auto& o : World::get().objects())
        if (o && !o->destroying() && o->CompareTag("HandleTrigger") && o->activeInHierarchy()) handles.push_back(o.get());
    if (handles.empty()) return {};
    GameObject* h = handles[size_t(between(0, int(handles.size()) - 1))];
    Action a{"get in", {"# to a door handle of " + h->transform()->root()->gameObject()->name}};
    // The player is put 0.2 above the handle, and two frames pass before F goes down, so that the
    // world can take in the new position first.
    append(a.lines, place("/Player", h->transform()->position() + Vector3{0, 0.2f, 0}));
    append(a.lines, {"frames 2", "key F down", frames(60, 180), "key F up"});
    return a;
}

// The job's or mission's target is far: take the driven vehicle there.
Action Actions::job_target() {
    auto* drive = World::get().find_first<DriveVehicle>();
    if (!drive || !drive->isDriving || !drive->m_AIVehicle) return {};
    Waypoint_Indicator* indicator = nullptr;
    // With several active indicators that have a target, the last one found is used.
    for (Waypoint_Indicator* w : World::get().find_all<Waypoint_Indicator>())
        if (w->isActiveAndEnabled() && w->target) indicator = w;
    if (!indicator) return {};
    // The root is moved, not the part that carries the AIVehicle, so the whole vehicle goes along.
    // A root the console can't find by path is left where it is.
    std::string path = path_of(drive->m_AIVehicle->transform()->root()->gameObject());
    if (path.empty()) return {};
    Action a{"to the target", {"# the driven vehicle to the target " + indicator->target->gameObject()->name}};
    // Lands up to 2 to either side of the target in x and z, and 1 above it, so as not to start
    // inside the ground.
    append(a.lines, place(path, indicator->target->position() + Vector3{uniform(-2, 2), 1, uniform(-2, 2)}));
    return a;
}

Action Actions::kill() {
    std::vector<std::string> paths;
    for (AI_Health* h : World::get().find_all<AI_Health>()) {
        if (h->isDead || !h->isActiveAndEnabled()) continue;
        // People whose path leads the console to someone else are left out, so a call can't strike
        // the wrong one.
        if (std::string p = path_of(h->gameObject()); !p.empty()) paths.push_back(p);
    }
    if (paths.empty()) return {};
    const std::string& p = paths[size_t(between(0, int(paths.size()) - 1))];
    // Three in ten are hits of 5 to 60; the rest call Die outright.
    if (chance(0.3f)) return {"hit", {"call " + p + ".AI_Health.TakeDamage " + std::to_string(between(5, 60))}};
    return {"kill", {"call " + p + ".AI_Health.Die 100"}};
}

// Makes no check of its own for a player; it relies on `next` offering it only in the game.
Action Actions::hurt() {
    return {"hurt", {"call Player_Health.TakeDamage " + std::to_string(between(10, 150))}};
}

// From the bare home menu straight into the game, as Play does; other scene changes come from taps (the menu,
// restart, shop and settings buttons), since a load from the console in the middle of an overlay or a fade is
// nothing a player can do.
Action Actions::scene_change() {
    // The list has to be exactly "Home": a second scene on top, or a load already under way, rules
    // this action out.
    if (SceneManager::LoadedNames() != std::vector<std::string>{"Home"} || SceneManager::HasPending()) return {};
    return {"load game", {"load-scene Game"}};
}

} // namespace soak
