#pragma once
// A scene object: a name, tag, layer, activation, a transform and its components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Transform;

class GameObject : public Handled {
public:
    // Creates an object in the scene being built, or else the active scene.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return transform_; }
    bool activeSelf() const { return active_self_; }
    bool activeInHierarchy() const { return active_in_hierarchy_; }
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }
    int scene_handle() const { return scene_; }
    bool destroying() const { return destroying_; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    static GameObject* Find(std::string_view name);   // active objects only
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class World;
    friend class Transform;
    GameObject();
    void attach(std::unique_ptr<Component> c);

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool destroying_ = false;
    bool pending_awake_ = false;
    int scene_ = 0;
};

// Destroys an object (with its children) or a component at the end of the frame; idempotent.
void Destroy(GameObject* obj, float delay = 0);
void Destroy(Component* c);
// Keeps an object (a root) alive across single-mode scene loads.
void DontDestroyOnLoad(GameObject* obj);

// Inline: read for every component in the frame's busiest loops.
inline Transform* Component::transform() const { return object_ ? object_->transform() : nullptr; }
inline bool Component::isActiveAndEnabled() const {
    return object_ && enabled && object_->activeInHierarchy() && !destroyed_;
}

} // namespace engine

#include "engine/core/Transform.h"
