/*
 * Ties a renderer's life to the visibility pass and caches its world box by mesh and pose.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MathConvert.h"
#include "engine/render/VisibilityPass.h"

namespace engine {

MeshRenderer::~MeshRenderer() { VisibilityPass::Unwatch(this); }

void MeshRenderer::Awake() { VisibilityPass::Install(); }
void MeshRenderer::OnEnable() { VisibilityPass::Watch(this); }
void MeshRenderer::OnDisable() { VisibilityPass::Unwatch(this); }

glm::mat4 MeshRenderer::worldMatrix() const { return toGlm(transform()->localToWorldMatrix()); }

Bounds MeshRenderer::worldBounds() const {
    if (!mesh) return {toGlm(transform()->position()), glm::vec3(0.0f)};
    unsigned long long pose = transform()->worldVersion();
    // A new mesh skips the pose test, so the world box is renewed even if the object has not
    // moved.
    if (boundsOf_ != mesh) {
        // Cached per mesh: computing a box walks every vertex.
        localBounds_ = mesh->bounds();
        // Sharing ownership keeps the old mesh's address from being reused while it is compared.
        boundsOf_ = mesh;
    } else if (pose == boundsPose_) {
        return worldBounds_;
    }
    worldBounds_ = localBounds_.transformed(worldMatrix());
    boundsPose_ = pose;
    return worldBounds_;
}

} // namespace engine
