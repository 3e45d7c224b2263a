#pragma once
// Draws lit meshes for one camera at a time: sun, ambient light, linear fog, instancing and dynamic meshes.
#include "engine/render/DynamicMesh.h"
#include "engine/render/Frustum.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/RenderCamera.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/StreamBuffer.h"

#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct Lighting {
    glm::vec3 sunDirection{0.3f, -1.0f, 0.4f};  // the way the sunlight travels, world space
    glm::vec3 sunColor{1.0f, 0.96f, 0.9f};
    glm::vec3 ambient{0.4f, 0.42f, 0.48f};
};

struct Fog {
    bool enabled = false;
    glm::vec3 color{0.7f, 0.75f, 0.8f};
    float start = 50.0f;  // distance from the camera where fog begins
    float end = 300.0f;   // and where it hides everything
};

enum class ClearMode { ColorAndDepth, DepthOnly, None };

// Everything one camera's pass needs. Only the camera's viewport rectangle is cleared and drawn into.
struct FrameSetup {
    RenderCamera camera;
    Lighting lighting;
    Fog fog;
    glm::vec4 clearColor{0.5f, 0.7f, 0.9f, 1.0f};
    ClearMode clear = ClearMode::ColorAndDepth;
    int targetWidth = 0;  // the framebuffer's size in pixels (Window::size())
    int targetHeight = 0;
};

struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
};

struct RenderStats {
    int drawCalls = 0;
    int meshesDrawn = 0;  // instances count one each
    int meshesCulled = 0;
};

class Renderer {
public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds the shaders; needs a current context. False (reasons in the log) if they do not build.
    bool init();

    // Starts a camera pass; several passes may follow each other in one frame (world, then minimap).
    void begin(const FrameSetup& setup);
    // A lit mesh; the colour multiplies vertex colours. Alpha below 1 blends, without writing depth
    // (draw such meshes after the opaque ones). Meshes outside the view are skipped.
    void draw(const GpuMesh& mesh, const glm::mat4& model, const glm::vec4& color = glm::vec4(1.0f),
              bool blend = false);
    // Many copies of one mesh in one draw call.
    void drawInstanced(const GpuMesh& mesh, std::span<const MeshInstance> instances);
    // Unlit, blended, both sides, depth tested without writing depth.
    void draw(DynamicMesh& mesh, const glm::mat4& model = glm::mat4(1.0f), const glm::vec4& color = glm::vec4(1.0f));
    void end();

    const Frustum& frustum() const { return frustum_; }
    const RenderStats& stats() const { return stats_; }  // since the last begin()
    void resetStats() { stats_ = {}; }

private:
    void useProgram(const ShaderProgram& program, bool lit);
    void setFrontFace(const glm::mat4& model);

    const ShaderProgram& lit() const { return lit_[setup_.fog.enabled]; }

    ShaderProgram lit_[2], instanced_[2];  // without and with fog
    const ShaderProgram* frameUniformsSet_[2] = {};  // programs given this pass's uniforms
    FrameSetup setup_;
    glm::mat4 viewProjection_{1.0f};
    Frustum frustum_;
    RenderStats stats_;
    StreamBuffer instanceBuffer_;
    std::vector<float> instanceData_;
    bool ready_ = false;
};

} // namespace engine
