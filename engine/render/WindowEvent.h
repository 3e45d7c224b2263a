#pragma once
// One window or input event, as plain data, so the input layer never sees SDL.
#include <string>

namespace engine {

struct WindowEvent {
    enum class Type {
        KeyDown,
        KeyUp,
        TextInput,
        MouseMove,
        MouseDown,
        MouseUp,
        MouseWheel,
        FocusGained,
        FocusLost,
        Minimised,
        Restored,
        Resized,
        Quit,
    };

    Type type = Type::Quit;
    std::string key;      // KeyDown/KeyUp: SDL scancode name ("A", "Left Shift", "Escape"); TextInput: UTF-8 text
    int scancode = 0;     // KeyDown/KeyUp: the SDL scancode number
    bool repeat = false;  // KeyDown: produced by auto-repeat
    int x = 0, y = 0;     // mouse events: pointer in window pixels, origin top-left; Resized: the new size
    int dx = 0, dy = 0;   // MouseMove: motion in pixels; MouseWheel: steps (dy > 0 scrolls away from the user)
    int button = 0;       // MouseDown/MouseUp: 1 left, 2 middle, 3 right
};

} // namespace engine
