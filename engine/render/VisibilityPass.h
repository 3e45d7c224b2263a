#pragma once
// Marks mesh renderers visible or not against every enabled camera's frustum, once a frame, with or without a
// window. Only renderers someone has asked about are tested: in a city of thousands of renderers few are ever
// asked, and the window's drawing culls on its own.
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
    // From the first question on, the renderer is tested at every pass. If it was enabled through the last
    // pass it is tested now against that pass's cameras, so that the first answer is that pass's.
    static void Track(const MeshRenderer* r);

private:
    // Adds a tracked, enabled renderer to the pass's list.
    static void List(MeshRenderer* r);
};

} // namespace engine
