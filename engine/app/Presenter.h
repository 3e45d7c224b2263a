#pragma once
// What the program needs of a window: events in, a drawn frame out, screenshots. Headless runs have none.
#include <string>

namespace engine {

class Presenter {
public:
    virtual ~Presenter() = default;
    // Turns window events into input and application events; false once the window asks to close.
    virtual bool pump() = 0;
    // Draws the frame and shows it.
    virtual void present() = 0;
    virtual bool screenshot(const std::string& path) = 0;
};

} // namespace engine
