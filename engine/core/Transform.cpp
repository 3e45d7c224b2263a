/*
 * Stores each pose relative to the parent and works out world values lazily. A setter changes the
 * local part and calls touch, which marks the subtree stale; a read first calls seen, then
 * recomputes just the part it needs, asking the parent for its own. World-space setters convert
 * into the parent's space and store a local value, so the world fields are a cache and not a
 * second source of truth.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
Vector3 inverse_scale(const Vector3& s, const Vector3& v) {
    // An axis scaled to zero has no inverse, so its coordinate becomes 0 instead of infinity or
    // NaN.
    auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}
// One clock for every transform: a world version is never reused, even across objects.
unsigned long long world_clock = 0;
} // namespace

Transform::Transform() : world_version_(++world_clock) {}

void Transform::touch() {
    ++version_;
    mark_moved();
}

void Transform::mark_moved() {
    if (unread_ && stale_parts_ == kAll) return;
    unread_ = true;
    stale_parts_ = kAll;
    // Several moves between two reads share one version number. Reading worldVersion calls seen,
    // which clears unread_, so the next move takes a new number.
    world_version_ = ++world_clock;
    for (Transform* c : children_) c->mark_moved();
}

void Transform::seen() const {
    if (!unread_) return;
    // Ancestors must be marked read too: if a parent stayed unread, its next move would return
    // early from mark_moved and this transform would keep an outdated pose.
    if (parent_) parent_->seen();
    unread_ = false;
}


Vector3 Transform::TransformPoint(const Vector3& p) const {
    // The origin is the kept position: the same sums, unless a local coordinate is a negative zero (zero plus a
    // zero offset makes it positive) or the local rotation or scale is not finite (the zero offset becomes NaN).
    if (p.x == 0 && p.y == 0 && p.z == 0) {
        const Vector3& at = local_position_;
        const Quaternion& q = local_rotation_;
        const Vector3& k = local_scale_;
        if (!(at.x == 0 && std::signbit(at.x)) && !(at.y == 0 && std::signbit(at.y)) &&
            !(at.z == 0 && std::signbit(at.z)) && std::isfinite(q.x + q.y + q.z + q.w + k.x + k.y + k.z))
            return position();
    }
    Vector3 local = local_position_ + local_rotation_ * Vector3::Scale(local_scale_, p);
    return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    // Undoes TransformPoint in reverse: offset, rotation, scale. With position 1, scale 2 and no
    // rotation on one axis, 5 becomes (5 - 1) / 2 = 2.
    return inverse_scale(local_scale_, Quaternion::Inverse(local_rotation_) * (inParent - local_position_));
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 local = local_rotation_ * Vector3::Scale(local_scale_, v);
    return parent_ ? parent_->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    return inverse_scale(local_scale_, Quaternion::Inverse(local_rotation_) * inParent);
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }

void Transform::compute_position() const {
    // Under unit scales all the way up, the parent's kept pose places the point without a walk up the chain: deep
    // hierarchies (skeletons) are placed bone by bone every frame.
    if (parent_ && parent_->unit_scales()) world_position_ = parent_->position() + parent_->rotation() * local_position_;
    else world_position_ = parent_ ? parent_->TransformPoint(local_position_) : local_position_;
    stale_parts_ &= ~kPosition;
}

bool Transform::unit_scales() const {
    // Called for its side effect: it brings unit_scales_ up to date along with the scale.
    lossyScale();
    return unit_scales_;
}

void Transform::compute_rotation() const {
    // Normalizing at each level keeps rounding errors from growing down a long chain.
    world_rotation_ = parent_ ? (parent_->rotation() * local_rotation_).normalized() : local_rotation_;
    stale_parts_ &= ~kRotation;
}

Vector3 Transform::lossyScale() const {
    seen();
    if (stale_parts_ & kScale) {
        world_scale_ = parent_ ? Vector3::Scale(parent_->lossyScale(), local_scale_) : local_scale_;
        // The parent's flag can be read directly because the lossyScale call above has just
        // refreshed it.
        unit_scales_ = local_scale_.x == 1 && local_scale_.y == 1 && local_scale_.z == 1 &&
                       (!parent_ || parent_->unit_scales_);
        stale_parts_ &= ~kScale;
    }
    return world_scale_;
}

void Transform::set_position(const Vector3& p) {
    local_position_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    touch();
}

void Transform::set_rotation(const Quaternion& q) {
    // World rotation is parent times local, so the local one is the parent's inverse times q.
    local_rotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
    touch();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    set_position(p);
    set_rotation(q);
}

Matrix4x4 Transform::localToWorldMatrix() const { return world_matrix(); }

const Matrix4x4& Transform::world_matrix() const {
    seen();
    if (stale_parts_ & kMatrix) {
        const Matrix4x4 local = Matrix4x4::TRS(local_position_, local_rotation_, local_scale_);
        world_matrix_ = parent_ ? parent_->world_matrix() * local : local;
        stale_parts_ &= ~kMatrix;
    }
    return world_matrix_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

void Transform::Translate(const Vector3& d, Space space) {
    // TransformDirection only rotates, so a Self move of length 2 covers 2 world units whatever
    // the scale.
    set_position(position() + (space == Space::Self ? TransformDirection(d) : d));
}

void Transform::Rotate(const Vector3& euler, Space space) {
    Quaternion q = Quaternion::Euler(euler);
    // Multiplying on the right turns about the object's own axes; on the left, about the world's.
    if (space == Space::Self)
        set_localRotation(local_rotation_ * q);
    else
        set_rotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    if (space == Space::Self)
        set_localRotation(local_rotation_ * q);
    else
        set_rotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Swings the offset from the pivot, then turns the object by the same amount. Half a turn
    // about up around the origin takes (1, 0, 0) to (-1, 0, 0).
    set_position(point + q * (position() - point));
    set_rotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    // Within a millionth of a unit there is no usable direction, so the rotation is left as it is.
    if (d.sqrMagnitude() < 1e-12f) return;
    set_rotation(Quaternion::LookRotation(d, worldUp));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject()->name != head) continue;
        if (slash == std::string_view::npos) return c;
        // Siblings may share a name: when the rest of the path is not found below this one, the
        // next match is tried.
        if (Transform* found = c->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* p) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == p) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int i) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // The index counts after removal: moving A to 1 in A, B, C gives B, A, C. Larger values clamp
    // to the end, which SetAsLastSibling relies on.
    i = std::clamp(i, 0, int(s.size()));
    s.insert(s.begin() + i, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::DetachChildren() {
    // Reparenting takes each child out of children_, so the loop walks a copy.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

} // namespace engine
