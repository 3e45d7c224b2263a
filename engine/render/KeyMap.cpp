/*
 * Turns SDL scancodes and mouse button numbers into the engine's key names, and tests a name by
 * running those same two lookups. Keys that SDL numbers in a run (letters, digits, F1 to F12) are
 * found by their offset from the run's first code; other keys come from a table searched in order.
 * No state is kept, and the returned views point at string literals, so they stay valid for the
 * whole run.
 */
#include "engine/render/KeyMap.h"

#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_scancode.h>

namespace engine {

namespace {

struct Entry {
    SDL_Scancode scancode;
    std::string_view name;
};

// The one table from SDL's keys to ours; letters, digits and function keys follow in code below.
constexpr Entry kKeys[] = {
    {SDL_SCANCODE_ESCAPE, "Escape"},       {SDL_SCANCODE_SPACE, "Space"},
    {SDL_SCANCODE_RETURN, "Return"},       {SDL_SCANCODE_KP_ENTER, "KeypadEnter"},
    {SDL_SCANCODE_TAB, "Tab"},             {SDL_SCANCODE_BACKSPACE, "Backspace"},
    {SDL_SCANCODE_LSHIFT, "LeftShift"},    {SDL_SCANCODE_RSHIFT, "RightShift"},
    {SDL_SCANCODE_LCTRL, "LeftControl"},   {SDL_SCANCODE_RCTRL, "RightControl"},
    {SDL_SCANCODE_LALT, "LeftAlt"},        {SDL_SCANCODE_RALT, "RightAlt"},
    {SDL_SCANCODE_PAGEUP, "PageUp"},       {SDL_SCANCODE_PAGEDOWN, "PageDown"},
    {SDL_SCANCODE_HOME, "Home"},           {SDL_SCANCODE_END, "End"},
    {SDL_SCANCODE_INSERT, "Insert"},       {SDL_SCANCODE_DELETE, "Delete"},
    {SDL_SCANCODE_UP, "UpArrow"},          {SDL_SCANCODE_DOWN, "DownArrow"},
    {SDL_SCANCODE_LEFT, "LeftArrow"},      {SDL_SCANCODE_RIGHT, "RightArrow"},
    {SDL_SCANCODE_MINUS, "Minus"},         {SDL_SCANCODE_EQUALS, "Equals"},
    {SDL_SCANCODE_COMMA, "Comma"},         {SDL_SCANCODE_PERIOD, "Period"},
    {SDL_SCANCODE_SLASH, "Slash"},         {SDL_SCANCODE_GRAVE, "BackQuote"},
};

// The entries must stay in SDL's code order without gaps, since they are picked by offset.
constexpr std::string_view kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                         "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
// SDL numbers the digit row 1..9 then 0.
constexpr std::string_view kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
constexpr std::string_view kFunctionKeys[] = {"F1", "F2", "F3", "F4", "F5", "F6",
                                              "F7", "F8", "F9", "F10", "F11", "F12"};

// Gives the name at the code's offset from `first`, or an empty view outside the run, which the
// caller takes as no match. N comes from the array, so the upper bound follows its length.
// SDL_SCANCODE_D is 3 past SDL_SCANCODE_A and so reads names[3], "D".
template <size_t N>
std::string_view in_range(int scancode, int first, const std::string_view (&names)[N]) {
    return scancode >= first && scancode < first + int(N) ? names[scancode - first] : std::string_view{};
}

} // namespace

std::string_view KeyMap::nameOfScancode(int scancode) {
    // The three runs don't overlap, so at most one of these views has text and their order doesn't
    // matter.
    for (std::string_view n : {in_range(scancode, SDL_SCANCODE_A, kLetters), in_range(scancode, SDL_SCANCODE_1, kDigits),
                               in_range(scancode, SDL_SCANCODE_F1, kFunctionKeys)})
        if (!n.empty()) return n;
    for (const Entry& e : kKeys)
        if (e.scancode == scancode) return e.name;
    return {};
}

std::string_view KeyMap::nameOfMouseButton(int sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return "Mouse0";
    case SDL_BUTTON_RIGHT: return "Mouse1";
    case SDL_BUTTON_MIDDLE: return "Mouse2";
    default: return {};
    }
}

bool KeyMap::isKeyName(std::string_view name) {
    // Goes through nameOfScancode for each code instead of keeping a reverse table, so a key added
    // above is accepted here too.
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code)
        if (nameOfScancode(code) == name) return true;
    for (int b : {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT})
        if (nameOfMouseButton(b) == name) return true;
    return false;
}

} // namespace engine
