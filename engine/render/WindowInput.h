#pragma once
// Turns the window's events into the input layer's keys, pointer and mouse axes, and into application events.
#include <set>
#include <string>

#include "engine/render/WindowEvent.h"

namespace engine {

class WindowInput {
public:
    // "Mouse X" and "Mouse Y" per pixel of motion in a frame.
    float mouseSensitivity = 0.1f;

    void handle(const WindowEvent& e);
    // After the frame's events: the mouse axes get this frame's motion (zero when the mouse stood still).
    void endFrame();
    // Releases every key and button still held (focus went away, so their releases would never arrive).
    void releaseAll();

    bool quitRequested() const { return quit_; }

private:
    void key(const std::string& name, bool down);
    void pointer(int x, int y);

    std::set<std::string> held_;
    int dx_ = 0, dy_ = 0;
    bool quit_ = false;
    bool paused_ = false;
};

} // namespace engine
