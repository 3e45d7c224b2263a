#include "engine/core/Template.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    if (!t.build) {
        Log::error("instantiate: empty template '" + t.name + "'");
        return nullptr;
    }
    World& w = World::get();
    w.begin_build();
    GameObject* root = GameObject::Create(t.name, parent);
    root->transform()->SetPositionAndRotation(position, rotation);
    t.build(*root);
    w.end_build();
    return root;
}

GameObject* Instantiate(const Template& t, Transform* parent) {
    if (!t.build) {
        Log::error("instantiate: empty template '" + t.name + "'");
        return nullptr;
    }
    World& w = World::get();
    w.begin_build();
    GameObject* root = GameObject::Create(t.name, parent);
    t.build(*root);
    w.end_build();
    return root;
}

} // namespace engine
