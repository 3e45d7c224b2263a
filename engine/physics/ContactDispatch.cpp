// Contacts of a physics step turned into trigger and collision callbacks, enter once, stay, exit once.
#include <map>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsState.h"

namespace engine {

namespace {

// Solids touch within this distance; triggers only when they truly overlap.
constexpr float kTouchDistance = 0.01f;

// One touching pair of this step, merged from however many manifold points mention it. The serials
// are kept beside the references so that live() can later tell whether each side is still the
// collider that was gathered.
struct Contact {
    Ref<Collider> a, b;   // lower serial first
    uint64_t serial_a = 0, serial_b = 0;
    bool trigger = false;
    std::vector<ContactPoint> points;   // from a's side
    Vector3 impulse{};                  // on a
};

// Callbacks go to the object with the body, so several colliders under one Rigidbody report to the
// same place. A collider without a body reports to its own object.
GameObject* recipient(Collider& c) {
    Rigidbody* r = c.attachedRigidbody();
    return r ? r->gameObject() : c.gameObject();
}

// Objects waiting for their destruction at the end of the frame still hear contacts until then.
bool reachable(GameObject* o) { return o && o->activeInHierarchy(); }

// Every live component of the object hears it, until the object goes inactive.
template <class F>
void deliver(GameObject* o, F call) {
    if (!reachable(o)) return;
    // The list is copied as references first, because a callback may add or remove components and
    // so upset a loop over the object's own list. A component that dies meanwhile yields null and
    // is skipped.
    std::vector<Ref<Component>> comps;
    for (auto& c : o->components()) comps.emplace_back(c.get());
    for (auto& r : comps) {
        if (!reachable(o)) return;
        Component* c = r.get();
        if (c && c->awoken() && !c->destroying()) call(*c);
    }
}

// Comparing serials as well as pointers means a collider whose proxy was replaced under a new
// serial since gather() counts as gone.
bool live(const Ref<Collider>& c, uint64_t serial) {
    Collider* p = c.get();
    return p && PhysicsAccess::proxy(*p) && PhysicsAccess::proxy(*p)->serial == serial;
}

// Reads the velocity stored before the step, since the solver has already changed the current one
// by the time contacts are dispatched. Without a body or proxy it is zero, as for static geometry.
Vector3 body_velocity(Collider& c) {
    Rigidbody* r = c.attachedRigidbody();
    BodyProxy* bp = r ? PhysicsAccess::proxy(*r) : nullptr;
    return bp ? from_bt(bp->pre_velocity) : Vector3{};
}

// Builds the record as `self` sees it. A null `e` is used for exits, where no contact remains:
// collider and body are set, while points, velocity and impulse stay at their defaults.
Collision collision_for(Collider& self, Collider& other, const Contact* e, bool self_is_a) {
    Collision col;
    col.collider = &other;
    col.rigidbody = other.attachedRigidbody();
    if (!e) return col;
    col.relativeVelocity = body_velocity(other) - body_velocity(self);
    col.impulse = self_is_a ? e->impulse : -e->impulse;
    col.contacts = e->points;
    // Points are stored from a's side, so b gets them mirrored: a normal of (0, 1, 0) for a
    // becomes (0, -1, 0) for b, and the two collider pointers trade places.
    if (!self_is_a)
        for (auto& p : col.contacts) {
            p.normal = -p.normal;
            std::swap(p.thisCollider, p.otherCollider);
        }
    return col;
}

// `entering` is settled once, before any callback, so both sides hear the same kind of event even
// though the pair is already recorded when the second one is told.
void enter_or_stay(PhysicsState& st, const PairKey& key, const Contact& e) {
    if (!live(e.a, e.serial_a) || !live(e.b, e.serial_b)) return;
    auto it = st.pairs.find(key);
    bool entering = it == st.pairs.end();
    // Recorded before the callbacks run, so that one which disables a collider finds the pair in
    // st.pairs and can end it.
    if (entering) st.pairs[key] = TouchingPair{e.a, e.b, e.trigger};
    for (int side = 0; side < 2; ++side) {
        // An earlier callback may have ended the pair (disabled or deactivated a side).
        if (!st.pairs.count(key) || !live(e.a, e.serial_a) || !live(e.b, e.serial_b)) return;
        Collider& self = side == 0 ? *e.a : *e.b;
        Collider& other = side == 0 ? *e.b : *e.a;
        GameObject* to = recipient(self);
        if (e.trigger) {
            deliver(to, [&](Component& c) { entering ? c.OnTriggerEnter(other) : c.OnTriggerStay(other); });
        } else {
            Collision col = collision_for(self, other, &e, side == 0);
            deliver(to, [&](Component& c) { entering ? c.OnCollisionEnter(col) : c.OnCollisionStay(col); });
        }
    }
}

// `leaving` is the collider being taken away, if any: its object hears nothing while torn down.
void deliver_exit(const TouchingPair& p, const Collider* leaving = nullptr) {
    for (int side = 0; side < 2; ++side) {
        Collider* self = side == 0 ? p.a.get() : p.b.get();
        Collider* other = side == 0 ? p.b.get() : p.a.get();
        // Each callback needs a reference to the other collider, so when either side is already
        // gone neither object is told.
        if (!self || !other) continue;
        if (self == leaving && self->gameObject()->destroying()) continue;
        GameObject* to = recipient(*self);
        if (p.trigger) {
            deliver(to, [&](Component& c) { c.OnTriggerExit(*other); });
        } else {
            Collision col = collision_for(*self, *other, nullptr, side == 0);
            deliver(to, [&](Component& c) { c.OnCollisionExit(col); });
        }
    }
}

// Walks Bullet's manifolds and merges their points by collider pair. The map orders the result by
// key, so callbacks do not follow the order in which Bullet happens to hold its manifolds.
std::map<PairKey, Contact> gather(PhysicsState& st) {
    std::map<PairKey, Contact> out;
    btDispatcher& d = *st.dispatcher;
    for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderProxy* c0 = collider_of(o0, pt.m_index0);
            ColliderProxy* c1 = collider_of(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool trigger = c0->trigger || c1->trigger;
            float dist = pt.getDistance();
            // At a distance of 0.005 two solids count as touching but a trigger does not; a
            // trigger needs a distance below 0, so exact contact at 0 is not enough.
            if (trigger ? dist >= 0 : dist > kTouchDistance) continue;
            if (!st.may_touch(c0, c1)) continue;
            // Ordering by serial gives a pair one key whichever way Bullet lists it: serials 9 and
            // 4 are stored under {4, 9}, with the collider of serial 4 as a.
            bool swap = c0->serial > c1->serial;
            ColliderProxy* a = swap ? c1 : c0;
            ColliderProxy* b = swap ? c0 : c1;
            Contact& e = out[{a->serial, b->serial}];
            // An empty reference marks an entry that the map has just created; later points of the
            // same pair only add to it.
            if (!e.a) {
                e.a = a->collider;
                e.b = b->collider;
                e.serial_a = a->serial;
                e.serial_b = b->serial;
                e.trigger = trigger;
            }
            if (trigger) continue;
            // Bullet's normal points from body 1 towards body 0.
            Vector3 n0 = from_bt(pt.m_normalWorldOnB);
            // Without a swap a is body 0 and the normal already points towards it. After a swap a
            // is body 1, so the sign must turn.
            Vector3 normal = swap ? -n0 : n0;
            ContactPoint cp;
            cp.point = from_bt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = normal;
            cp.separation = dist;
            cp.thisCollider = a->collider;
            cp.otherCollider = b->collider;
            e.points.push_back(cp);
            // Sums the push on a over all points; collision_for() negates the total for b.
            e.impulse += normal * pt.getAppliedImpulse();
        }
    }
    return out;
}

void exits_of_kind(PhysicsState& st, const std::map<PairKey, Contact>& now, bool trigger) {
    // Keys are collected first because the exit callbacks may erase other pairs, which would break
    // a loop over st.pairs. Each key is then looked up again, and one that has vanished meanwhile
    // is skipped.
    std::vector<PairKey> gone;
    for (auto& [key, p] : st.pairs)
        if (p.trigger == trigger && !now.count(key)) gone.push_back(key);
    for (const PairKey& key : gone) {
        auto it = st.pairs.find(key);
        if (it == st.pairs.end()) continue;
        // Copied and erased before delivery, so a callback that disables one of the colliders
        // cannot find the pair and send its exit a second time.
        TouchingPair p = it->second;
        st.pairs.erase(it);
        deliver_exit(p);
    }
}

} // namespace

