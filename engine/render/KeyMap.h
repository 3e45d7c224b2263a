#pragma once
// Names of the input layer's keys ("A", "LeftShift", "PageUp", "Mouse0") for SDL's scancodes and mouse buttons.
#include <string_view>

namespace engine {

class KeyMap {
public:
    // The key's name, or empty for keys the game has no name for.
    static std::string_view nameOfScancode(int scancode);
    // SDL's buttons (1 left, 2 middle, 3 right) as "Mouse0" (left), "Mouse1" (right), "Mouse2" (middle).
    static std::string_view nameOfMouseButton(int sdlButton);
    // Whether `name` is one of the names above: what a script may press.
    static bool isKeyName(std::string_view name);
};

} // namespace engine
