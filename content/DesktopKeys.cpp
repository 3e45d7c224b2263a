#include "content/DesktopKeys.h"

#include <string_view>

#include "engine/input/Input.h"

namespace content {

namespace {

struct ButtonKey {
    std::string_view key;
    std::string_view button;
};

struct AxisKey {
    std::string_view key;
    std::string_view axis;
    float value;
};

// Keys the game reads by name need no binding: F (get in or out), T (ragdoll), I (test contract), PageUp and
// PageDown (gears), Escape (back), and O, P, L, which combat reads beside "Aim", "Shoot" and "Reload" (binding O
// to "Aim" too would toggle aiming twice per press). Mouse0, the left button, is the pointer for on-screen
// controls, so it fires nothing by itself; Mouse1, the right button, turns the camera while held (the look pad
// reads it), so it aims nothing either.
constexpr ButtonKey kButtons[] = {
    {"Space", "Jump"},
    {"C", "Crouch"},
    {"LeftShift", "Sprint"},
    {"K", "Attack"},
    {"Mouse2", "Attack"},
};

constexpr AxisKey kAxes[] = {
    {"A", "Horizontal", -1},         {"D", "Horizontal", 1},
    {"LeftArrow", "Horizontal", -1}, {"RightArrow", "Horizontal", 1},
    {"S", "Vertical", -1},           {"W", "Vertical", 1},
    {"DownArrow", "Vertical", -1},   {"UpArrow", "Vertical", 1},
};

} // namespace

void bind_desktop_keys() {
    engine::Input::ClearBindings();
    for (const ButtonKey& b : kButtons) engine::Input::BindKeyToButton(b.key, b.button);
    for (const AxisKey& a : kAxes) engine::Input::BindKeyToAxis(a.key, a.axis, a.value);
}

} // namespace content
