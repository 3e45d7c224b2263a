// Collide-and-slide for the character capsule: out of any overlap first, then an up pass (the step offset),
// a side pass that slides along walls, and a down pass that lands on walkable ground or slides off steep slopes.
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Bounds both the overlap recovery and the slides of one pass, so a capsule wedged between
// colliders stops after four rounds instead of being pushed back and forth without end.
constexpr int kMaxSlides = 4;
constexpr float kTiny = 1e-5f;

// Upright in world space whatever the object's rotation. The full height is 2 * (half + radius); a
// half of 0 makes it a sphere.
struct Capsule {
    Vector3 center;
    float half = 0;   // from the centre to each sphere centre
    float radius = 0;
    Vector3 bottom() const { return center - Vector3::up() * half; }
    Vector3 top() const { return center + Vector3::up() * half; }
};

struct SweepHit {
    float distance = 0;
    Vector3 point, normal;
    Collider* collider = nullptr;
};

// False for a non-convex mesh. ClosestPoint answers for meshes with their bounding box, so a
// capsule standing in the empty space of a hollow mesh would otherwise count as overlapping it.
bool solid_hull(const Collider& c) {
    ColliderShape s = c.shape();
    return s.kind != ColliderShape::Kind::Mesh || s.convex;
}

// Whether the capsule may meet `other` at all: not itself, not a trigger, layers and pair not ignored.
bool meets(const CharacterController& cc, const Collider* other) {
    if (!other || other == &cc || other->isTrigger || !other->isActiveAndEnabled()) return false;
    if (Physics::GetIgnoreLayerCollision(cc.gameObject()->layer, other->gameObject()->layer)) return false;
    return !Physics::GetIgnoreCollision(&cc, other);
}

// Builds the layer mask for queries: bit l is set when `layer` does not ignore layer l.
int mask_for(int layer) {
    int m = 0;
    for (int l = 0; l < 32; ++l)
        if (!Physics::GetIgnoreLayerCollision(layer, l)) m |= 1 << l;
    return m;
}

// Keeps the nearest acceptable hit of one sweep. Returning m_closestHitFraction unchanged turns a
// hit down without shortening the search, so something farther along can still be found.
struct ControllerSweep : btCollisionWorld::ConvexResultCallback {
    const CharacterController* cc = nullptr;
    uint32_t mask = 0;
    Capsule start;
    float length = 0;
    bool found = false;
    SweepHit best;

    // Rejects here what addSingleResult would reject anyway (the capsule itself, ignored pairs and layers), so
    // Bullet runs no penetration test against them.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const FilterInfo* f = filter_of(obj);
        if (!f || !f->enabled || !(f->layers & mask)) return false;
        if (obj->getUserIndex() == kSoloObject) {
            const auto* p = static_cast<const ColliderProxy*>(obj->getUserPointer());
            return p->collider && meets(*cc, p->collider);
        }
        // A body with several colliders passes if at least one of them can be met; addSingleResult
        // then judges the collider actually hit.
        if (f->body)
            return std::any_of(f->body->children.begin(), f->body->children.end(),
                               [this](const ColliderProxy* p) { return p->collider && meets(*cc, p->collider); });
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderProxy* p = collider_of(r.m_hitCollisionObject, child);
        // A proxy its collider no longer points to is out of date, and a fraction of 0 means
        // contact at the very start of the sweep; neither counts as an obstacle.
        if (!p || !p->collider || PhysicsAccess::proxy(*p->collider) != p || r.m_hitFraction <= 0)
            return m_closestHitFraction;
        if (!meets(*cc, p->collider)) return m_closestHitFraction;
        // What the capsule already overlaps is the overlap recovery's business, not an obstacle.
        if (solid_hull(*p->collider))
            for (Vector3 s : {start.bottom(), start.center, start.top()})
                if ((p->collider->ClosestPoint(s) - s).magnitude() < start.radius - 1e-4f) return m_closestHitFraction;
        // Bullet may give the normal in the hit object's own space; the object's basis turns it
        // into world space.
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The fraction is of the swept length: 0.25 of a sweep of 2 is a distance of 0.5.
        best.distance = r.m_hitFraction * length;
        best.point = from_bt(r.m_hitPointLocal);
        best.normal = from_bt(n).normalized();
        best.collider = p->collider;
        found = true;
        // Lowering the closest fraction makes Bullet pass over farther hits, so `best` ends up as
        // the nearest one.
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

class Mover {
public:
    Mover(CharacterController& cc, Capsule cap) : cc_(cc), cap_(cap), mask_(mask_for(cc.gameObject()->layer)) {}

    Capsule& capsule() { return cap_; }
    int flags = CollisionFlags::None;
    std::vector<ControllerColliderHit> hits;

