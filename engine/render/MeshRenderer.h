#pragma once
// Draws a shared mesh at its object's pose in a colour; knows whether any camera saw it in the last frame.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Color.h"
#include "engine/render/Bounds.h"
#include "engine/render/MeshData.h"
#include "engine/render/VisibilityPass.h"

#include <glm/mat4x4.hpp>

namespace engine {

class MeshRenderer : public Component {
public:
    std::shared_ptr<const MeshData> mesh;  // shared between renderers; the GPU copy is cached per mesh
    Color color = Color::white();          // multiplies the mesh's vertex colours; alpha below 1 blends
    bool vertexAlpha = false;              // blends by the vertex colours' alpha (marks on the ground)
    float drawDistance = 0;                // not drawn when its box is farther from the camera; 0: at any distance

    // Whether the renderer was inside any enabled camera's view in the last frame's visibility pass. The pass
    // tests only renderers someone has asked about: the first question of a renderer that was on through the
    // last pass is answered then against that pass's cameras, at the renderer's present pose.
    bool isVisible() const {
        if (!tracked_) VisibilityPass::Track(this);
        return visible_;
    }
    // The object's world matrix in game coordinates.
    glm::mat4 worldMatrix() const;
    // The mesh's box in world space (empty at the object's position without a mesh).
    Bounds worldBounds() const;
    // Drawn at all: enabled, on an active object, with a mesh that has triangles.
    bool drawable() const { return enabled && mesh && !mesh->indices.empty() && isActiveAndEnabled(); }

    ~MeshRenderer() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool is_engine_component() const override { return true; }
    void reflect(Reflect& r) override {
        r.field("color", color);
        r.property("isVisible", [this] { return isVisible(); });
    }

private:
    friend class VisibilityPass;
    bool visible_ = false;
    static constexpr size_t kNotWatched = ~size_t(0);
    size_t watchIndex_ = kNotWatched;   // place in the visibility pass's list: tracked, enabled renderers
    bool tracked_ = false;              // asked about once: the pass keeps `visible_` up to date from then on
    bool watched_ = false;              // enabled on an active object
    unsigned long long watchedFrom_ = 0;  // the number of passes run when it was last enabled
    mutable std::shared_ptr<const MeshData> boundsOf_;  // the mesh whose local bounds are cached
    mutable Bounds localBounds_;
    mutable unsigned long long boundsPose_ = 0;  // the transform's world version the world box is for
    mutable Bounds worldBounds_;
};

} // namespace engine
