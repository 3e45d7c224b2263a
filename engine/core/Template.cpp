#include "engine/core/Template.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Builds the copy with awakening held back; `place` poses the root before the template's builder runs.
template <class Place>
GameObject* build_copy(const Template& t, Transform* parent, Place place) {
    if (!t.build) {
        Log::error("instantiate: empty template '" + t.name + "'");
        return nullptr;
    }
    World& w = World::get();
    w.begin_build();
    GameObject* root = GameObject::Create(t.name, parent);
    place(*root->transform());
    t.build(*root);
    w.end_build();
    return root;
}
} // namespace

GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return build_copy(t, parent, [&](Transform& root) { root.SetPositionAndRotation(position, rotation); });
}

GameObject* Instantiate(const Template& t, Transform* parent) {
    return build_copy(t, parent, [](Transform&) {});
}

} // namespace engine