    // Pushes the capsule out of whatever it overlaps.
    void depenetrate() {
        // Leaving one collider can push the capsule into another, so the overlaps are queried
        // again after a round that moved it.
        for (int pass = 0; pass < kMaxSlides; ++pass) {
            bool pushed = false;
            for (Collider* c : Physics::OverlapCapsule(cap_.bottom(), cap_.top(), cap_.radius, mask_,
                                                       QueryTriggerInteraction::Ignore)) {
                if (!meets(cc_, c) || !solid_hull(*c)) continue;
                // The segment point nearest the collider, refined a few times.
                Vector3 s = cap_.center, q = c->ClosestPoint(s);
                // Alternates between the segment point nearest q and the collider point nearest s,
                // which closes in on the shortest gap between the two.
                for (int i = 0; i < 3; ++i) {
                    s = on_segment(q);
                    q = c->ClosestPoint(s);
                }
                Vector3 d = s - q;
                float dist = d.magnitude();
                if (dist >= cap_.radius - 1e-4f) continue;
                // With s inside the collider, ClosestPoint returns s itself and there is no
                // direction to leave by, so the capsule goes up.
                Vector3 out = dist > kTiny ? d / dist : Vector3::up();
                // The extra 1e-4 puts the capsule past the threshold tested above, so it no longer
                // counts as overlapping. With radius 0.5 and distance 0.3 the push is 0.2001.
                cap_.center += out * (cap_.radius - dist + 1e-4f);
                pushed = true;
            }
            if (!pushed) return;
        }
    }

    enum class Pass { Up, Side, Down };

    // Moves along `motion`, sliding on what it meets; returns the distance covered.
    float slide(Vector3 motion, Pass pass, float stepTop = 0) {
        float covered = 0;
        // A normal is walkable when its y is at least the cosine of the slope limit: about 0.707
        // for 45 degrees.
        float minWalkY = std::cos(cc_.slopeLimit * Mathf::Deg2Rad);
        Vector3 remaining = motion;
        for (int i = 0; i < kMaxSlides && remaining.magnitude() > kTiny; ++i) {
            float length = remaining.magnitude();
            Vector3 dir = remaining / length;
            SweepHit hit;
            // Looks skinWidth beyond the motion, so that a surface just past its end still holds
            // the capsule at the skin's distance.
            if (!sweep(dir, length + cc_.skinWidth, hit)) {
                cap_.center += remaining;
                covered += length;
                break;
            }
            // Stops skinWidth short of the hit: with a skin of 0.08 and a hit at 0.5 the step is
            // 0.42. A hit closer than the skin gives 0, never a step backwards.
            float step = std::max(0.0f, hit.distance - cc_.skinWidth);
            cap_.center += dir * step;
            covered += step;
            record(hit, dir, length - step);
            Vector3 n = hit.normal;
            // In the side pass an edge above the step's reach is a wall whatever its contact normal says.
            bool walkable = n.y >= minWalkY && (pass != Pass::Side || hit.point.y <= stepTop);
            if (pass == Pass::Up) {
                flags |= CollisionFlags::Above;
                break;
            }
            // On ground too steep to stand on, the full normal is kept, so the rest of the fall is
            // turned down along the slope.
            if (pass == Pass::Down) {
                if (walkable) {
                    flags |= CollisionFlags::Below;
                    break;
                }
                flags |= CollisionFlags::Sides;
            } else if (walkable) {
                flags |= CollisionFlags::Below;
            } else {
                // A wall or a slope too steep to walk: slide along it without climbing.
                flags |= CollisionFlags::Sides;
                // Dropping the normal's y keeps the remaining motion level, so a steep slope
                // cannot lift the capsule. If nothing horizontal is left there is no wall to
                // follow and the pass ends.
                n = Vector3{n.x, 0, n.z}.normalized();
                if (n == Vector3::zero()) break;
            }
            // What is left is flattened onto the surface: 1 unit meeting a wall at 45 degrees goes
            // on as about 0.707 along it. On walkable ground in the side pass this carries the
            // capsule up the ramp.
            Vector3 rest = dir * (length - step);
            remaining = Vector3::ProjectOnPlane(rest, n);
            // Never slide back against the pass's own direction.
            if (Vector3::Dot(remaining, dir) <= 0) break;
        }
        return covered;
    }

    // Reports the first hit recorded for a collider and skips its later ones. Move calls this
    // last, so handlers see the new position, flags and velocity.
    void raise_hits() {
        std::vector<const Collider*> seen;
        for (const ControllerColliderHit& h : hits) {
            if (std::find(seen.begin(), seen.end(), h.collider) != seen.end()) continue;
            seen.push_back(h.collider);
            cc_.onControllerColliderHit.invoke(h);
        }
    }

private:
    // Nearest point to p on the line between the sphere centres. When the capsule is a sphere,
    // len2 is 0 and the bottom centre is returned without dividing.
    Vector3 on_segment(Vector3 p) const {
        Vector3 a = cap_.bottom(), b = cap_.top();
        Vector3 ab = b - a;
        float len2 = ab.sqrMagnitude();
        float t = len2 > 0 ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2) : 0;
        return a + ab * t;
    }

