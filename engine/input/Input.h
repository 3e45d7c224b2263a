#pragma once
// Input state for the frame: keys by name, named virtual buttons and axes, the pointer and touches.
// Devices (the window, the console, on-screen controls) post changes; the frame's input step applies them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    enum class Phase { Began, Moved, Stationary, Ended, Canceled } phase = Phase::Began;
};

class Input {
public:
    // Keys by their names: "A".."Z", "0".."9", "Escape", "Space", "Return", "LeftShift", "RightShift",
    // "LeftControl", "LeftAlt", "Tab", "Backspace", "PageUp", "PageDown", "UpArrow", "DownArrow", "LeftArrow",
    // "RightArrow", "F1".."F12", "Mouse0".."Mouse2".
    static bool GetKey(std::string_view key);
    static bool GetKeyDown(std::string_view key);
    static bool GetKeyUp(std::string_view key);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // Virtual buttons ("Jump", "Shoot", ...): held by keys through the key table, or by on-screen buttons.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    // Virtual axes ("Horizontal", "Vertical", "TouchPad X", ...): the largest magnitude of what feeds them.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name) { return GetAxis(name); }

    static Vector2 mousePosition();   // screen pixels, origin bottom-left
    static Vector2 mouseScrollDelta();
    static int touchCount();
    static Touch GetTouch(int i);
    // Touches, or on a desktop without them the left mouse button as finger 0 (held, and in the frame it is let
    // go), for gestures read per frame such as swipes.
    static int fingerCount();
    static Touch GetFinger(int i);
    static bool anyKey();

    // --- devices ---
    static void PostKey(std::string_view key, bool down);
    static void PostButton(std::string_view name, bool down);
    // A source holds an axis at a value until it sets 0 again; sources are independent (keys, console, pads).
    static void SetAxis(std::string_view name, float value, std::string_view source = "script");
    static void PostMouse(Vector2 position);
    static void PostScroll(Vector2 delta);
    // Binds a key to a virtual button, or to an axis with a value (the desktop key table).
    static void BindKeyToButton(std::string_view key, std::string_view button);
    static void BindKeyToAxis(std::string_view key, std::string_view axis, float value);
    static void ClearBindings();
    // Whether any binding, reader or device has named this virtual button or axis: the console refuses others.
    static bool IsKnownButton(std::string_view name);
    static bool IsKnownAxis(std::string_view name);

    // The frame's input step: pending presses become this frame's down/up edges.
    static void BeginFrame();
    static void Reset();
};

} // namespace engine
