#pragma once
// The desktop window and its OpenGL context (3.3 core, or ES 3.0 where core is missing).
#include "engine/render/WindowEvent.h"

#include <functional>
#include <string>

struct SDL_Window;

namespace engine {

struct PixelSize {
    int width = 0;
    int height = 0;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the window and makes its context current. False, with SDL's reason in the log, when no
    // window or context can be had (e.g. no display and no offscreen driver).
    bool open(const std::string& title, int width, int height, bool hidden = false);
    void close();
    bool isOpen() const { return window_ != nullptr; }

    // Hands every pending event to `callback`, in arrival order.
    void pollEvents(const std::function<void(const WindowEvent&)>& callback);
    void swap();
    void makeCurrent();
    void setVsync(bool on);
    void setTitle(const std::string& title);

    PixelSize size() const;  // drawable size in pixels
    bool isGles() const { return gles_; }
    const std::string& glVersion() const { return glVersion_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool finishFrames_ = false;   // wait for each frame at the swap (drivers whose swap does not)
    std::string glVersion_;
};

} // namespace engine
