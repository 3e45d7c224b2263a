#pragma once
// Position, rotation and scale of an object relative to its parent; the scene hierarchy.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform();
    Vector3 localPosition() const { return local_position_; }
    Quaternion localRotation() const { return local_rotation_; }
    Vector3 localScale() const { return local_scale_; }
    void set_localPosition(const Vector3& p) { local_position_ = p; touch(); }
    void set_localRotation(const Quaternion& q) { local_rotation_ = q.normalized(); touch(); }
    void set_localScale(const Vector3& s) { local_scale_ = s; touch(); }
    Vector3 localEulerAngles() const { return local_rotation_.eulerAngles(); }
    void set_localEulerAngles(const Vector3& e) { set_localRotation(Quaternion::Euler(e)); }

    // Read from the cache when nothing moved since the last read (inline: these are read everywhere).
    Vector3 position() const {
        if (unread_) seen();
        if (stale_parts_ & kPosition) compute_position();
        return world_position_;
    }
    Quaternion rotation() const {
        if (unread_) seen();
        if (stale_parts_ & kRotation) compute_rotation();
        return world_rotation_;
    }
    Vector3 lossyScale() const;
    void set_position(const Vector3& p);
    void set_rotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void set_eulerAngles(const Vector3& e) { set_rotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void set_forward(const Vector3& f) { set_rotation(Quaternion::LookRotation(f)); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& d, Space space = Space::Self);
    void Rotate(const Vector3& euler, Space space = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

    Transform* parent() const { return parent_; }
    // Keeps the world pose by default, like moving an object in the hierarchy.
    void SetParent(Transform* p, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(size_t(i)); }
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path "a/b/c" below this one.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* p) const;
    int GetSiblingIndex() const;
    void SetAsLastSibling();
    void SetSiblingIndex(int i);
    void DetachChildren();

    // Bumped on every change of this transform's local pose; ancestors' changes are not included.
    unsigned long long version() const { return version_; }
    // Moves whenever the world pose may have changed: this transform, any ancestor or the parent itself.
    unsigned long long worldVersion() const {
        if (unread_) seen();
        return world_version_;
    }

private:
    friend class GameObject;
    friend class World;
    // Marks this transform and its subtree as moved; the world pose is worked out again when next read.
    void touch();
    void mark_moved();
    // Marks this transform and its ancestors read. Once read, every ancestor is read too, so the check inline
    // above is enough.
    void seen() const;
    void compute_position() const;
    // This transform and every ancestor at scale one: its world matrix is a rotation and a move.
    bool unit_scales() const;
    void compute_rotation() const;
    // The cached world matrix, brought up to date first; parents hand theirs down without a copy.
    const Matrix4x4& world_matrix() const;

    // The world pose, kept until this transform or an ancestor changes. Each part is computed as the uncached
    // formulas would, so a cached read is bit for bit a fresh one; a position under unit scales is placed from the
    // parent's kept pose instead, which differs from the walk up only by rounding.
    enum : unsigned char { kPosition = 1, kRotation = 2, kScale = 4, kMatrix = 8, kAll = 15 };
    // First, beside the flags below: a reader that only checks whether anything moved touches one cache line.
    unsigned long long world_version_ = 0;
    mutable unsigned char stale_parts_ = kAll;
    // Set when moved and no one has read since: then every descendant is marked too, so marking can stop here.
    mutable bool unread_ = true;
    mutable Vector3 world_position_{};
    mutable Quaternion world_rotation_ = Quaternion::identity();
    mutable Vector3 world_scale_{1, 1, 1};
    mutable bool unit_scales_ = true;   // kept with world_scale_
    mutable Matrix4x4 world_matrix_{};

    Vector3 local_position_{};
    Quaternion local_rotation_ = Quaternion::identity();
    Vector3 local_scale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    unsigned long long version_ = 0;
};

} // namespace engine

// Hierarchy look-ups of GameObject and Component, which need the complete Transform.

namespace engine {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !active_in_hierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (int i = 0; i < transform_->childCount(); ++i)
        if (auto* t = transform_->GetChild(i)->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !active_in_hierarchy_) return out;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (int i = 0; i < transform_->childCount(); ++i)
        for (auto* t : transform_->GetChild(i)->gameObject()->GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return object_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const {
    return object_->GetComponentInChildren<T>(inc);
}
template <class T> T* Component::GetComponentInParent() const { return object_->GetComponentInParent<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return object_->GetComponentsInChildren<T>(inc);
}

} // namespace engine
