#pragma once
// The physics world's private records: Bullet's objects and what ties each of them to a component.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/RayBundle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WatchedBroadphase.h"

namespace engine {

class Transform;
class WheelCollider;
struct BodyProxy;

// The numbers a collider's shape is built from, to notice changes cheaply.
using ShapeKey = std::array<float, 13>;
// Bit for bit, in one pass over the bytes (every collider is checked every step): a key holding a NaN still matches
// itself, so a broken shape is not built again every step.
inline bool same_key(const ShapeKey& a, const ShapeKey& b) { return std::memcmp(a.data(), b.data(), sizeof a) == 0; }

// Which layers a Bullet object holds and whether it may meet static things; read by the broadphase filter.
struct FilterInfo {
    uint32_t layers = 0;     // layers of its colliders
    uint32_t collides = 0;   // layers those collide with
    bool moving = false;     // a body, a trigger riding one, or a collider moved by code
    bool dynamic = false;    // a body that is not kinematic
    bool trigger = false;
    bool enabled = true;     // false while the body does not detect collisions
    const BodyProxy* body = nullptr;   // the body it belongs to (pairs within one body never form)
};

enum : int { kSoloObject = 1, kBodyObject = 2 };

struct ColliderProxy {
    // What every step's sync reads comes first, on as few cache lines as will hold it.
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    GameObject* object = nullptr;
    Rigidbody* owner = nullptr;               // attached body as last synced
    BodyProxy* body = nullptr;                // body whose compound holds our shape
    std::unique_ptr<btCollisionObject> solo;  // our own object: static colliders and triggers
    std::unique_ptr<btCollisionShape> shape;
    uint64_t chain = 0;             // pose and hierarchy hash last seen
    uint64_t below = 0;             // the transforms between it and its body, as last seen (chain_below)
    ShapeKey shape_key{};           // the shape last built
    Vector3 scale{1, 1, 1};         // lossy scale last built
    int layer = 0;
    bool trigger = false;
    bool dirty = true;              // needs building
    bool seek_owner = true;         // a body came on its object or above: look for its body again

    uint64_t serial = 0;                      // registration order: sorts pairs and query results
    size_t index = 0;                         // slot in PhysicsState::colliders
    FilterInfo filter;                        // for `solo`
    std::unique_ptr<btStridingMeshInterface> mesh;
    std::vector<btVector3> mesh_vertices;
    std::vector<int> mesh_indices;
    btTransform local = btTransform::getIdentity();   // in the body's frame (compound children)
};

// The shape of a kinematic body without colliders. Such a body touches nothing and no query can hit it, so its box
// is parked at a spot of its own far below the world, where the broadphase neither moves it each step (while its
// bones follow an animation) nor tests it against anything. Bullet still steps the body: it keeps the velocity it
// takes into a ragdoll.
class ParkedShape : public btEmptyShape {
public:
    void park(uint64_t serial) {
        // A grid a metre apart, so that the parked boxes do not all pile up in one spot of the tree.
        constexpr uint64_t kRow = 1024;
        spot_ = btVector3(btScalar(serial % kRow), kDepth, btScalar(serial / kRow % kRow));
    }
    void getAabb(const btTransform&, btVector3& lo, btVector3& hi) const override {
        const btVector3 half(kHalf, kHalf, kHalf);
        lo = spot_ - half;
        hi = spot_ + half;
    }
    const btVector3& spot() const { return spot_; }

    static constexpr btScalar kDepth = -20000;
    static constexpr btScalar kHalf = 0.01f;

private:
    btVector3 spot_{0, kDepth, 0};
};

struct JointProxy {
    HingeJoint* joint = nullptr;
    std::unique_ptr<btHingeConstraint> constraint;
    BodyProxy* a = nullptr;
    BodyProxy* b = nullptr;
    bool limited = false;
    float lo = 0, hi = 0;   // limits applied, degrees
};

struct BodyProxy {
    Rigidbody* body = nullptr;
    Transform* transform = nullptr;   // the body's own, for the step's visits
    uint64_t serial = 0;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderProxy*> children;
    FilterInfo filter;
    bool parked = false;        // kinematic without colliders: shaped by `parked_shape`, its box never moves
    bool dirty = true;          // compound or mass properties need rebuilding
    bool in_world = false;
    uint64_t written_chain = 0; // transform hash after our last write-back

