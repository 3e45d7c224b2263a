#pragma once
// Marks each mesh renderer visible or not against every enabled camera's frustum, once a frame, with or
// without a window.
namespace engine {

class VisibilityPass {
public:
    // Adds the pass to the frame's drawing phase once; renderers call it as they wake.
    static void Install();
    // Runs the test now, against engine::Screen's size.
    static void Run();
};

} // namespace engine
