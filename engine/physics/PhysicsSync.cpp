// Keeping Bullet's objects in step with the components: registration, removal and the per-step sync.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// How many colliders ahead their records are asked for.
constexpr size_t kSyncAhead = 8;

// The cache lines of [from, to).
void prefetch_span(const void* from, const void* to) {
    // The start is rounded down to a 64-byte boundary so that the line holding its first bytes is
    // asked for too. From 0x1010 to 0x1090 the loop touches 0x1000, 0x1040 and 0x1080.
    constexpr uintptr_t kLine = 64;
    for (uintptr_t at = reinterpret_cast<uintptr_t>(from) & ~(kLine - 1); at < reinterpret_cast<uintptr_t>(to); at += kLine)
        __builtin_prefetch(reinterpret_cast<const void*>(at));
}

// Walks from the collider's own object up to the root, so the nearest body wins. A Rigidbody
// without a proxy is not registered and is passed over, which lets callers use the result's proxy
// without a null check. Null means that no registered body is above.
Rigidbody* find_owner(Collider& c) {
    for (Transform* t = c.transform(); t; t = t->parent())
        for (auto& comp : t->gameObject()->components())
            if (auto* r = dynamic_cast<Rigidbody*>(comp.get()))
                if (PhysicsAccess::proxy(*r)) return r;
    return nullptr;
}

// The centre goes through the full transform, scale included, but the pose handed to Bullet
// carries only rotation and position. Scale is built into the shape itself.
btTransform world_pose(const Collider& c, const ColliderShape& s) {
    const Transform* t = c.transform();
    return to_bt(t->TransformPoint(s.center), t->rotation());
}

// The collider's pose in its body's object space (unscaled).
btTransform relative_pose(const Collider& c, const ColliderShape& s, const Rigidbody& owner) {
    const Transform* b = owner.transform();
    // The offset is turned into the body's axes but not divided by its scale, so lengths stay in
    // world units. With an unrotated body of scale 2 at x = 5 and a shape centre at x = 7, the
    // result is x = 2, not 1.
    Quaternion inv = Quaternion::Inverse(b->rotation());
    const Transform* t = c.transform();
    return to_bt(inv * (t->TransformPoint(s.center) - b->position()), inv * t->rotation());
}

// Changes when any transform from the collider's up to its body's (not included; up to the root without a body)
// changes its local pose or its parent. The body's own moves leave it as it is: they move the collider with it.
uint64_t chain_below(const Transform* t, const Rigidbody* owner) {
    const Transform* stop = owner ? owner->transform() : nullptr;
    uint64_t h = 0x9e3779b97f4a7c15ull;
    auto mix = [](uint64_t x) {
        x ^= x >> 30;
        x *= 0xbf58476d1ce4e5b9ull;
        x ^= x >> 27;
        x *= 0x94d049bb133111ebull;
        return x ^ (x >> 31);
    };
    // Each step feeds the last hash into the next, so the order of the transforms counts as well.
    // The address catches a change of parent, the version a change of local pose. A collider on
    // the body's own object never enters the loop and keeps the bare seed.
    for (; t && t != stop; t = t->parent()) {
        h = mix(h ^ reinterpret_cast<uintptr_t>(t));
        h = mix(h ^ t->version());
    }
    return h;
}

// Positions count as different beyond 1e-5 units (squared, 1e-10). The dot product of two unit
// quaternions is the cosine of half the angle between them, so 0.999999 lets about 0.16 degrees
// pass. Its absolute value is taken because q and -q are the same rotation.
bool poses_differ(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return true;
    return std::fabs(a.getRotation().dot(b.getRotation())) < 0.999999f;
}

// Takes the collider out of its body's compound or out of the world, whichever holds it, but keeps
// the shape so that sync_collider can use it again. Call it before replacing the shape: the
// compound finds its child by that pointer.
void detach(PhysicsState& st, ColliderProxy& p) {
    if (BodyProxy* bp = p.body) {
        auto& ch = bp->children;
        ch.erase(std::remove(ch.begin(), ch.end(), &p), ch.end());
        if (bp->compound && p.shape) bp->compound->removeChildShape(p.shape.get());
        bp->dirty = true;
        p.body = nullptr;
    }
    if (p.solo) {
        st.world->removeCollisionObject(p.solo.get());
        p.solo.reset();
    }
}

