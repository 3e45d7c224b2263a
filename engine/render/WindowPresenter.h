#pragma once
// The program's window: desktop input in, the scene's cameras and canvases drawn out, sound to the device.
#include <memory>
#include <optional>
#include <string>

#include "engine/app/Presenter.h"
#include "engine/render/FpsMeter.h"
#include "engine/render/ScenePass.h"
#include "engine/render/UiPainter.h"
#include "engine/render/Window.h"
#include "engine/render/WindowInput.h"

namespace engine {

class WindowPresenter : public Presenter {
public:
    struct Options {
        std::string title = "City Game";
        int width = 1280;
        int height = 720;
        bool vsync = true;    // off for scripted runs, which step a fixed time per frame as fast as they can
        bool hidden = false;
        bool sound = true;    // the shared mixer through the sound card
        bool printFps = false;  // a line with the frame rate on the standard output once a second
    };

    // Opens the window, its renderer and the sound device. Null (reason in the log) without a window; a
    // missing sound device is reported once and the game plays silent.
    static std::unique_ptr<WindowPresenter> Open(const Options& options);
    ~WindowPresenter() override;

    bool pump() override;
    // Shows the frame drawn by the last call and draws this one, to be shown by the next.
    void present() override;
    // Draws the current frame again and saves it, so the picture matches the state the caller sees.
    bool screenshot(const std::string& path) override;

    // Draws the frame into the back buffer without showing it.
    void draw();
    const RenderStats& stats() const { return scene_.stats(); }
    Window& window() { return window_; }

private:
    WindowPresenter() = default;
    void syncScreenSize();
    // Swaps in the frame present() drew last, if it is not on the screen yet.
    void showDrawn();

    Window window_;
    ScenePass scene_;
    UiPainter ui_;
    WindowInput input_;
    bool sound_ = false;
    std::optional<FpsMeter> fps_;
    bool drawn_ = false;  // the back buffer holds a frame waiting for its swap
};

} // namespace engine
