#pragma once
// Marks each mesh renderer visible or not against every enabled camera's frustum, once a frame, with or
// without a window.
namespace engine {

class MeshRenderer;

class VisibilityPass {
public:
    // Adds the pass to the frame's drawing phase once; renderers call it as they wake.
    static void Install();
    // Runs the test now, against engine::Screen's size.
    static void Run();
    // Renderers enabled on active objects, as they come and go: only they can be visible, so the pass reads
    // no other renderer (one that leaves is marked not visible at the next pass).
    static void Watch(MeshRenderer* r);
    static void Unwatch(MeshRenderer* r);
};

} // namespace engine