// Fills the filter before the object enters the world, because the broadphase reads it when pairs
// form. Both a first placement and a re-entry after a filter change come through here.
void add_solo(PhysicsState& st, ColliderProxy& p) {
    bool moving = p.owner || p.collider->moves_without_body();
    BodyProxy* owner = p.owner ? PhysicsAccess::proxy(*p.owner) : nullptr;
    p.filter = {1u << p.layer, st.collides_of(1u << p.layer), moving, false, p.trigger,
                !p.owner || p.owner->detectCollisions, owner};
    int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    p.solo->setCollisionFlags(flags);
    // Static solids sleep so Bullet skips them against sleeping bodies; triggers stay awake to notice them.
    p.solo->forceActivationState(moving || p.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    st.world->addCollisionObject(p.solo.get());
}

void place_solo(PhysicsState& st, ColliderProxy& p, const ColliderShape& s) {
    p.solo = std::make_unique<btCollisionObject>();
    p.solo->setCollisionShape(p.shape.get());
    p.solo->setUserPointer(&p);
    p.solo->setUserIndex(kSoloObject);
    // The pose is set before the object is added, so its first bounding box is already in the
    // right spot.
    p.solo->setWorldTransform(world_pose(*p.collider, s));
    add_solo(st, p);
}

void apply_damping(BodyProxy& bp) {
    const Rigidbody& r = *bp.body;
    bp.drag = r.drag;
    bp.angularDrag = r.angularDrag;
    // Bullet scales velocity by (1 - d)^dt; we want 1 / (1 + drag * dt) per step.
    float dt = std::max(Time::fixedDeltaTime, 1e-4f);
    // Solving (1 - d)^dt = 1 / (1 + drag * dt) for d gives the power of 1 / dt below. With drag 1
    // and dt 0.02, 1 / 1.02 to the 50th is about 0.372, so d is about 0.628. Zero or negative drag
    // means no damping.
    auto convert = [dt](float drag) {
        if (drag <= 0) return 0.0f;
        return Mathf::Clamp01(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt));
    };
    bp.rb->setDamping(convert(r.drag), convert(r.angularDrag));
}

// Mass, inertia and shape are placeholders here: the body is not in the world yet, and the dirty
// flag makes rebuild_body set the real ones. The pending velocities include those that removing
// the component saved, so a body registered again goes on with its old motion.
void create_body(PhysicsState& st, BodyProxy& bp) {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &st.empty_shape, btVector3(1, 1, 1));
    bp.rb = std::make_unique<btRigidBody>(info);
    bp.rb->setUserPointer(&bp);
    bp.rb->setUserIndex(kBodyObject);
    // No gyroscopic terms: they would turn a body about an axis it has frozen.
    bp.rb->setFlags(0);
    bp.rb->setSleepingThresholds(0.05f, 0.05f);
    Rigidbody& r = *bp.body;
    bp.rb->setLinearVelocity(to_bt(PhysicsAccess::pending_velocity(r)));
    bp.rb->setAngularVelocity(to_bt(PhysicsAccess::pending_angular(r)));
    apply_damping(bp);
    bp.dirty = true;
}

// Bullet puts a body's origin at its centre of mass, so the offset is turned by the rotation and
// added. Needs bp.com and bp.kinematic to be current.
void place_body(BodyProxy& bp) {
    Transform* t = bp.transform;
    Quaternion rot = t->rotation();
    btTransform wt = to_bt(t->position() + rot * bp.com, rot);
    bp.rb->setWorldTransform(wt);
    // A kinematic body keeps its old interpolation pose, since Bullet works out its velocity from
    // the move between that and the new pose. For other bodies both poses jump together, and the
    // body wakes to react to its new place.
    if (!bp.kinematic) {
        bp.rb->setInterpolationWorldTransform(wt);
        bp.rb->activate(true);
    }
    // Remembers this pose as our own, so that the next sync does not take it for a move made by
    // code.
    bp.written_chain = pose_version(t);
}