// Runs once the step's contacts are known. Pairs that changed kind are ended first, then triggers
// get their enters, stays and exits, and solids follow in the same order.
void dispatch_contacts(PhysicsState& st) {
    std::map<PairKey, Contact> now = gather(st);
    // A pair that turned from solid into trigger (or back) ends and starts again.
    for (auto& [key, e] : now) {
        auto it = st.pairs.find(key);
        if (it != st.pairs.end() && it->second.trigger != e.trigger) {
            TouchingPair p = it->second;
            // With the old record gone, enter_or_stay() finds nothing under this key and reports
            // the pair as entering again.
            st.pairs.erase(it);
            deliver_exit(p);
        }
    }
    for (bool trigger : {true, false}) {
        for (auto& [key, e] : now)
            if (e.trigger == trigger) enter_or_stay(st, key, e);
        exits_of_kind(st, now, trigger);
    }
}

// Only removes and returns the pairs; telling the objects is left to deliver_exits(), so the
// caller decides when callbacks may run.
std::vector<TouchingPair> take_pairs_of(PhysicsState& st, Collider* c) {
    std::vector<TouchingPair> out;
    for (auto it = st.pairs.begin(); it != st.pairs.end();) {
        if (it->second.a.get() == c || it->second.b.get() == c) {
            out.push_back(it->second);
            it = st.pairs.erase(it);
        } else {
            ++it;
        }
    }
    return out;
}

void deliver_exits(const std::vector<TouchingPair>& pairs, const Collider* leaving) {
    for (const auto& p : pairs) deliver_exit(p, leaving);
}

} // namespace engine
