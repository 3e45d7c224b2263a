#pragma once
// The drawing surface's size in pixels: the window sets it, headless runs keep 1920 x 1080.
namespace engine {

struct Screen {
    static constexpr int kHeadlessWidth = 1920;
    static constexpr int kHeadlessHeight = 1080;
    static inline int width = kHeadlessWidth;
    static inline int height = kHeadlessHeight;
};

} // namespace engine