// The body leaves the world while its shape, mass and flags change, and enters it again at the
// end. Bullet sorts a body and gives it gravity by those flags on entry, so they must be final
// before addRigidBody.
void rebuild_body(PhysicsState& st, BodyProxy& bp) {
    Rigidbody& r = *bp.body;
    btRigidBody& rb = *bp.rb;
    if (bp.in_world) st.world->removeRigidBody(&rb);
    bp.in_world = false;

    bp.com = r.centerOfMass;
    bp.kinematic = r.isKinematic;
    bp.mass = r.mass;
    bp.constraints = r.constraints;
    bp.detect = r.detectCollisions;

    auto compound = std::make_unique<btCompoundShape>(true, int(bp.children.size()));
    uint32_t layers = 0;
    for (ColliderProxy* c : bp.children) {
        // Child poses are kept relative to the body's transform, while the compound is centred on
        // the centre of mass. A child at y = 1 with the centre of mass at y = 0.5 lands at y =
        // 0.5.
        btTransform t = c->local;
        t.setOrigin(t.getOrigin() - to_bt(bp.com));
        compound->addChildShape(t, c->shape.get());
        layers |= 1u << c->layer;
    }
    // Without colliders to give it layers, the body takes that of its own object.
    if (bp.children.empty()) layers = 1u << (r.gameObject()->layer & 31);
    // Bodies with mass keep the empty shape in place: their overlaps still join simulation islands.
    bp.parked = bp.children.empty() && bp.kinematic;
    if (bp.parked) bp.parked_shape.park(bp.serial);
    btCollisionShape* shape = bp.parked ? &bp.parked_shape : &st.empty_shape;
    // The body must point to its new shape before the move below frees the old compound.
    rb.setCollisionShape(bp.children.empty() ? shape : compound.get());
    bp.compound = std::move(compound);

    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (bp.kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setMassProps(0, btVector3(0, 0, 0));
    } else {
        // The floor keeps the mass above zero, which Bullet would take to mean an immovable body.
        // Without colliders the moment is that of a solid cube of side 1: m / 6 about each axis.
        float m = std::max(r.mass, 1e-6f);
        btVector3 inertia(m / 6, m / 6, m / 6);
        if (!bp.children.empty()) bp.compound->calculateLocalInertia(m, inertia);
        // A zero moment leaves a zero inverse: impulses cannot turn the body about that own axis.
        for (int axis = 0; axis < 3; ++axis)
            if (has_flag(bp.constraints, RigidbodyConstraints(16 << axis))) inertia[axis] = 0;
        rb.setMassProps(m, inertia);
    }
    if (!bp.detect) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb.setCollisionFlags(flags);
    rb.setLinearFactor(btVector3(has_flag(bp.constraints, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                 has_flag(bp.constraints, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                 has_flag(bp.constraints, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    bool all_rot = (int(bp.constraints) & int(RigidbodyConstraints::FreezeRotation)) ==
                   int(RigidbodyConstraints::FreezeRotation);
    // The angular factor works along world axes, so it serves only when all three turns are
    // frozen. One or two frozen axes are handled by the zero moments above, which follow the
    // body's own axes.
    rb.setAngularFactor(all_rot ? 0.0f : 1.0f);
    // The factor only stops new impulses from turning the body; spin it already has must be
    // cleared.
    if (all_rot) rb.setAngularVelocity(btVector3(0, 0, 0));
    place_body(bp);
    // The world-space inertia depends on the orientation, so this comes after place_body.
    rb.updateInertiaTensor();

    bp.filter = {layers, st.collides_of(layers), true, !bp.kinematic, false, bp.detect, &bp};
    st.world->addRigidBody(&rb);
    if (bp.kinematic) {
        // Kinematic bodies never fall asleep, while a rebuilt dynamic one starts awake with its
        // sleep timer at zero.
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0);
    }
    bp.in_world = true;
    bp.dirty = false;
}

// Brings one collider up to date by the cheapest way that will do: nothing, a new pose, a new
// place in a compound or the world, or a new shape as well. Bodies are only marked dirty here;
// sync rebuilds them once all colliders have been seen.
void sync_collider(PhysicsState& st, ColliderProxy& p) {
    Collider& c = *p.collider;
    Transform* t = p.transform;
    uint64_t chain = pose_version(t);
    bool moved = p.dirty || chain != p.chain || p.seek_owner;
    ColliderShape s = c.shape();
    int layer = p.object->layer & 31;
    bool trigger = c.isTrigger;
    // Not moved, and the same shape, side and layer: placed as it was (a body that came or went above it would
    // have marked it).
    if (!moved && trigger == p.trigger && layer == p.layer && p.shape &&
        same_key(shape_key(s, s.kind == ColliderShape::Kind::Mesh && (s.convex || (p.owner && !trigger))), p.shape_key))
        return;

    // Carried along by its body only: the same body, and the same pose on it.
    Rigidbody* const seen_owner = p.owner;
    // Measured up to the body seen last time, so it compares like with like. If the world pose
    // changed but this did not, the body or something above it moved and took the collider along.
    uint64_t below = moved ? chain_below(t, seen_owner) : p.below;
    bool carried = !p.dirty && !p.seek_owner && below == p.below;
    // A collider that was merely carried cannot have come under another body, so the search up the
    // hierarchy is skipped.
    Rigidbody* owner = moved && !carried ? find_owner(c) : p.owner;
    bool in_compound = owner && !trigger;
    // A solid mesh on a body is built convex even if not marked so; a static or trigger mesh
    // follows its own setting.
    bool convex = s.kind == ColliderShape::Kind::Mesh && (s.convex || in_compound);
    ShapeKey key = shape_key(s, convex);
    Vector3 scale = moved ? abs_scale(t->lossyScale()) : p.scale;
    bool rebuild = p.dirty || !p.shape || !same_key(key, p.shape_key) || scale != p.scale;
    BodyProxy* bp = owner ? PhysicsAccess::proxy(*owner) : nullptr;
    // A change of owner, layer or trigger state moves the collider to a new place but keeps its
    // shape; only `rebuild` makes a new one.
    bool replace = rebuild || owner != p.owner || trigger != p.trigger || layer != p.layer ||
                   (in_compound ? p.body != bp : !p.solo);
    if (replace) {
        // Must come before build_shape, which refills the mesh storage and replaces the shape that
        // the compound or solo object still points to.
        detach(st, p);
        if (rebuild) {
            p.shape = build_shape(p, s, scale, convex);
            p.shape->setUserPointer(&p);
            p.shape_key = key;
            p.scale = scale;
        }
        p.owner = owner;
        p.trigger = trigger;
        p.layer = layer;
        if (in_compound) {
            p.local = relative_pose(c, s, *owner);
            bp->children.push_back(&p);
            p.body = bp;
            bp->dirty = true;
        } else {
            place_solo(st, p, s);
        }
        p.dirty = false;
    } else if (moved) {
        if (p.body) {
            // The pose in the compound still holds, so only the hash is refreshed and the body
            // needs no rebuild.
            if (carried) {
                p.chain = chain;
                return;
            }
            btTransform rel = relative_pose(c, s, *owner);
            if (poses_differ(rel, p.local)) {
                p.local = rel;
                p.body->dirty = true;
            }
        } else if (p.solo) {
            p.solo->setWorldTransform(world_pose(c, s));
            st.world->updateSingleAabb(p.solo.get());
        }
    }
    p.chain = chain;
    p.seek_owner = false;
    // With another owner the walk ends at another transform, so the old hash could not be compared
    // next time.
    p.below = owner == seen_owner ? below : chain_below(t, owner);
}

void apply_limits(JointProxy& jp) {
    const HingeJoint& j = *jp.joint;
    // The limits are stored in degrees, as the component has them, for sync to compare; only
    // Bullet gets radians. A lower limit above the upper one, as in (1, -1), is Bullet's sign for
    // a free hinge.
    jp.limited = j.useLimits;
    jp.lo = j.limits.min;
    jp.hi = j.limits.max;
    if (jp.limited)
        // Stiff and with little rebound, like a door stop.
        jp.constraint->setLimit(jp.lo * Mathf::Deg2Rad, jp.hi * Mathf::Deg2Rad, 1.0f, 0.2f, 0.3f);
    else
        jp.constraint->setLimit(1, -1);
}

// An early return leaves the constraint null, and sync tries again next time. A joint may thus be
// registered before its bodies are in the world.
void build_joint(PhysicsState& st, JointProxy& jp) {
    HingeJoint& j = *jp.joint;
    if (j.broken()) return;
    Rigidbody* ra = j.GetComponent<Rigidbody>();
    BodyProxy* pa = ra ? PhysicsAccess::proxy(*ra) : nullptr;
    if (!pa || !pa->in_world) return;
    Rigidbody* rbb = j.connectedBody.get();
    BodyProxy* pb = rbb ? PhysicsAccess::proxy(*rbb) : nullptr;
    // No connected body means a hinge to the world. One that is named but not ready, or is the
    // joint's own body, must not fall through to that case.
    if (rbb && (!pb || !pb->in_world || pb == pa)) return;

    Transform* t = j.transform();
    btVector3 pivot = to_bt(t->TransformPoint(j.anchor));
    btVector3 axis = to_bt(t->TransformDirection(j.axis).normalized());
    // A normalized axis has squared length 1, so less than 0.5 means there was no usable
    // direction, as with a zero axis.
    if (axis.length2() < 0.5f) axis = btVector3(1, 0, 0);
    const btTransform& ta = pa->rb->getWorldTransform();
    // Bullet wants the pivot relative to the centre of mass, so it is taken through the Bullet
    // body's pose and not the Transform's. For a pure rotation the transpose is the inverse.
    btVector3 pivot_a = ta.inverse() * pivot;
    btVector3 axis_a = ta.getBasis().transpose() * axis;
    if (pb) {
        const btTransform& tb = pb->rb->getWorldTransform();
        jp.constraint = std::make_unique<btHingeConstraint>(*pa->rb, *pb->rb, pivot_a, tb.inverse() * pivot, axis_a,
                                                           tb.getBasis().transpose() * axis);
    } else {
        jp.constraint = std::make_unique<btHingeConstraint>(*pa->rb, pivot_a, axis_a);
    }
    jp.a = pa;
    jp.b = pb;
    apply_limits(jp);
    float dt = Time::fixedDeltaTime;
    // Bullet compares an impulse per step, so the force is multiplied by the step: 500 at 0.02 s
    // gives 10. An infinite force leaves Bullet's default, which does not break.
    if (std::isfinite(j.breakForce)) jp.constraint->setBreakingImpulseThreshold(std::max(0.0f, j.breakForce) * dt);
    // The flag turns off collisions between the two linked bodies.
    st.world->addConstraint(jp.constraint.get(), true);
    pa->rb->activate(true);
}

// A constraint refers to both of its bodies, so it must go before either is freed. The joint's
// record stays, and sync can build it again once its bodies are back.
void drop_joints_of(PhysicsState& st, BodyProxy* bp) {
    for (auto& jp : st.joints) {
        if (!jp || (jp->a != bp && jp->b != bp)) continue;
        if (jp->constraint) st.world->removeConstraint(jp->constraint.get());
        jp->constraint.reset();
        jp->a = jp->b = nullptr;
    }
}

} // namespace

void PhysicsWorld::remove(Collider* c, bool deliver_exits) {
    ColliderProxy* p = c->proxy_;
    if (!p) return;
    PhysicsState& st = *state_;
    // The pairs are taken while the collider still has its record, and delivered last, when it is
    // fully unregistered.
    auto exits = take_pairs_of(st, c);
    auto& rs = st.refilter_solos;
    rs.erase(std::remove(rs.begin(), rs.end(), p), rs.end());
    detach(st, *p);
    c->proxy_ = nullptr;
    // The slot is emptied, not erased, so the other records' indices stay valid until sync closes
    // the gaps.
    st.colliders[p->index].reset();
    st.holes = true;
    st.pending = true;
    if (deliver_exits) engine::deliver_exits(exits, c);
}

void PhysicsWorld::remove(Rigidbody* b) {
    BodyProxy* bp = b->proxy_;
    if (!bp) return;
    PhysicsState& st = *state_;
    drop_joints_of(st, bp);
    auto& rb = st.refilter_bodies;
    rb.erase(std::remove(rb.begin(), rb.end(), bp), rb.end());
    if (bp->rb) {
        // Kept on the component for create_body, should the body be registered again.
        b->pending_velocity_ = from_bt(bp->rb->getLinearVelocity());
        b->pending_angular_ = from_bt(bp->rb->getAngularVelocity());
    }
    if (bp->in_world) st.world->removeRigidBody(bp->rb.get());
    // The compound dies with this record, so the children must let go of it first; otherwise
    // detach would reach into freed memory.
    for (ColliderProxy* c : bp->children) {
        c->body = nullptr;
        c->dirty = true;
    }
    // Also reaches triggers, which belong to the body without being in its compound. Marked dirty,
    // they look for another body above them at the next sync.
    for (auto& c : st.colliders)
        if (c && c->owner == b) {
            c->owner = nullptr;
            c->filter.body = nullptr;
            c->dirty = true;
        }
    b->proxy_ = nullptr;
    ++bodies_version_;
    auto& v = st.bodies;
    v.erase(std::remove_if(v.begin(), v.end(), [bp](auto& u) { return u.get() == bp; }), v.end());
    st.pending = true;
}

// The order matters. Bodies get their Bullet objects first, colliders then join them and mark them
// dirty, filter changes add more, and dirty bodies are rebuilt once. Joints come last because they
// need bodies that are in the world.
void PhysicsWorld::sync() {
    PhysicsState& st = *state_;
    if (st.holes) {
        auto& v = st.colliders;
        v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
        for (size_t i = 0; i < v.size(); ++i) v[i]->index = i;
        st.holes = false;
    }

    for (auto& bp : st.bodies) {
        Rigidbody& r = *bp->body;
        if (!bp->rb) create_body(st, *bp);
        // A kinematic body has no mass in Bullet, so a change of mass alone does not rebuild it;
        // the mass is read when it turns dynamic.
        if (r.isKinematic != bp->kinematic || (!r.isKinematic && r.mass != bp->mass) || r.centerOfMass != bp->com ||
            r.constraints != bp->constraints || r.detectCollisions != bp->detect)
            bp->dirty = true;
        if (r.drag != bp->drag || r.angularDrag != bp->angularDrag) apply_damping(*bp);
        // Catches poses set by code since our last write. Dirty bodies are left out because
        // rebuild_body places them anyway.
        if (!bp->dirty && bp->in_world && pose_version(bp->transform) != bp->written_chain) {
            place_body(*bp);
            if (!bp->parked) st.world->updateSingleAabb(bp->rb.get());
        }
    }

    // Each collider's records are cold by the time the step comes round, and reached through its proxy: they are
    // asked for ahead of their turn, the proxy first and what it points to once it has come.
    const size_t count = st.colliders.size();
    for (size_t i = 0; i < count; ++i) {
        // At i = 0 this asks for proxy 16 and, below, for what proxy 8 points to, which by then
        // should have arrived.
        if (i + 2 * kSyncAhead < count)
            if (const ColliderProxy* q = st.colliders[i + 2 * kSyncAhead].get()) prefetch_span(q, &q->serial);
        if (i + kSyncAhead < count)
            if (const ColliderProxy* q = st.colliders[i + kSyncAhead].get()) {
                __builtin_prefetch(q->collider);
                __builtin_prefetch(q->transform);
                __builtin_prefetch(q->object);
            }
        if (ColliderProxy* p = st.colliders[i].get()) sync_collider(st, *p);
    }

    // Filters changed: objects leave and re-enter the world so their pairs are formed anew.
    if (st.refilter) {
        for (auto& bp : st.bodies) bp->dirty = true;
        for (auto& c : st.colliders)
            if (c && c->solo) {
                // A still object needs only its new mask: whatever moves enters the world again
                // and forms the pairs with it.
                c->filter.collides = st.collides_of(c->filter.layers);
                if (c->filter.moving) st.refilter_solos.push_back(c.get());
            }
        st.refilter = false;
    }
    for (BodyProxy* bp : st.refilter_bodies) bp->dirty = true;
    st.refilter_bodies.clear();
    // In registration order, not by address: the order they re-enter Bullet orders its pairs and so the solver.
    std::sort(st.refilter_solos.begin(), st.refilter_solos.end(),
              [](const ColliderProxy* a, const ColliderProxy* b) { return a->serial < b->serial; });
    // A collider can be queued more than once. Serials differ between colliders, so after the sort
    // its duplicates stand side by side.
    st.refilter_solos.erase(std::unique(st.refilter_solos.begin(), st.refilter_solos.end()), st.refilter_solos.end());
    for (ColliderProxy* p : st.refilter_solos)
        if (p->solo) {
            st.world->removeCollisionObject(p->solo.get());
            add_solo(st, *p);
        }
    st.refilter_solos.clear();

    for (auto& bp : st.bodies)
        if (bp->dirty) rebuild_body(st, *bp);

    for (auto& jp : st.joints) {
        // New limits are set on the existing constraint, without building the hinge again.
        if (!jp->constraint) build_joint(st, *jp);
        else if (jp->joint->useLimits != jp->limited || jp->joint->limits.min != jp->lo ||
                 jp->joint->limits.max != jp->hi)
            apply_limits(*jp);
    }
    st.pending = false;
}

} // namespace engine
