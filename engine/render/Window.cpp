/*
 * Owns an SDL window with its OpenGL context and translates SDL's events into WindowEvent values.
 * open() tries each context request in turn with a fresh window, and close() undoes what a
 * successful open() did, including its hold on SDL's video subsystem. A non-null window_ means
 * that window and context both exist, and the other methods test it, so that on a closed window
 * they do nothing or return a zero size.
 */
#include "engine/render/Window.h"

#include "engine/core/Log.h"
#include "engine/render/GlHeaders.h"

#include <SDL2/SDL.h>

#include <string_view>

namespace engine {

namespace {

struct ContextRequest {
    int profile;
    int major;
    int minor;
    const char* label;
};

// Tried in this order, so ES is used only when the core request fails.
constexpr ContextRequest kRequests[] = {
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
};

void requestAttributes(const ContextRequest& r) {
    // Clears what a failed earlier request set. The attributes must be in place before
    // SDL_CreateWindow, since SDL chooses the window's pixel format from them.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, r.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, r.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, r.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

WindowEvent mouseAt(WindowEvent::Type type, int x, int y) {
    WindowEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    return e;
}

} // namespace

Window::~Window() { close(); }

bool Window::open(const std::string& title, int width, int height, bool hidden) {
    // Opening again replaces the current window; without this the old handles would be overwritten
    // and leaked.
    close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error(std::string("window: cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    // Gathers the error of each failed request, so that the log explains all of them and not just
    // the last.
    std::string reasons;
    for (const ContextRequest& r : kRequests) {
        requestAttributes(r);
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!window_) {
            reasons += std::string(" ") + r.label + ": " + SDL_GetError() + ";";
            continue;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            gles_ = r.profile == SDL_GL_CONTEXT_PROFILE_ES;
            break;
        }
        reasons += std::string(" ") + r.label + ": " + SDL_GetError() + ";";
        // The window was made for this request's attributes, so the next request needs a new one.
        // Resetting window_ also keeps it null if every request fails.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!context_) {
        Log::error("window: no OpenGL window could be created (driver " +
                   std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") + "):" + reasons);
        // close() returns early when window_ is null, so the video subsystem started above has to
        // be released here. The log line comes first because it asks SDL for the current driver.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    setVsync(true);
    const char* driver = SDL_GetCurrentVideoDriver();
    // Decides whether swap() waits with glFinish().
    finishFrames_ = driver && std::string_view(driver) == "offscreen";
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString can return null, which must not be assigned to a std::string.
    glVersion_ = version ? version : "";
    return true;
}

void Window::close() {
    // Makes a second call harmless, such as the destructor's after an explicit close, and keeps
    // SDL_QuitSubSystem matched to one successful start.
    if (!window_) return;
    // The context goes before the window it was created for.
    if (context_) SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    glVersion_.clear();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::pollEvents(const std::function<void(const WindowEvent&)>& callback) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        // A fresh event has type Quit by default, so SDL events without a translation must never
        // reach the callback. The default branches below use continue to move on to the next SDL
        // event and skip the call.
        WindowEvent e;
        switch (ev.type) {
        case SDL_QUIT: e.type = WindowEvent::Type::Quit; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            e.type = ev.type == SDL_KEYDOWN ? WindowEvent::Type::KeyDown : WindowEvent::Type::KeyUp;
            e.scancode = int(ev.key.keysym.scancode);
            e.key = SDL_GetScancodeName(ev.key.keysym.scancode);
            e.repeat = ev.key.repeat != 0;
            break;
        case SDL_TEXTINPUT:
            e.type = WindowEvent::Type::TextInput;
            e.key = ev.text.text;
            break;
        case SDL_MOUSEMOTION:
            // mouseAt() replaces the whole event, so the motion is filled in afterwards.
            e = mouseAt(WindowEvent::Type::MouseMove, ev.motion.x, ev.motion.y);
            e.dx = ev.motion.xrel;
            e.dy = ev.motion.yrel;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            e = mouseAt(ev.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Type::MouseDown : WindowEvent::Type::MouseUp,
                        ev.button.x, ev.button.y);
            e.button = ev.button.button;
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            // The position is asked for separately, as only the wheel steps are read from the
            // event itself.
            SDL_GetMouseState(&x, &y);
            e = mouseAt(WindowEvent::Type::MouseWheel, x, y);
            // SDL negates the steps when the system reports flipped scrolling; this turns them
            // back, so a flipped y of -1 becomes 1.
            const int sign = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            e.dx = ev.wheel.x * sign;
            e.dy = ev.wheel.y * sign;
            break;
        }
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: e.type = WindowEvent::Type::FocusGained; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: e.type = WindowEvent::Type::FocusLost; break;
            case SDL_WINDOWEVENT_MINIMIZED: e.type = WindowEvent::Type::Minimised; break;
            case SDL_WINDOWEVENT_RESTORED: e.type = WindowEvent::Type::Restored; break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                e.type = WindowEvent::Type::Resized;
                e.x = ev.window.data1;
                e.y = ev.window.data2;
                break;
            default: continue;
            }
            break;
        default: continue;
        }
        if (callback) callback(e);
    }
}

void Window::swap() {
    if (!window_) return;
    SDL_GL_SwapWindow(window_);
    // The offscreen driver's swap never waits for the frame, so without a wait the software renderer's queued
    // frames and their buffer copies pile up (about 0.3 MB a frame in the game scene).
    if (finishFrames_) glFinish();
}

void Window::makeCurrent() {
    if (window_) SDL_GL_MakeCurrent(window_, context_);
}

void Window::setVsync(bool on) {
    if (!window_) return;
    // Adaptive sync first; plain vsync where the driver has no late-swap tearing.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    // Reached when vsync is turned off or the driver refused the adaptive interval of -1.
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::setTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

PixelSize Window::size() const {
    PixelSize s;
    if (window_) SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

} // namespace engine
