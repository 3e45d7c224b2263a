/*
 * Owns the Bullet world and drives it through one fixed step at a time. Components register
 * proxies, which only raise a pending flag; a later sync turns them into Bullet objects. A step
 * then runs the hooks, applies requested moves, simulates, copies poses back to the transforms,
 * drops broken joints and dispatches contacts, in that order. Pair filtering happens at two
 * levels: whole objects when their boxes overlap, then single colliders inside compound bodies.
 * Both levels read the layer table and ignore list in the shared PhysicsState.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <time.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsState.h"

namespace engine {

namespace {

// Bullet's child pair callback is a plain function pointer with no user data, so it reaches the
// state through this. It is still null while the first PhysicsState is being built, hence the null
// check in child_pair_filter.
PhysicsWorld* g_world = nullptr;

// Pairs form only where something moves, layers collide and the colliders are not told to ignore each other.
struct LayerFilter : btOverlapFilterCallback {
    const PhysicsState* st;
    explicit LayerFilter(const PhysicsState* s) : st(s) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const FilterInfo* f0 = filter_of(o0);
        const FilterInfo* f1 = filter_of(o1);
        if (!f0 || !f1 || !f0->enabled || !f1->enabled) return false;
        if (!f0->moving && !f1->moving) return false;
        // Solids meet only when one of them is simulated: kinematic things pass through the static world.
        if (!f0->dynamic && !f1->dynamic && !f0->trigger && !f1->trigger) return false;
        // The null test matters: two colliders without a body would otherwise count as sharing
        // one.
        if (f0->body && f0->body == f1->body) return false;
        // Only one direction is tested, so the result is independent of proxy order only while the
        // layer table is symmetric.
        if (!(f0->layers & f1->collides)) return false;
        // Only a solo object stands for exactly one collider. A body may hold several, so its pair
        // is let through here and decided per child by child_pair_filter.
        if (o0->getUserIndex() == kSoloObject && o1->getUserIndex() == kSoloObject)
            return st->may_touch(collider_of(o0, -1), collider_of(o1, -1));
        return true;
    }
};

// Children of compound bodies are filtered one by one, so each collider keeps its own layer.
bool child_pair_filter(const btCollisionShape* a, const btCollisionShape* b) {
    const ColliderProxy* pa = collider_of_shape(a);
    const ColliderProxy* pb = collider_of_shape(b);
    // Shapes without a proxy are let through here, whereas may_touch answers false for a null
    // collider.
    if (!pa || !pb || !g_world) return true;
    return g_world->state().may_touch(pa, pb);
}

} // namespace

// ---- state ----

PhysicsState::PhysicsState() {
    for (auto& row : layer_collides) row = 0xffffffffu;
    create_world();
}

PhysicsState::~PhysicsState() { destroy_world(); }

void PhysicsState::create_world() {
    // The world keeps raw pointers to the dispatcher, broadphase, solver and configuration, so
    // they must exist before it and outlive it.
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<WatchedBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    filter = std::make_unique<LayerFilter>(this);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // Thousands of static boxes: only moving things get their boxes refreshed each step.
    world->setForceUpdateAllAabbs(false);
    world->setGravity(to_bt(Physics::gravity));
    // These two callbacks are globals of Bullet, shared by every world in the process, not
    // settings of this one.
    gCompoundChildShapePairCallback = child_pair_filter;
    gCompoundCompoundChildShapePairCallback = child_pair_filter;
}

void PhysicsState::destroy_world() {
    // Constraints go first because they refer to the bodies removed next.
    for (auto& j : joints)
        if (j && j->constraint) world->removeConstraint(j->constraint.get());
    for (auto& b : bodies)
        if (b && b->rb && b->in_world) world->removeRigidBody(b->rb.get());
    for (auto& c : colliders)
        if (c && c->solo) world->removeCollisionObject(c->solo.get());
    // Takes out whatever is left. Removal moves the last object into the freed slot, so counting
    // down visits each one once; a null world starts at -1 and skips the loop.
    for (int i = world ? world->getNumCollisionObjects() - 1 : -1; i >= 0; --i)
        world->removeCollisionObject(world->getCollisionObjectArray()[i]);
    joints.clear();
    bodies.clear();
    colliders.clear();
    pairs.clear();
    // With the lists emptied, the world goes before the parts it points to, in reverse order of
    // creation.
    world.reset();
    filter.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    config.reset();
}

// Joins the rows of every layer in the mask: layers 0b101 gives layer_collides[0] |
// layer_collides[2].
uint32_t PhysicsState::collides_of(uint32_t layers) const {
    uint32_t out = 0;
    for (int i = 0; i < 32; ++i)
        if (layers & (1u << i)) out |= layer_collides[i];
    return out;
}

bool PhysicsState::may_touch(const ColliderProxy* a, const ColliderProxy* b) const {
    if (!a || !b || a == b) return false;
    if (a->owner && a->owner == b->owner) return false;
    if (!layers_collide(a->layer, b->layer)) return false;
    if (!ignored.empty()) {
        // The pair is looked up with the smaller id first, so ids 9 and 4 in either order search
        // for {4, 9}. Code that fills the set must store pairs the same way.
        uint64_t x = handle_id(a->collider), y = handle_id(b->collider);
        if (ignored.count({std::min(x, y), std::max(x, y)})) return false;
    }
    return true;
}

// The user index says which proxy type the user pointer holds, so the two must be set together. An
// object with neither index gives null, and LayerFilter then refuses its pairs.
const FilterInfo* filter_of(const btCollisionObject* obj) {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kSoloObject) return &static_cast<const ColliderProxy*>(obj->getUserPointer())->filter;
    if (obj->getUserIndex() == kBodyObject) return &static_cast<const BodyProxy*>(obj->getUserPointer())->filter;
    return nullptr;
}

ColliderProxy* collider_of_shape(const btCollisionShape* shape) {
    return shape ? static_cast<ColliderProxy*>(shape->getUserPointer()) : nullptr;
}

ColliderProxy* collider_of(const btCollisionObject* obj, int child_index) {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kSoloObject) return static_cast<ColliderProxy*>(obj->getUserPointer());
    if (obj->getUserIndex() != kBodyObject) return nullptr;
    auto* bp = static_cast<const BodyProxy*>(obj->getUserPointer());
    const btCompoundShape* cs = bp->compound.get();
    // A child index only has meaning for the compound the object currently uses, so any other
    // shape gives null, as does an index out of range.
    if (!cs || obj->getCollisionShape() != cs) return nullptr;
    if (child_index < 0 || child_index >= cs->getNumChildShapes()) return nullptr;
    return collider_of_shape(cs->getChildShape(child_index));
}

// ---- the service ----

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<PhysicsState>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::get() {
    // Never freed: components may unregister while the program's statics are torn down.
    static PhysicsWorld* instance = [] {
        auto* w = new PhysicsWorld();
        g_world = w;
        World::get().add_hook(FramePhase::PhysicsStep, [w] { w->step(); });
        World::get().add_reset_hook([w] { w->clear(); });
        return w;
    }();
    return *instance;
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return *state_->world; }

int PhysicsWorld::object_count() const { return state_->world->getNumCollisionObjects(); }
int PhysicsWorld::pair_count() const { return int(state_->pairs.size()); }

int PhysicsWorld::add_pre_step(std::function<void()> fn) {
    int id = state_->next_pre_step++;
    state_->pre_steps.push_back({id, std::move(fn)});
    return id;
}

void PhysicsWorld::remove_pre_step(int id) {
    auto& v = state_->pre_steps;
    v.erase(std::remove_if(v.begin(), v.end(), [id](const auto& p) { return p.id == id; }), v.end());
}

// The state object itself survives, and with it the pre-step hooks and their ids; only the Bullet
// objects and proxy lists are replaced. Raising the version tells holders of cached bodies that
// they are stale.
void PhysicsWorld::clear() {
    state_->destroy_world();
    state_->create_world();
    state_->pending = true;
    ++bodies_version_;
    Physics::ResetSettings();
}

void PhysicsWorld::filters_changed() {
    state_->refilter = true;
    state_->pending = true;
}

void PhysicsWorld::filters_changed(Collider* a, Collider* b) {
    for (Collider* c : {a, b}) {
        ColliderProxy* p = c ? c->proxy_ : nullptr;
        if (!p) continue;
        // A collider that belongs to a body is filtered through that body's object, so the body is
        // queued instead. Null or unregistered colliders are skipped.
        if (p->body) state_->refilter_bodies.push_back(p->body);
        else if (p->solo) state_->refilter_solos.push_back(p);
    }
    state_->pending = true;
}

namespace {

// Counts processor time of the calling thread only, so waiting and work on other threads are left
// out. Only differences between two readings mean anything.
double thread_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

} // namespace

void PhysicsWorld::step() {
    PhysicsState& st = *state_;
    const float dt = Time::fixedDeltaTime;
    const double start = thread_seconds();
    sync();
    const double synced = thread_seconds();
    times_.sync += synced - start;

    // Iterates over a copy because a hook may add or remove hooks. One removed by an earlier hook
    // is skipped by the id check, and one added now first runs in the next step.
    auto hooks = st.pre_steps;
    for (auto& h : hooks) {
        bool live = std::any_of(st.pre_steps.begin(), st.pre_steps.end(), [&](const auto& p) { return p.id == h.id; });
        if (live) h.fn();
    }
    // Hooks may have registered or changed things, which must reach Bullet before it simulates.
    // This second sync is counted as hook time.
    if (st.pending) sync();
    const double hooked = thread_seconds();
    times_.pre_steps += hooked - synced;

    // Bullet hands the world's gravity to every awake body it holds, kinematic ones too: only when it changes.
    if (to_bt(Physics::gravity) != st.world->getGravity()) st.world->setGravity(to_bt(Physics::gravity));
    for (auto& bp : st.bodies) {
        if (!bp || !bp->rb || !bp->in_world) continue;
        // Parked bodies touch nothing: no gravity to set and no contact to take a velocity before the step for.
        if (bp->parked && !bp->move_position && !bp->move_rotation) continue;
        btRigidBody& rb = *bp->rb;
        Rigidbody& r = *bp->body;
        // Must follow the world's setGravity, which overwrites the gravity of the bodies it
        // reaches.
        if (!bp->kinematic) rb.setGravity(r.useGravity ? to_bt(Physics::gravity) : btVector3(0, 0, 0));
        bp->pre_velocity = rb.getLinearVelocity();
        if (bp->move_position || bp->move_rotation) {
            btTransform t = rb.getWorldTransform();
            Quaternion rot = bp->move_rotation ? bp->target_rotation : from_bt(t.getRotation());
            // Bullet's origin is the centre of mass, so the offset is taken off to get the
            // transform's position. A turn alone therefore pivots about the transform: with com
            // (0,1,0) and centre (0,5,0), the position is (0,4,0), and a half turn about z puts
            // the centre at (0,3,0).
            Vector3 pos = bp->move_position ? bp->target_position : from_bt(t.getOrigin()) - from_bt(t.getRotation()) * bp->com;
            btTransform target = to_bt(pos + rot * bp->com, rot);
            rb.setWorldTransform(target);
            // A kinematic body keeps its old interpolation pose, since Bullet derives its velocity
            // from the difference between the two.
            if (!bp->kinematic) rb.setInterpolationWorldTransform(target);
            rb.activate(true);
        }
    }

    const double simulating = thread_seconds();
    // Zero substeps makes Bullet advance by exactly dt once, without accumulating time.
    st.world->stepSimulation(dt, 0, dt);
    times_.bullet += thread_seconds() - simulating;

    for (auto& bp : st.bodies) {
        if (!bp || !bp->rb || !bp->in_world) continue;
        btRigidBody& rb = *bp->rb;
        Rigidbody& r = *bp->body;
        // Read before the flags are cleared, since a requested move lasts one step. Kinematic
        // bodies are written back only when so moved, dynamic ones only while awake.
        bool moved_by_code = bp->move_position || bp->move_rotation;
        bp->move_position = bp->move_rotation = false;
        if (bp->kinematic ? !moved_by_code : !rb.isActive()) continue;
        if (!bp->kinematic) {
            btVector3 w = without_frozen_turn(rb.getAngularVelocity(), rb, bp->constraints);
            float maxw = std::max(0.0f, r.maxAngularVelocity);
            // Scales the speed down and keeps the axis: a limit of 7 turns a speed of 14 by 0.5. A
            // negative limit counts as 0, and a still body never reaches the division.
            if (w.length() > maxw) w *= maxw / w.length();
            rb.setAngularVelocity(w);
        }
        const btTransform& t = rb.getWorldTransform();
        Quaternion rot = from_bt(t.getRotation());
        Transform* tr = r.transform();
        tr->set_position(from_bt(t.getOrigin()) - rot * bp->com);
        tr->set_rotation(rot);
        // Read after both setters, so that it stands for the pose just written.
        bp->written_chain = pose_version(tr);
    }

    for (auto& jp : st.joints) {
        // Bullet disables a constraint whose breaking impulse is exceeded, so disabled is taken to
        // mean broken. Once reset, the null constraint keeps later steps from breaking it again.
        if (!jp || !jp->constraint || jp->constraint->isEnabled()) continue;
        st.world->removeConstraint(jp->constraint.get());
        jp->constraint.reset();
        PhysicsAccess::set_broken(*jp->joint);
        Destroy(jp->joint);
    }

    dispatch_contacts(st);
    times_.total += thread_seconds() - start;
}

// ---- registration ----

void PhysicsWorld::add(Collider* c) {
    if (c->proxy_) return;
    auto p = std::make_unique<ColliderProxy>();
    p->collider = c;
    p->transform = c->transform();
    p->object = c->gameObject();
    // Colliders and bodies draw from one counter, so serials also order them against each other.
    p->serial = state_->next_serial++;
    // The slot this proxy is about to take, so it must be read before the push_back.
    p->index = state_->colliders.size();
    c->proxy_ = p.get();
    state_->colliders.push_back(std::move(p));
    state_->pending = true;
}

void PhysicsWorld::add(Rigidbody* b) {
    if (b->proxy_) return;
    auto p = std::make_unique<BodyProxy>();
    p->body = b;
    p->transform = b->transform();
    p->serial = state_->next_serial++;
    b->proxy_ = p.get();
    state_->bodies.push_back(std::move(p));
    ++bodies_version_;
    // The colliders on its object and below may now belong to it: they look for their body again. Others cannot,
    // so they are left alone.
    for (Collider* c : b->gameObject()->GetComponentsInChildren<Collider>(true))
        if (c->proxy_) c->proxy_->seek_owner = true;
    state_->pending = true;
}

void PhysicsWorld::add(HingeJoint* j) {
    if (j->proxy_) return;
    auto p = std::make_unique<JointProxy>();
    p->joint = j;
    j->proxy_ = p.get();
    state_->joints.push_back(std::move(p));
    state_->pending = true;
}

void PhysicsWorld::remove(HingeJoint* j) {
    JointProxy* jp = j->proxy_;
    if (!jp) return;
    // Bullet must let go of the constraint before the erase below frees the proxy that owns it.
    if (jp->constraint) state_->world->removeConstraint(jp->constraint.get());
    j->proxy_ = nullptr;
    auto& v = state_->joints;
    v.erase(std::remove_if(v.begin(), v.end(), [jp](auto& u) { return u.get() == jp; }), v.end());
}

} // namespace engine
