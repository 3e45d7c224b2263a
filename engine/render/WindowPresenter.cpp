#include "engine/render/WindowPresenter.h"

#include <ctime>
#include <iostream>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/render/CanvasDrawList.h"
#include "engine/render/GlHeaders.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Screen.h"

namespace engine {

std::unique_ptr<WindowPresenter> WindowPresenter::Open(const Options& options) {
    std::unique_ptr<WindowPresenter> p(new WindowPresenter);
    if (!p->window_.open(options.title, options.width, options.height, options.hidden)) return nullptr;
    p->window_.setVsync(options.vsync);
    if (!p->scene_.init() || !p->ui_.init()) {
        Log::error("window: the renderer's shaders did not build");
        return nullptr;
    }
    Log::info("window: " + std::string(p->window_.isGles() ? "OpenGL ES " : "OpenGL ") + p->window_.glVersion());
    if (options.sound) {
        // Tried once: a failure is reported by the device and the game goes on silent.
        Audio::OpenDevice();
        p->sound_ = true;
    }
    if (options.printFps) p->fps_.emplace();
    p->syncScreenSize();
    return p;
}

WindowPresenter::~WindowPresenter() {
    // Silence first: the sound thread must stop pulling before anything it reads goes away.
    if (sound_) Audio::CloseDevice();
    Screen::width = Screen::kHeadlessWidth;
    Screen::height = Screen::kHeadlessHeight;
}

void WindowPresenter::syncScreenSize() {
    const PixelSize s = window_.size();
    if (s.width > 0 && s.height > 0) {
        Screen::width = s.width;
        Screen::height = s.height;
    }
}

bool WindowPresenter::pump() {
    window_.pollEvents([this](const WindowEvent& e) {
        if (e.type == WindowEvent::Type::Resized) syncScreenSize();
        input_.handle(e);
    });
    input_.endFrame();
    syncScreenSize();
    return !input_.quitRequested();
}

void WindowPresenter::draw() {
    syncScreenSize();
    scene_.draw(Screen::width, Screen::height);
    const CanvasDrawList ui = CanvasDrawList::build();
    ui_.begin(Screen::width, Screen::height);
    ui.paint(ui_);
    ui_.end();
}

void WindowPresenter::present() {
    // The frame drawn last time reaches the screen only now, so the software rasterizer's threads fill it in
    // while this thread runs the game's next frame, instead of the two taking turns.
    showDrawn();
    draw();
    glFlush();
    drawn_ = true;
    if (fps_) {
        auto seconds = [](clockid_t id) {
            timespec t{};
            clock_gettime(id, &t);
            return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
        };
        const FpsMeter::Clocks clocks{seconds(CLOCK_MONOTONIC), seconds(CLOCK_PROCESS_CPUTIME_ID),
                                      seconds(CLOCK_THREAD_CPUTIME_ID)};
        if (auto line = fps_->frame(clocks, scene_.stats().drawCalls)) std::cout << *line << std::endl;
    }
}

void WindowPresenter::showDrawn() {
    if (!drawn_) return;
    drawn_ = false;
    window_.swap();
}

bool WindowPresenter::screenshot(const std::string& path) {
    showDrawn();
    draw();
    return Screenshot::save(path, Screen::width, Screen::height);
}

} // namespace engine