    bool sweep(Vector3 dir, float length, SweepHit& hit) {
        PhysicsWorld& w = PhysicsWorld::get();
        // Pending changes are brought into the Bullet world before it is queried.
        if (w.state().pending) w.sync();
        // Bullet's capsule height is the distance between the sphere centres, without the caps,
        // hence half * 2.
        btCapsuleShape shape(std::max(cap_.radius, 1e-4f), cap_.half * 2);
        ControllerSweep cb;
        cb.cc = &cc_;
        cb.mask = uint32_t(mask_);
        cb.start = cap_;
        cb.length = length;
        Quaternion upright = Quaternion::identity();
        w.state().world->convexSweepTest(&shape, to_bt(cap_.center, upright), to_bt(cap_.center + dir * length, upright),
                                         cb);
        if (cb.found) hit = cb.best;
        return cb.found;
    }

    void record(const SweepHit& h, Vector3 dir, float left) {
        ControllerColliderHit c;
        c.controller = &cc_;
        c.collider = h.collider;
        c.rigidbody = h.collider->attachedRigidbody();
        c.gameObject = h.collider->gameObject();
        c.point = h.point;
        c.normal = h.normal;
        c.moveDirection = dir;
        c.moveLength = left;
        hits.push_back(c);
    }

    CharacterController& cc_;
    Capsule cap_;
    int mask_;
};

} // namespace

// Runs recovery, then the up, side and down passes on a copy of the capsule, and writes the
// transform once at the end. Returns the collision flags of this move.
int CharacterController::Move(Vector3 motion) {
    if (!isActiveAndEnabled()) return CollisionFlags::None;
    Transform* t = transform();
    const Vector3 startPos = t->position();
    const Vector3 offset = t->rotation() * center;
    Capsule cap;
    cap.radius = std::max(radius, 1e-4f);
    // Height 2 and radius 0.5 give 0.5; a height below the diameter gives 0, a sphere.
    cap.half = std::max(0.0f, height * 0.5f - cap.radius);
    cap.center = startPos + offset;

    // Reads the flags of the previous Move, so it must come before flags_ is overwritten below.
    const bool wasGrounded = isGrounded();
    Mover m(*this, cap);
    // A shorter motion skips recovery and all passes, but the flags are still replaced, by None.
    if (motion.magnitude() >= minMoveDistance) {
        m.depenetrate();
        Vector3 side{motion.x, 0, motion.z};
        float up = std::max(motion.y, 0.0f);
        float down = std::max(-motion.y, 0.0f);
        // Climbing a ledge: lift by the step offset before the side pass and put it back after.
        float lift = side.magnitude() > kTiny && (wasGrounded || motion.y <= 0) ? stepOffset : 0.0f;
        float rose = 0;
        if (up + lift > 0) rose = m.slide(Vector3::up() * (up + lift), Mover::Pass::Up);
        // The part of the rise owed to the step offset, which the down pass takes back. With up
        // 0.1, lift 0.3 and a ceiling stopping the rise at 0.25, it is 0.15.
        float stepped = std::max(0.0f, rose - up);
        // Uses the local `cap`, which the Mover copied and does not change, so this is the foot
        // height before the lift. A foot at 0 with a step offset of 0.3 puts the side pass's limit
        // at 0.301.
        float foot = cap.center.y - cap.half - cap.radius;
        if (side.magnitude() > kTiny) m.slide(side, Mover::Pass::Side, foot + stepOffset + 1e-3f);
        if (down + stepped > 0) m.slide(Vector3::down() * (down + stepped), Mover::Pass::Down);
    }
    // Takes off the same offset that was added to find the capsule's centre, so the object follows
    // exactly as far as the capsule went.
    t->set_position(m.capsule().center - offset);
    flags_ = m.flags;
    // Measured from the positions, so it includes any push out of an overlap. A zero frame time
    // gives zero instead of a division by zero.
    velocity_ = Time::deltaTime > 0 ? (t->position() - startPos) / Time::deltaTime : Vector3::zero();
    m.raise_hits();
    return flags_;
}

ColliderShape CharacterController::shape() const { return ColliderShape::capsule(center, radius, height, 1); }

void CharacterController::OnDisable() {
    // The base call takes the collider out of the physics world; clearing the state afterwards
    // keeps a disabled controller from reporting old ground contact or speed.
    Collider::OnDisable();
    velocity_ = Vector3::zero();
    flags_ = CollisionFlags::None;
}

void CharacterController::reflect(Reflect& r) {
    Collider::reflect(r);
    r.field("center", center);
    r.field("radius", radius);
    r.field("height", height);
    r.field("stepOffset", stepOffset);
    r.field("slopeLimit", slopeLimit);
    r.field("skinWidth", skinWidth);
    r.field("minMoveDistance", minMoveDistance);
    r.property("isGrounded", [this] { return isGrounded(); });
}

} // namespace engine