    // Settings last applied.
    float mass = -1;
    float drag = -1, angularDrag = -1;
    bool kinematic = false;
    bool detect = true;
    Vector3 com{};
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    bool move_position = false, move_rotation = false;
    Vector3 target_position{};
    Quaternion target_rotation{};
    btVector3 pre_velocity{0, 0, 0};   // before this step, for impacts
    FixedLeaves wheel_ground;          // the resting things near its wheels' rays
    // The wheels that last looked at the ground while the body slept, and the box around their rays: while it
    // sleeps on and nothing they depend on changes, the look stands.
    std::vector<WheelCollider*> resting_wheels;
    btVector3 resting_lo{0, 0, 0}, resting_hi{0, 0, 0};
    // Where its wheels sat on it, its mass, and the weight each wheel carried then.
    std::vector<std::array<float, 2>> wheel_spots;
    float wheel_mass = 0;
    std::vector<float> wheel_shares;
    ParkedShape parked_shape;
};

// A touching pair of colliders, keyed by their serials (lower first).
using PairKey = std::pair<uint64_t, uint64_t>;
struct TouchingPair {
    Ref<Collider> a, b;
    bool trigger = false;
};

struct PhysicsState {
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<WatchedBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;
    btEmptyShape empty_shape;

    // Registered components, in registration order (null entries are compacted at sync).
    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    std::vector<std::unique_ptr<JointProxy>> joints;
    uint64_t next_serial = 1;
    bool pending = true;          // something registered since the last sync
    bool refilter = false;        // the layer matrix changed
    bool holes = false;           // null slots in `colliders` to compact
    std::vector<BodyProxy*> refilter_bodies;
    std::vector<ColliderProxy*> refilter_solos;

    std::map<PairKey, TouchingPair> pairs;   // touching after the last dispatch

    // Settings.
    uint32_t layer_collides[32];
    std::set<std::pair<uint64_t, uint64_t>> ignored;   // handle ids of collider pairs

    struct PreStep { int id; std::function<void()> fn; };
    std::vector<PreStep> pre_steps;
    int next_pre_step = 1;

    PhysicsState();
    ~PhysicsState();
    void create_world();
    void destroy_world();

    // Both colliders may touch: not the same body, layers collide, the pair is not ignored.
    bool may_touch(const ColliderProxy* a, const ColliderProxy* b) const;
    bool layers_collide(int a, int b) const { return (layer_collides[a & 31] >> (b & 31)) & 1u; }
    uint32_t collides_of(uint32_t layers) const;
};

// Keys of a component for the ignored-pair set: its handle slot and generation.
inline uint64_t handle_id(const Handled* h) { return (uint64_t(h->handle_index()) << 32) | h->handle_generation(); }

// Changes whenever `t`'s world pose may have: its own pose, an ancestor's or its place in the hierarchy.
inline uint64_t pose_version(const Transform* t) { return t ? t->worldVersion() : 0; }
// The collider record a Bullet object and child index belong to, or null.
ColliderProxy* collider_of(const btCollisionObject* obj, int child_index);
ColliderProxy* collider_of_shape(const btCollisionShape* shape);
const FilterInfo* filter_of(const btCollisionObject* obj);

// Angular velocity with the turn about the body's frozen own axes taken out.
btVector3 without_frozen_turn(btVector3 w, const btRigidBody& rb, RigidbodyConstraints c);

// Builds Bullet's shape for a collider; `scale` is its object's lossy scale. Fills the proxy's mesh storage.
std::unique_ptr<btCollisionShape> build_shape(ColliderProxy& p, const ColliderShape& s, Vector3 scale, bool convex);
ShapeKey shape_key(const ColliderShape& s, bool convex);

// Delivers this step's contacts: triggers, then collisions; enter or stay, then exit.
void dispatch_contacts(PhysicsState& st);
// Takes the pairs a collider is in out of the touching set, for exits delivered once it is gone.
std::vector<TouchingPair> take_pairs_of(PhysicsState& st, Collider* c);
void deliver_exits(const std::vector<TouchingPair>& pairs, const Collider* leaving);

} // namespace engine

namespace engine {

// The physics layer's way into its components' private records.
struct PhysicsAccess {
    static ColliderProxy*& proxy(Collider& c) { return c.proxy_; }
    static BodyProxy*& proxy(Rigidbody& b) { return b.proxy_; }
    static JointProxy*& proxy(HingeJoint& j) { return j.proxy_; }
    static Vector3& pending_velocity(Rigidbody& b) { return b.pending_velocity_; }
    static Vector3& pending_angular(Rigidbody& b) { return b.pending_angular_; }
    static void set_broken(HingeJoint& j) { j.broken_ = true; }
};

} // namespace engine
