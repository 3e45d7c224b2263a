#pragma once
// Turns the mouse and touches into pointer events on widgets: hit tests against the drawn widget tree.
#include "engine/math/Vector2.h"

namespace engine {

class GameObject;

class EventSystem {
public:
    // Hooks Process into the frame's input step, once (after the input devices' own step).
    static void Install();
    // One pass: mouse button 0 as pointer -1, then every touch by finger id. Down goes to the nearest pointer-down
    // handler at or above the hit object, drags and up to the handlers found at the press, a click when down and
    // up land on the same click handler.
    static void Process();
    // The topmost graphic under a screen point that takes hits: active and enabled, under enabled canvases,
    // groups visible (alpha above 0: an invisible curtain lets taps through, a visible one swallows them) and
    // all blocking raycasts; higher sorting orders first, then the later drawn. Null over empty screen.
    static GameObject* Raycast(Vector2 screen);
    // Whether the pointer is over a widget that takes hits (the game ignores such taps).
    static bool IsPointerOverUI(int pointerId = -1);
    // Forgets pointers held down (tests, a fresh world).
    static void Reset();
};

} // namespace engine
