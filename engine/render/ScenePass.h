#pragma once
// Draws the scene's mesh renderers through each enabled camera, in depth order, lit by the sun and settings.
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/BoxOccluders.h"
#include "engine/render/DynamicMesh.h"
#include "engine/render/MeshCache.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;
class MeshRenderer;

class ScenePass {
public:
    // Builds the shaders; needs a current context.
    bool init() { return renderer_.init(); }
    // Clears the target (to black when no camera is on) and draws every camera's view into it.
    void draw(int targetWidth, int targetHeight);
    // The setup a camera's pass gets from the scene (lighting, fog, clear colour), usable without GL.
    static FrameSetup setupFor(const Camera& camera, int targetWidth, int targetHeight);

    // Summed over the cameras of the last draw().
    const RenderStats& stats() const { return stats_; }
    MeshCache& meshes() { return meshes_; }

private:
    void drawCamera(const Camera& camera, int targetWidth, int targetHeight);

    Renderer renderer_;
    MeshCache meshes_;
    RenderStats stats_;
    // Opaque renderers of one mesh go out in one instanced draw; kept across the cameras of a frame.
    struct Batch {
        const GpuMesh* mesh = nullptr;
        std::vector<MeshInstance> instances;
    };
    // The first batchCount_ are this frame's; the rest keep their storage for the next frames.
    std::vector<Batch> batches_;
    size_t batchCount_ = 0;
    std::unordered_map<const GpuMesh*, size_t> batchOf_;
    std::vector<const MeshRenderer*> blended_;
    // This camera's opaque renderers before the occlusion test, and the boxes that hide others.
    struct Opaque {
        const MeshRenderer* renderer;
        const GpuMesh* mesh;
        glm::mat4 model;
    };
    std::vector<Opaque> opaque_;
    BoxOccluders occluders_;
    std::vector<std::pair<float, size_t>> order_;  // batches by their nearest copy's squared distance
    // Trails and burst particles, rebuilt for each camera.
    DynamicMesh effects_{DynamicMesh::Primitive::Triangles};
};

} // namespace engine
