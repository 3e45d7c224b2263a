/*
 * Forwards changes to objects and their hierarchy to the World, and answers the static lookups by
 * scanning the World's object list. Lookups pass over inactive objects and those already being
 * destroyed.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::get().create_object(std::move(name), parent);
}

void GameObject::SetActive(bool on) { World::get().set_active(this, on); }

void GameObject::attach(std::unique_ptr<Component> c) { World::get().attach(this, std::move(c)); }

GameObject* GameObject::Find(std::string_view name) {
    // A linear scan on each call; when names repeat, the first in the World's order wins.
    for (auto& o : World::get().objects())
        if (o->activeInHierarchy() && !o->destroying_ && o->name == name) return o.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (auto& o : World::get().objects())
        if (o->activeInHierarchy() && !o->destroying_ && o->tag == tag) return o.get();
    return nullptr;
}

// The result is a separate list of raw pointers: it does not follow later changes, and a Ref is
// needed to notice an object's destruction.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto& o : World::get().objects())
        if (o->activeInHierarchy() && !o->destroying_ && o->tag == tag) out.push_back(o.get());
    return out;
}

void Destroy(GameObject* obj, float delay) { World::get().destroy(obj, delay); }
void Destroy(Component* c) { World::get().destroy(c); }
void DontDestroyOnLoad(GameObject* obj) {
    if (obj) World::get().dont_destroy_on_load(obj);
}

void Transform::SetParent(Transform* p, bool worldPositionStays) { World::get().set_parent(this, p, worldPositionStays); }

} // namespace engine
