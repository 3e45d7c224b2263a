/*
 * Draws the world's meshes once per camera, ordered so that few pixels are shaded twice. draw()
 * clears the whole target, runs drawCamera() for each camera and then sweeps the mesh cache. A
 * camera pass sorts renderers into opaque_ and blended_, drops opaque ones hidden behind boxes,
 * groups the rest by mesh into batches_ and submits them nearest first. Batch slots and the
 * mesh-to-slot map last for the whole frame, while the instance lists are emptied for each camera.
 */
#include "engine/render/ScenePass.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/EffectMesh.h"
#include "engine/render/GlHeaders.h"
#include "engine/render/Light.h"
#include "engine/render/MathConvert.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace engine {

namespace {
glm::vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

ClearMode clear_of(Camera::ClearFlags f) {
    switch (f) {
    case Camera::ClearFlags::DepthOnly: return ClearMode::DepthOnly;
    case Camera::ClearFlags::Nothing: return ClearMode::None;
    // SolidColor leaves the switch and shares the final return with values outside the enum.
    case Camera::ClearFlags::SolidColor: break;
    }
    return ClearMode::ColorAndDepth;
}
} // namespace

FrameSetup ScenePass::setupFor(const Camera& camera, int targetWidth, int targetHeight) {
    FrameSetup s;
    s.camera = camera.renderCamera();
    if (const Light* sun = Light::sun()) {
        s.lighting.sunDirection = toGlm(sun->transform()->forward());
        s.lighting.sunColor = rgb(sun->color) * sun->intensity;
    } else {
        // Without a sun only the colour is set; the direction keeps its FrameSetup default.
        s.lighting.sunColor = glm::vec3(0.0f);
    }
    s.lighting.ambient = rgb(RenderSettings::ambientLight);
    s.fog.enabled = RenderSettings::fog;
    s.fog.color = rgb(RenderSettings::fogColor);
    s.fog.start = RenderSettings::fogStartDistance;
    s.fog.end = RenderSettings::fogEndDistance;
    s.clearColor = toGlm(camera.backgroundColor);
    s.clear = clear_of(camera.clearFlags);
    s.targetWidth = targetWidth;
    s.targetHeight = targetHeight;
    return s;
}

void ScenePass::draw(int targetWidth, int targetHeight) {
    stats_ = {};
    glViewport(0, 0, targetWidth, targetHeight);
    // glClear obeys the depth and colour write masks, so a mask left off by earlier drawing would
    // let old contents survive the clear.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Batches point into the mesh cache, which the sweep below may shrink.
    for (size_t i = 0; i < batchCount_; ++i) batches_[i].mesh = nullptr;
    batchCount_ = 0;
    batchOf_.clear();
    for (const Camera* c : Camera::allCameras()) drawCamera(*c, targetWidth, targetHeight);
    // Runs after every camera, since opaque_ and batches_ hold addresses of cached meshes while
    // drawing.
    meshes_.sweep();
}

