/*
 * Supplies the pieces of simple props: box_mesh looks up a shared box, and model_part creates the
 * child object that draws it.
 */
#include "content/ModelParts.h"

#include "content/SharedMeshes.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace content {

std::shared_ptr<const MeshData> box_mesh(Vector3 size) {
    return shared_box({size.x, size.y, size.z});
}

GameObject* model_part(const std::string& name, Transform* parent, std::shared_ptr<const MeshData> mesh, Color color,
                       Vector3 at) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->set_localPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    // Taken by value, so the part keeps this reference without another count.
    r->mesh = std::move(mesh);
    r->color = color;
    return o;
}

} // namespace content
