#pragma once
// The program's window, hidden and silent, for tests that draw or feed it real window events.
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/WindowPresenter.h"

namespace testing_support {

// Null when the machine has no OpenGL window; `why` then says so, with the window's own reason.
inline std::unique_ptr<engine::WindowPresenter> open_hidden_presenter(int width, int height, std::string& why) {
    engine::WindowPresenter::Options o;
    o.width = width;
    o.height = height;
    o.hidden = true;
    o.vsync = false;
    o.sound = false;
    const size_t from = engine::Log::lines().size();
    auto presenter = engine::WindowPresenter::Open(o);
    if (!presenter) {
        why = "no OpenGL window on this machine";
        if (engine::Log::lines().size() > from) why += ": " + engine::Log::lines().back().text;
    }
    return presenter;
}

} // namespace testing_support