void ScenePass::drawCamera(const Camera& camera, int targetWidth, int targetHeight) {
    const FrameSetup setup = setupFor(camera, targetWidth, targetHeight);
    const PixelRect r = setup.camera.pixelRect(targetWidth, targetHeight);
    if (r.width <= 0 || r.height <= 0) return;
    // Slots filled for an earlier camera keep their mesh and place in batchOf_; only their copies
    // go.
    for (size_t i = 0; i < batchCount_; ++i) batches_[i].instances.clear();
    std::vector<const MeshRenderer*>& blended = blended_;
    blended.clear();
    opaque_.clear();
    const glm::vec3 eye = setup.camera.position();
    for (const MeshRenderer* mr : World::get().find_all<MeshRenderer>()) {
        if (!mr->drawable() || !camera.drawsLayer(mr->gameObject()->layer)) continue;
        if (mr->drawDistance > 0) {
            const Bounds box = mr->worldBounds();
            // Per-axis distance from the eye to the box surface, zero on an axis where the eye
            // lies within the box's range. A box centred 10 away on x with extent 2 gives a gap of
            // 8, so large objects are judged by their nearest side. A drawDistance of 0 or less
            // means no limit.
            const glm::vec3 gap = glm::max(glm::abs(box.center - eye) - box.extents, glm::vec3(0.0f));
            if (glm::dot(gap, gap) > mr->drawDistance * mr->drawDistance) continue;
        }
        // Blended renderers skip both the occlusion test and the batching below.
        if (mr->color.a < 1.0f || mr->vertexAlpha) {
            blended.push_back(mr);
            continue;
        }
        const GpuMesh& gpu = meshes_.get(mr->mesh);
        opaque_.push_back({mr, &gpu, mr->worldMatrix()});
    }
    // Renderers wholly behind a near solid box are left out: their pixels would all fail the depth test, and
    // the software rasterizer spends most of its time on pixels.
    const bool occlusion = !setup.camera.orthographic;
    if (occlusion) {
        // The occluder calls go in order: begin, offer each candidate, select, then hides. The
        // same opaque_ index is given to offer and hides, so entries must not be reordered in
        // between.
        occluders_.begin(eye, setup.camera.forward(), setup.camera.nearClip);
        for (size_t i = 0; i < opaque_.size(); ++i)
            if (opaque_[i].mesh->solidBox()) occluders_.offer(opaque_[i].mesh->bounds(), opaque_[i].model, int(i));
        occluders_.select();
    }
    for (size_t i = 0; i < opaque_.size(); ++i) {
        const Opaque& o = opaque_[i];
        if (occlusion && occluders_.hides(o.renderer->worldBounds(), int(i))) {
            // Counted directly here because these renderers never reach renderer_, whose own count
            // is added at the end.
            ++stats_.meshesCulled;
            continue;
        }
        // The next free slot number is stored only if the mesh is new this frame; otherwise the
        // existing slot is found.
        auto [it, added] = batchOf_.try_emplace(o.mesh, batchCount_);
        if (added) {
            if (batchCount_ == batches_.size()) batches_.emplace_back();
            // A slot reused from an earlier frame may still hold that frame's copies. After a
            // frame with five batches, one with three uses slots 0 to 2 and leaves the other two
            // idle.
            batches_[batchCount_].instances.clear();
            batches_[batchCount_++].mesh = o.mesh;
        }
        batches_[it->second].instances.push_back({o.model, toGlm(o.renderer->color)});
    }
    // Nearest first, batches and the copies within them, so what lies behind fails the depth test before it is
    // shaded: the software rasterizer's time goes mostly on pixels.
    auto distance2 = [&eye](const MeshInstance& i) {
        // Column 3 of the matrix is the translation, so distance is measured to the object's
        // origin and not to its bounds.
        const glm::vec3 d = glm::vec3(i.model[3]) - eye;
        return glm::dot(d, d);
    };
    order_.clear();
    for (size_t i = 0; i < batchCount_; ++i) {
        std::vector<MeshInstance>& copies = batches_[i].instances;
        // A mesh seen only by an earlier camera has a slot but no copies here, and copies.front()
        // below needs at least one.
        if (copies.empty()) continue;
        std::sort(copies.begin(), copies.end(),
                  [&](const MeshInstance& a, const MeshInstance& b) { return distance2(a) < distance2(b); });
        // The copies are sorted by now, so the front one gives the batch its sort key.
        order_.emplace_back(distance2(copies.front()), i);
    }
    std::sort(order_.begin(), order_.end());
    renderer_.begin(setup);
    for (const auto& [nearest, i] : order_) {
        const Batch& b = batches_[i];
        if (b.instances.size() == 1) renderer_.draw(*b.mesh, b.instances[0].model, b.instances[0].color);
        else renderer_.drawInstanced(*b.mesh, b.instances);
    }
    // Blended meshes after the opaque ones, as they write no depth.
    for (const MeshRenderer* mr : blended)
        renderer_.draw(meshes_.get(mr->mesh), mr->worldMatrix(), toGlm(mr->color), mr->vertexAlpha);
    // Built from this camera's position and layer mask; the identity matrix leaves the vertices
    // where they were built.
    BuildEffectMesh(camera.transform()->position(), camera.cullingMask, effects_);
    renderer_.draw(effects_, glm::mat4(1.0f), glm::vec4(1.0f));
    renderer_.end();
    const RenderStats& s = renderer_.stats();
    stats_.drawCalls += s.drawCalls;
    stats_.meshesDrawn += s.meshesDrawn;
    stats_.meshesCulled += s.meshesCulled;
}

} // namespace engine
