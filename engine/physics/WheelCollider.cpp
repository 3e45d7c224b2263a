#include "engine/physics/WheelCollider.h"
#include "engine/physics/ExactRay.h"
#include "engine/physics/RayBundle.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void WheelFrictionCurve::reflect(Reflect& r) {
    r.field("extremumSlip", extremumSlip);
    r.field("extremumValue", extremumValue);
    r.field("asymptoteSlip", asymptoteSlip);
    r.field("asymptoteValue", asymptoteValue);
    r.field("stiffness", stiffness);
}

void JointSpring::reflect(Reflect& r) {
    r.field("spring", spring);
    r.field("damper", damper);
    r.field("targetPosition", targetPosition);
}

namespace {

// Slips are measured against at least this ground speed (m/s), so a car at rest reads calm tyres.
constexpr float kSlipSpeedFloor = 0.1f;
// Passes over the wheels of one body: each wheel's push changes what the others feel.
constexpr int kSolverPasses = 6;
// A pass that moves no tyre's impulses by more than this share of their bounds ends the solve early: what the
// passes left would add is far below anything the car can feel.
constexpr float kSettledShare = 1e-5f;
// A pass that changes the body's speed (m/s) and turn (rad/s) by no more than this leaves it as it will stay.
constexpr float kSettledSpeed = 1e-5f;
// The resting things near a body's wheels are gathered this far around their rays: a car at speed crosses it in a
// few steps, and a wider one holds more leaves to test each step.
constexpr float kGroundMargin = 1.0f;
// Wheels that shifted on their body by less than this (m) keep the weight they carried: far below what changes any
// wheel's share noticeably, and above the rounding of a moving car's pose.
constexpr float kShareShift = 1e-3f;
// A sleeping car wakes when a wheel's travel changes by more than this.
constexpr float kWakeTravel = 1e-3f;
// A moving thing this close to a sleeping car's rays may be met by one of them through rounding.
constexpr float kLookReach = 0.01f;
// A wheel pressed past the end of its travel is lifted back out by this share of the overlap each step.
constexpr float kBottomLift = 0.2f;

float toward_zero(float w, float by) { return w > 0 ? std::max(0.0f, w - by) : std::min(0.0f, w + by); }

// A tyre rolling straight still holds a little sideways: the slide it may stop is never less than the grip at
// this share of its extremum slip. With none, a car driven straight has no grip until it already slides, and a
// small disturbance grows into a yaw and a roll.
constexpr float kSideHoldShare = 0.03f;

float side_grip(const WheelFrictionCurve& f, float slip) {
    return f.Evaluate(std::max(std::abs(slip), kSideHoldShare * f.extremumSlip));
}

// The most a tyre grips, at its extremum slip.
float peak_grip(const WheelFrictionCurve& f) { return f.Evaluate(f.extremumSlip); }

// The minimum of ½xᵀAx + gᵀx over lo <= x <= hi, for a symmetric positive definite 2×2 A: the one point
// where each free gradient is zero and each held bound's gradient points out of the box.
std::array<float, 2> box_minimum(const float (&A)[2][2], const float (&g)[2], const float (&lo)[2],
                                 const float (&hi)[2]) {
    // A variable held to one value leaves the other alone to minimise: most tyres have no brake on.
    if (lo[1] == hi[1]) return {std::clamp(-(g[0] + A[0][1] * lo[1]) / A[0][0], lo[0], hi[0]), lo[1]};
    if (lo[0] == hi[0]) return {lo[0], std::clamp(-(g[1] + A[1][0] * lo[0]) / A[1][1], lo[1], hi[1])};
    const float gtol = 1e-4f * (std::abs(g[0]) + std::abs(g[1])) + 1e-7f;
    for (int m0 = 0; m0 < 3; ++m0)
        for (int m1 = 0; m1 < 3; ++m1) {
            const int mode[2] = {m0, m1};   // 0 free, 1 at lo, 2 at hi
            float x[2] = {0, 0};
            for (int i = 0; i < 2; ++i) x[i] = mode[i] == 1 ? lo[i] : hi[i];
            if (m0 == 0 && m1 == 0) {
                float det = A[0][0] * A[1][1] - A[0][1] * A[1][0];
                x[0] = (-g[0] * A[1][1] + g[1] * A[0][1]) / det;
                x[1] = (-g[1] * A[0][0] + g[0] * A[1][0]) / det;
            } else if (m0 == 0) {
                x[0] = -(g[0] + A[0][1] * x[1]) / A[0][0];
            } else if (m1 == 0) {
                x[1] = -(g[1] + A[1][0] * x[0]) / A[1][1];
            }
            bool ok = true;
            for (int i = 0; i < 2 && ok; ++i) {
                float grad = A[i][0] * x[0] + A[i][1] * x[1] + g[i];
                float xtol = 1e-5f * (std::abs(lo[i]) + std::abs(hi[i])) + 1e-9f;
                if (mode[i] == 0) ok = x[i] >= lo[i] - xtol && x[i] <= hi[i] + xtol;
                else if (mode[i] == 1) ok = grad >= -gtol;
                else ok = grad <= gtol;
            }
            if (ok) return {std::clamp(x[0], lo[0], hi[0]), std::clamp(x[1], lo[1], hi[1])};
        }
    // Rounding left no exact case: projected Gauss-Seidel gets there.
    float x[2] = {0, 0};
    for (int it = 0; it < 64; ++it)
        for (int i = 0; i < 2; ++i)
            x[i] = std::clamp(x[i] - (A[i][0] * x[0] + A[i][1] * x[1] + g[i]) / A[i][i], lo[i], hi[i]);
    return {x[0], x[1]};
}

// Shares `total` among wheels at `at` (the body's own x and z, about its centre of mass) so that their
// weights balance about that centre, as evenly as that allows.
void share_mass(float total, const std::vector<std::array<float, 2>>& at, std::vector<float>& out) {
    const size_t n = at.size();
    out.assign(n, 0.0f);
    if (n == 0) return;
    const double mean = double(total) / double(n);
    // Least change from the even share under the balance conditions: m_i = mean + l0 + l1 x_i + l2 z_i.
    double A[3][3] = {{double(n), 0, 0}, {0, 0, 0}, {0, 0, 0}};
    for (const auto& p : at) {
        double v[3] = {1, p[0], p[1]};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (i || j) A[i][j] += v[i] * v[j];
    }
    double b[3] = {0, -mean * A[0][1], -mean * A[0][2]};
    // Wheels in a line leave a direction free: a touch of regularisation keeps the system solvable.
    const double eps = 1e-6 * (A[0][0] + A[1][1] + A[2][2]);
    for (int i = 0; i < 3; ++i) A[i][i] += eps;
    for (int c = 0; c < 3; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 3; ++r)
            if (std::abs(A[r][c]) > std::abs(A[pivot][c])) pivot = r;
        std::swap(A[c], A[pivot]);
        std::swap(b[c], b[pivot]);
        for (int r = c + 1; r < 3; ++r) {
            double f = A[r][c] / A[c][c];
            for (int k = c; k < 3; ++k) A[r][k] -= f * A[c][k];
            b[r] -= f * b[c];
        }
    }
    double l[3];
    for (int c = 2; c >= 0; --c) {
        double s = b[c];
        for (int k = c + 1; k < 3; ++k) s -= A[c][k] * l[k];
        l[c] = s / A[c][c];
    }
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        double m = std::max(0.0, mean + l[0] + l[1] * at[i][0] + l[2] * at[i][1]);
        out[i] = float(m);
        sum += m;
    }
    if (sum <= 0 || !std::isfinite(sum)) out.assign(n, float(mean));
    else
        for (float& m : out) m = float(m * total / sum);
}

struct GroundHit {
    ColliderProxy* collider = nullptr;
    float fraction = 1;   // along the ray, 0 to 1
    btVector3 normal{0, 1, 0};
};

// The nearest solid under a wheel, skipping triggers, the wheel's own body and layers its layer ignores.
// Boxes and spheres are met exactly: Bullet's convex ray tests land centimetres off their faces, or miss
// very large boxes altogether, and a spring reads every millimetre.
struct GroundQuery {
    uint32_t mask = 0;
    const btCollisionObject* own = nullptr;
    const Rigidbody* body = nullptr;
    btVector3 from, to;

    // The nearest usable leaf among the broadphase's candidates along the ray, in their order.
    void run(const std::vector<const btCollisionObject*>& candidates, GroundHit& best) const {
        for (const btCollisionObject* o : candidates) {
            if (o == own) continue;
            const FilterInfo* f = filter_of(o);
            if (!f || !f->enabled || f->trigger || !(f->layers & mask)) continue;
            const btCollisionShape* shape = o->getCollisionShape();
            if (const auto* compound = shape && shape->isCompound() ? static_cast<const btCompoundShape*>(shape) : nullptr) {
                for (int i = 0; i < compound->getNumChildShapes(); ++i)
                    leaf(o, compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i), best);
            } else if (shape) {
                leaf(o, shape, o->getWorldTransform(), best);
            }
        }
    }

private:
    bool usable(const ColliderProxy* p) const {
        return p && !p->trigger && p->collider && PhysicsAccess::proxy(*p->collider) == p &&
               ((mask >> p->layer) & 1u) && !(body && p->owner == body);
    }

    void leaf(const btCollisionObject* o, const btCollisionShape* shape, const btTransform& at, GroundHit& best) const {
        ColliderProxy* p = collider_of_shape(shape);
        if (!p) p = collider_of(o, -1);
        if (!usable(p)) return;
        const btVector3 d = to - from;
        float t = 1;
        btVector3 n;
        bool hit = false;
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            hit = enter_box(*static_cast<const btBoxShape*>(shape), at, from, d, t, n);
        } else if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            hit = enter_sphere(*static_cast<const btSphereShape*>(shape), at, from, d, t, n);
        } else {
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to),
                                            const_cast<btCollisionObject*>(o), shape, at, cb);
            // A ray that starts inside something cannot tell where its surface is.
            hit = cb.hasHit() && cb.m_closestHitFraction > 0;
            t = cb.m_closestHitFraction;
            n = cb.m_hitNormalWorld;
        }
        if (!hit || t >= best.fraction) return;
        best.collider = p;
        best.fraction = t;
        best.normal = n;
    }
};

btVector3 point_velocity(const btRigidBody* b, const btVector3& p) {
    return b ? b->getVelocityInLocalPoint(p - b->getCenterOfMassPosition()) : btVector3(0, 0, 0);
}

float inverse_mass(const btRigidBody* b, const btVector3& p, const btVector3& dir) {
    return b ? b->computeImpulseDenominator(p, dir) : 0.0f;
}

} // namespace

// One physics step of every enabled wheel, body by body.
struct WheelStep {
    // One wheel's reading of the ground and its share of the solve.
    struct Contact {
        // Each field starts as given below; the ground's vectors are set before any reading, and are not cleared
        // for every wheel every step.
        Contact() {}
        WheelCollider* wheel = nullptr;
        Vector3 top, up, forward;    // the suspension's top and axis; the steered rolling direction
        float extension = 0;
        float sunk = 0;      // how far the wheel is pressed past the end of its travel
        float stopped = 0;   // impulse of the end of travel this step
        float sprung = 0;
        bool grounded = false;
        ColliderProxy* ground = nullptr;
        btRigidBody* ground_body = nullptr;   // the ground's body, if it moves
        bool ground_dynamic = false;
        btVector3 point, normal, at, along, side;   // contact, ground normal, where forces act, tyre axes
        float load = 0;
        float radius = 0, inertia = 0, omega = 0;
        float long_limit = 0, side_limit = 0, brake_limit = 0;   // impulse bounds this step
        float fall_along = 0, fall_side = 0;                      // speed gravity adds along the tyre axes this step
        float kf = 0, ks = 0;                                     // inverse masses along the tyre axes
        float lever = 0, push_mass = 0, spin_mass = 0;            // the grip solve's fixed terms this step
        float per_push = 0, per_slide = 0;                        // 1 / push_mass, 1 / ks: a division less a pass
        // How the body's turn moves the contact along each tyre axis, and the body's change of motion, moving and
        // turning, for a unit impulse along it.
        btVector3 turn_along, turn_side, move_along, move_side, spin_along, spin_side;
        float pushed = 0, braked = 0, slid = 0;                   // impulses so far
        float forward_slip = 0, sideways_slip = 0;
    };

    // Scratch kept between steps.
    // A wheel, its body's index in `bodies`, and its object and transform (fixed for its life).
    struct Entry {
        size_t body;
        WheelCollider* wheel;
        const Transform* transform;
        const GameObject* object;
    };
    std::vector<Entry> order;
    // Each body's stretch of `order`, and the addresses its records had when grouped: never read, only asked for
    // ahead (asking for memory since freed is harmless).
    struct Run {
        size_t from, to;
        uintptr_t body_proxy;   // the body's pointer to its proxy
        uintptr_t proxy, rb, transform;
    };
    std::vector<Run> runs;
    std::vector<Rigidbody*> bodies;
    std::vector<Contact> contacts;
    std::vector<std::array<float, 2>> spots;
    // A wheel's ray and what its landing needs.
    static constexpr size_t kNoRay = size_t(-1);
    struct Aim {
        Vector3 right;   // the wheel's axle
        float length = 0;
        GroundQuery query;
        size_t ray = kNoRay;
    };
    std::vector<Aim> aims;
    RayBundle rays;
    MovingLeaves moving;
    unsigned long long grouped_structure_ = 0;   // the world's structure version `order` was made at
    uint64_t grouped_revision_ = 0;

    // The wheels, their objects and transforms are cold by the time the step comes round, and each is reached
    // through the one before: they are asked for ahead of their turn.
    static constexpr size_t kAhead = 8;
    static constexpr size_t kBodiesAhead = 3;
    static void prefetch_lines(uintptr_t p, size_t bytes) {
        if (!p) return;
        for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(reinterpret_cast<const void*>(p + at));
    }
    static void prefetch_lines(const void* p, size_t bytes) { prefetch_lines(reinterpret_cast<uintptr_t>(p), bytes); }

    // `revision` moves whenever a wheel joins or leaves `wheels`.
    void run(const std::vector<WheelCollider*>& wheels, uint64_t revision) {
        PhysicsState& st = PhysicsWorld::get().state();
        // The wheels' bodies, and so their order, stand while the world's structure and the list of wheels do.
        const unsigned long long structure = World::get().structure_version();
        if (structure != grouped_structure_ || revision != grouped_revision_) {
            group(wheels);
            grouped_structure_ = structure;
            grouped_revision_ = revision;
        }
        size_t fetched = 0;
        for (size_t g = 0; g < runs.size(); ++g) {
            if (g + kBodiesAhead < runs.size()) {
                // Only asked for ahead: the step itself reaches them through the body, as they are now.
                const Run& next = runs[g + kBodiesAhead];
                prefetch_lines(next.body_proxy, sizeof(void*));
                prefetch_lines(next.proxy, sizeof(BodyProxy));
                prefetch_lines(next.rb, sizeof(btRigidBody));
                prefetch_lines(next.transform, sizeof(Transform));
            }
            const Run& r = runs[g];
            for (; fetched < order.size() && fetched < r.to + kAhead; ++fetched) {
                const Entry& f = order[fetched];
                prefetch_lines(f.transform, sizeof(Transform));
                prefetch_lines(f.wheel, sizeof(WheelCollider));
                __builtin_prefetch(&f.object->layer);
            }
            solve(st, bodies[order[r.from].body], r.from, r.to);
        }
    }

    // The wheels in runs by body, each run in the wheels' order.
    void group(const std::vector<WheelCollider*>& wheels) {
        order.clear();
        bodies.clear();
        for (size_t n = 0; n < wheels.size(); ++n) {
            if (n + kAhead < wheels.size()) prefetch_lines(wheels[n + kAhead], sizeof(WheelCollider));
            if (n + kAhead / 2 < wheels.size()) __builtin_prefetch(wheels[n + kAhead / 2]->gameObject());
            WheelCollider* w = wheels[n];
            Rigidbody* b = w->attachedRigidbody();
            // A vehicle's wheels mostly come alive one after another: try the last body first.
            size_t i = !bodies.empty() && bodies.back() == b
                           ? bodies.size() - 1
                           : size_t(std::find(bodies.begin(), bodies.end(), b) - bodies.begin());
            if (i == bodies.size()) bodies.push_back(b);
            order.push_back({i, w, w->transform(), w->gameObject()});
        }
        auto by_body = [](const Entry& a, const Entry& b) { return a.body < b.body; };
        if (!std::is_sorted(order.begin(), order.end(), by_body)) std::stable_sort(order.begin(), order.end(), by_body);
        runs.clear();
        for (size_t s = 0; s < order.size();) {
            size_t e = s;
            while (e < order.size() && order[e].body == order[s].body) ++e;
            Rigidbody* b = bodies[order[s].body];
            BodyProxy* bp = b ? PhysicsAccess::proxy(*b) : nullptr;
            auto at = [](const void* p) { return reinterpret_cast<uintptr_t>(p); };
            runs.push_back({s, e, at(b ? &PhysicsAccess::proxy(*b) : nullptr), at(bp), at(bp ? bp->rb.get() : nullptr),
                            at(b ? b->transform() : nullptr)});
            s = e;
        }
    }

    void solve(PhysicsState& st, Rigidbody* body, size_t from, size_t to) {
        const float dt = Time::fixedDeltaTime;
        BodyProxy* bp = body ? PhysicsAccess::proxy(*body) : nullptr;
        btRigidBody* rb = bp && bp->rb && bp->in_world ? bp->rb.get() : nullptr;
        const bool simulated = rb && !rb->isStaticOrKinematicObject() && rb->getInvMass() > 0;
        if (simulated && !rb->isActive() && still_resting(st, *bp, from, to)) return;
        if (bp) bp->resting_wheels.clear();

        // Every wheel's ray goes down the broadphase in one walk.
        contacts.clear();
        aims.assign(to - from, Aim{});
        rays.clear();
        const Frame frame = frame_of(body);
        for (size_t i = from; i < to; ++i)
            aim(st, contacts.emplace_back(), order[i], body, rb, frame, aims[i - from]);
        if (bp) rays.cast(*st.broadphase, bp->wheel_ground, moving, kGroundMargin);
        else if (rays.size()) rays.cast(*st.broadphase);
        for (size_t i = 0; i < contacts.size(); ++i) land(contacts[i], aims[i]);
        if (simulated && !rb->isActive()) {
            if (!stirred()) {   // parked and nothing under it changed: let it sleep
                rest(st, *bp, from, to);
                return;
            }
            rb->activate(true);
        }
        if (simulated) spread_weight(*bp, *rb);

        // Every spring reads the same moment before any of them pushes.
        if (simulated) {
            for (Contact& c : contacts)
                if (c.grounded) carry(c, rb, dt);
            for (Contact& c : contacts)
                if (c.load > 0) apply(c, rb, c.normal * (c.load * dt));
            bottom_out(rb, dt);
        }
        for (Contact& c : contacts) prepare(c, rb, simulated, dt);
        if (simulated) {
            Motion m{rb->getLinearVelocity(), rb->getAngularVelocity()};
            for (Contact& c : contacts)
                if (c.grounded) start(c, m);
            for (int pass = 0; pass < kSolverPasses; ++pass) {
                const Motion before = m;
                bool along = true, across = true;
                for (Contact& c : contacts)
                    if (c.grounded) along &= grip(c, m, across);
                // The two tyres of an axle push the car sideways almost alike, so the passes trade their shares
                // back and forth long after the car's motion has settled: that motion is what the sideways grip
                // decides.
                if (along && (across || ((m.v - before.v).length2() <= kSettledSpeed * kSettledSpeed &&
                                         (m.w - before.w).length2() <= kSettledSpeed * kSettledSpeed)))
                    break;
            }
            rb->setLinearVelocity(m.v);
            rb->setAngularVelocity(m.w);
        }
        for (Contact& c : contacts) finish(c, dt);
    }

    static WheelCollider::Look look_of(const PhysicsState& st, const Entry& e) {
        const WheelCollider& w = *e.wheel;
        return {e.transform->worldVersion(), st.layer_collides[e.object->layer & 31], w.radius, w.suspensionDistance,
                w.forceAppPointDistance, w.center};
    }
    static bool same(const WheelCollider::Look& a, const WheelCollider::Look& b) {
        return a.pose == b.pose && a.mask == b.mask && a.radius == b.radius && a.travel == b.travel &&
               a.lift == b.lift && same_components(a.center, b.center);
    }

    // A sleeping body's wheels keep the look they took as it slept.
    void rest(const PhysicsState& st, BodyProxy& bp, size_t from, size_t to) {
        if (!rays.size()) return;
        for (size_t i = from; i < to; ++i) {
            WheelCollider& w = *order[i].wheel;
            w.look_ = look_of(st, order[i]);
            bp.resting_wheels.push_back(&w);
        }
        const btVector3 reach(kLookReach, kLookReach, kLookReach);
        bp.resting_lo = rays.lo() - reach;
        bp.resting_hi = rays.hi() + reach;
    }

    // True while that look stands: the same wheels, none moved or changed, no motor stirring, and nothing in the
    // broadphase changed near their rays (a resting thing gained or lost there, or a moving one come close).
    bool still_resting(const PhysicsState& st, BodyProxy& bp, size_t from, size_t to) {
        const std::vector<WheelCollider*>& kept = bp.resting_wheels;
        if (kept.empty() || kept.size() != to - from) return false;
        for (size_t i = from; i < to; ++i) {
            const WheelCollider& w = *order[i].wheel;
            if (kept[i - from] != &w || std::abs(w.motorTorque) > std::abs(w.brakeTorque) ||
                !same(w.look_, look_of(st, order[i])))
                return false;
        }
        if (!bp.wheel_ground.current(*st.broadphase)) return false;
        moving.update(*st.broadphase);
        return !moving.within(bp.resting_lo, bp.resting_hi, bp.rb->getBroadphaseHandle());
    }

    // The wheel's rolling direction turned by its steer angle, worked out again only when the angle changes.
    static Vector3 steered_forward(WheelCollider& w) {
        const uint32_t bits = std::bit_cast<uint32_t>(w.steerAngle);
        if (!w.steer_known_ || bits != w.steer_bits_) {
            w.steer_forward_ = Quaternion::AngleAxis(w.steerAngle, Vector3::up()) * Vector3::forward();
            w.steer_bits_ = bits;
            w.steer_known_ = true;
        }
        return w.steer_forward_;
    }

    // The body's transform, its axes and its world matrix, which most wheels share: they sit straight on it.
    struct Frame {
        const Transform* at = nullptr;
        Vector3 right, up, forward;
        Matrix4x4 world;
    };
    static Frame frame_of(const Rigidbody* body) {
        if (!body) return {};
        const Transform* t = body->transform();
        const Quaternion q = t->rotation();
        const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        return {t,
                {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)},
                {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)},
                {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)},
                t->localToWorldMatrix()};
    }

    // The wheel's top in its parent's space, as TransformPoint hands it up: kept while its local pose and
    // centre stand.
    static Vector3 top_on_parent(WheelCollider& w, const Transform& t) {
        WheelCollider::Mount& m = w.mount_;
        if (!m.known || m.version != t.version() || !same_components(m.center, w.center)) {
            m = {true, t.version(), w.center,
                 t.localPosition() + t.localRotation() * Vector3::Scale(t.localScale(), w.center)};
        }
        return m.point;
    }

    // A wheel's suspension axis and its ray; no ray when the wheel has no length to reach with.
    void aim(PhysicsState& st, Contact& c, const Entry& e, Rigidbody* body, btRigidBody* rb, const Frame& frame,
             Aim& a) {
        WheelCollider& w = *e.wheel;
        c.wheel = &w;
        const Transform* t = e.transform;
        const Vector3 steer = steered_forward(w);
        const Quaternion local = t->localRotation();
        if (frame.at && t->parent() == frame.at && local.x == 0 && local.y == 0 && local.z == 0) {
            // Straight on the body: its axes are the wheel's.
            a.right = frame.right;
            c.up = frame.up;
            c.top = frame.world.MultiplyPoint3x4(top_on_parent(w, *t));
            c.forward = frame.right * steer.x + frame.up * steer.y + frame.forward * steer.z;
        } else {
            const Quaternion rot = t->rotation();
            a.right = rot * Vector3::right();
            c.up = rot * Vector3::up();
            c.top = t->TransformPoint(w.center);
            c.forward = rot * steer;
        }
        const float travel = std::max(0.0f, w.suspensionDistance);
        const float radius = std::max(0.0f, w.radius);
        c.extension = travel;

        // The ray starts a radius above the top, so a wheel pressed up into a kerb still finds it and
        // pushes the body out at full compression.
        a.length = travel + 2 * radius;
        if (a.length <= 0) return;
        a.query.mask = st.layer_collides[e.object->layer & 31];
        a.query.own = rb;
        a.query.body = body;
        a.query.from = to_bt(c.top + c.up * radius);
        a.query.to = a.query.from - to_bt(c.up) * a.length;
        a.ray = rays.add(a.query.from, a.query.to);
    }

    // The ground the wheel's ray met among its candidates, and the tyre's axes on it.
    void land(Contact& c, const Aim& a) {
        if (a.ray == kNoRay) return;
        const WheelCollider& w = *c.wheel;
        const float travel = std::max(0.0f, w.suspensionDistance);
        const float radius = std::max(0.0f, w.radius);
        GroundHit hit;
        a.query.run(rays.candidates(a.ray), hit);
        if (!hit.collider) return;

        const float reach = hit.fraction * a.length;
        c.grounded = true;
        c.ground = hit.collider;
        c.extension = std::clamp(reach - 2 * radius, 0.0f, travel);
        c.sunk = std::max(0.0f, 2 * radius - reach);
        c.point = a.query.from - to_bt(c.up) * reach;
        c.normal = hit.normal.length2() > 0 ? hit.normal.normalized() : to_bt(c.up);
        c.at = c.point + to_bt(c.up) * w.forceAppPointDistance;
        if (BodyProxy* g = hit.collider->body; g && g->rb && g->in_world) {
            c.ground_body = g->rb.get();
            c.ground_dynamic = !c.ground_body->isStaticOrKinematicObject() && c.ground_body->getInvMass() > 0;
        }
        btVector3 f = to_bt(c.forward);
        f -= c.normal * c.normal.dot(f);
        if (f.length2() < 1e-8f) f = to_bt(a.right).cross(c.normal);
        c.along = f.normalized();
        c.side = c.normal.cross(c.along);
    }

    // Sprung masses: the body's weight shared so that the wheels balance it about its centre of mass.
    // Worked out again only when the wheels have shifted on the body or its mass has changed.
    void spread_weight(BodyProxy& bp, const btRigidBody& rb) {
        const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
        const btVector3 com = rb.getCenterOfMassPosition();
        spots.clear();
        for (const Contact& c : contacts) {
            btVector3 local = basis.transpose() * (to_bt(c.top) - com);
            spots.push_back({local.x(), local.z()});
        }
        const float total = 1.0f / rb.getInvMass();
        auto near = [](const std::array<float, 2>& a, const std::array<float, 2>& b) {
            return std::abs(a[0] - b[0]) <= kShareShift && std::abs(a[1] - b[1]) <= kShareShift;
        };
        if (total != bp.wheel_mass || spots.size() != bp.wheel_spots.size() ||
            !std::equal(spots.begin(), spots.end(), bp.wheel_spots.begin(), near)) {
            share_mass(total, spots, bp.wheel_shares);
            bp.wheel_spots = spots;
            bp.wheel_mass = total;
        }
        for (size_t i = 0; i < contacts.size(); ++i) contacts[i].sprung = bp.wheel_shares[i];
    }

    // A sleeping body stays asleep unless a motor turns a wheel its brake does not hold, or the ground under a
    // wheel changed. A car held on its brakes with the throttle on (waiting at a junction) sleeps.
    bool stirred() {
        for (const Contact& c : contacts) {
            const WheelCollider& w = *c.wheel;
            if (std::abs(w.motorTorque) > std::abs(w.brakeTorque) || c.grounded != w.grounded_) return true;
            if (c.grounded && (!w.ground_ || w.ground_.get() != c.ground->collider)) return true;
            if (std::abs(c.extension - w.extension_) > kWakeTravel) return true;
        }
        return false;
    }

    static btVector3 relative_velocity(const Contact& c, const btRigidBody* rb) {
        return point_velocity(rb, c.at) - point_velocity(c.ground_body, c.at);
    }

    static void apply(Contact& c, btRigidBody* rb, const btVector3& impulse) {
        rb->applyImpulse(impulse, c.at - rb->getCenterOfMassPosition());
        if (c.ground_dynamic) {
            c.ground_body->applyImpulse(-impulse, c.at - c.ground_body->getCenterOfMassPosition());
            c.ground_body->activate(true);
        }
    }

    // The suspension: the wheel's share of weight, a spring about the rest point and a damper on the
    // closing speed, pushing along the ground's normal; never pulling.
    static void carry(Contact& c, const btRigidBody* rb, float dt) {
        const WheelCollider& w = *c.wheel;
        const JointSpring& s = w.suspensionSpring;
        const float travel = std::max(0.0f, w.suspensionDistance);
        const float compression = travel - c.extension;
        const float rest = travel * Mathf::Clamp01(s.targetPosition);
        // The travel shortens as the body nears the ground's plane; sliding along that plane changes nothing.
        const float facing = std::max(0.1f, float(to_bt(c.up).dot(c.normal)));
        const float closing = -relative_velocity(c, rb).dot(c.normal) / facing;
        // A damper stronger than the carried mass can take in one step would flip the motion over.
        float damper = std::max(0.0f, s.damper);
        if (c.sprung > 0) damper = std::min(damper, c.sprung / dt);
        float force = c.sprung * std::max(0.0f, -Vector3::Dot(Physics::gravity, c.up)) +
                      std::max(0.0f, s.spring) * (compression - rest) + damper * closing;
        c.load = std::isfinite(force) ? std::max(0.0f, force) : 0.0f;
    }

    // At full compression the wheels stop, between them, the closing motion the springs leave and the pull
    // of this step's forces, and lift a wheel pressed past the end of its travel back out: a load the springs
    // cannot carry never sinks the body onto the road.
    void bottom_out(btRigidBody* rb, float dt) {
        if (std::none_of(contacts.begin(), contacts.end(), [](const Contact& c) { return c.grounded && c.extension <= 0; }))
            return;
        const btVector3 drift = (rb->getGravity() + rb->getTotalForce() * rb->getInvMass()) * dt;
        for (int pass = 0; pass < kSolverPasses; ++pass)
            for (Contact& c : contacts) {
                if (!c.grounded || c.extension > 0) continue;
                const float k = inverse_mass(rb, c.at, c.normal) +
                                (c.ground_dynamic ? inverse_mass(c.ground_body, c.at, c.normal) : 0);
                if (k <= 0) continue;
                const float closing = -(relative_velocity(c, rb) + drift).dot(c.normal) + kBottomLift * c.sunk / dt;
                const float add = std::max(-c.stopped, closing / k);
                if (add == 0 || !std::isfinite(add)) continue;
                apply(c, rb, c.normal * add);
                c.stopped += add;
            }
        for (Contact& c : contacts) c.load += c.stopped / dt;
    }

    // Motor, damping and brake bounds on the spin; the slips and the grip they allow this step.
    static void prepare(Contact& c, const btRigidBody* rb, bool simulated, float dt) {
        const WheelCollider& w = *c.wheel;
        c.radius = std::max(w.radius, 0.01f);
        c.inertia = std::max(0.5f * w.mass * c.radius * c.radius, 1e-4f);
        c.spin_mass = 1.0f / c.inertia;
        float omega = std::isfinite(w.omega_) ? w.omega_ : 0.0f;
        omega += w.motorTorque * dt * c.spin_mass;
        omega /= 1 + std::max(0.0f, w.wheelDampingRate) * dt * c.spin_mass;
        c.brake_limit = std::abs(w.brakeTorque) * dt;
        const float braked = toward_zero(omega, c.brake_limit * c.spin_mass);
        if (!c.grounded || !simulated) {
            c.omega = braked;
            if (c.grounded) measure_slip(c, rb, braked);
            return;
        }
        c.omega = omega;
        const bool crawling = measure_slip(c, rb, braked);
        // At a crawl a tyre whose tread keeps pace with the road is not sliding: it holds up to its peak grip,
        // so a braked car stands on a slope instead of creeping down it.
        c.long_limit = (crawling ? peak_grip(w.forwardFriction) : w.forwardFriction.Evaluate(c.forward_slip)) * c.load * dt;
        c.side_limit = (crawling ? peak_grip(w.sidewaysFriction) : side_grip(w.sidewaysFriction, c.sideways_slip)) *
                       c.load * dt;
        // The tyres hold against the pull gravity is about to add this step, not only against the motion so far.
        const btVector3 fall = rb->getGravity() * dt;
        c.fall_along = fall.dot(c.along);
        c.fall_side = fall.dot(c.side);
        const btRigidBody* g = c.ground_dynamic ? c.ground_body : nullptr;
        const btVector3 r = c.at - rb->getCenterOfMassPosition();
        c.kf = respond(*rb, r, c.along, c.turn_along, c.move_along, c.spin_along) + inverse_mass(g, c.at, c.along);
        c.ks = respond(*rb, r, c.side, c.turn_side, c.move_side, c.spin_side) + inverse_mass(g, c.at, c.side);
        c.lever = c.radius * c.spin_mass;
        c.push_mass = c.kf + c.radius * c.lever;
        c.per_push = 1.0f / c.push_mass;
        c.per_slide = c.ks > 0 ? 1.0f / c.ks : 0.0f;
    }

    // The body's answer to an impulse along `axis` at `r` from its centre of mass, as btRigidBody::applyImpulse
    // gives it: how its turn moves that point along the axis, its change of motion for a unit impulse, and the
    // inverse mass it shows there.
    static float respond(const btRigidBody& rb, const btVector3& r, const btVector3& axis, btVector3& turn,
                         btVector3& move, btVector3& spin) {
        const btVector3& linear = rb.getLinearFactor();
        const btMatrix3x3& inertia = rb.getInvInertiaTensorWorld();
        turn = r.cross(axis);
        const btVector3 turned = inertia * turn;
        move = axis * linear * rb.getInvMass();
        const bool free = linear.x() == 1 && linear.y() == 1 && linear.z() == 1;
        spin = (free ? turned : inertia * r.cross(axis * linear)) * rb.getAngularFactor();
        return rb.getInvMass() + turn.dot(turned);
    }

    // The body's motion through the grip passes: every push changes it, and it is written back once at the end.
    struct Motion {
        btVector3 v, w;
    };

    // The contact's speed along `axis` over the ground, the body's part read from `m`.
    static float speed_along(const Contact& c, const Motion& m, const btVector3& axis, const btVector3& turn) {
        const float ground = c.ground_body ? point_velocity(c.ground_body, c.at).dot(axis) : 0.0f;
        return m.v.dot(axis) + m.w.dot(turn) - ground;
    }

    static void give(Contact& c, Motion& m, float impulse, const btVector3& axis, const btVector3& move,
                     const btVector3& spin) {
        m.v += move * impulse;
        m.w += spin * impulse;
        if (c.ground_dynamic) {
            c.ground_body->applyImpulse(axis * -impulse, c.at - c.ground_body->getCenterOfMassPosition());
            c.ground_body->activate(true);
        }
    }

    // True when the tyre barely moves over the road, rolling or sliding.
    static bool measure_slip(Contact& c, const btRigidBody* rb, float omega) {
        btVector3 v = relative_velocity(c, rb);
        float u = v.dot(c.along);
        float speed = std::max(std::abs(u), kSlipSpeedFloor);
        c.forward_slip = (omega * c.radius - u) / speed;
        c.sideways_slip = std::atan2(v.dot(c.side), speed);
        return std::abs(u) < kSlipSpeedFloor && std::abs(omega * c.radius - u) < kSlipSpeedFloor &&
               std::abs(v.dot(c.side)) < kSlipSpeedFloor;
    }

    // The tyre against the ground: along the rolling direction the wheel's spin, its brake and the body
    // are solved together (the push never reverses the slip, the brake never reverses the spin); across it
    // the slide is stopped as far as the sideways grip allows. True when this pass barely changed the impulses
    // along; `across` is cleared when it changed the sideways one more than that.
    static bool grip(Contact& c, Motion& m, bool& across) {
        const float a = c.lever;
        const float u = speed_along(c, m, c.along, c.turn_along) + c.fall_along - c.kf * c.pushed;
        const float A[2][2] = {{c.push_mass, -a}, {-a, c.spin_mass}};
        const float g[2] = {u - c.radius * c.omega, c.omega};
        const float lo[2] = {-c.long_limit, -c.brake_limit};
        const float hi[2] = {c.long_limit, c.brake_limit};
        // No brake on (most tyres): the push alone is free, and its minimum is the clamped stationary point.
        const std::array<float, 2> x = c.brake_limit == 0
                                           ? std::array<float, 2>{std::clamp(-g[0] * c.per_push, lo[0], hi[0]), lo[1]}
                                           : box_minimum(A, g, lo, hi);
        float push = x[0] - c.pushed;
        bool settled = std::abs(push) <= kSettledShare * c.long_limit &&
                       std::abs(x[1] - c.braked) <= kSettledShare * c.brake_limit;
        c.pushed = x[0];
        c.braked = x[1];
        if (push != 0) give(c, m, push, c.along, c.move_along, c.spin_along);

        if (c.ks <= 0) return settled;
        float v = speed_along(c, m, c.side, c.turn_side) + c.fall_side;
        float slid = std::clamp(c.slid - v * c.per_slide, -c.side_limit, c.side_limit);
        across = across && std::abs(slid - c.slid) <= kSettledShare * c.side_limit;
        if (slid != c.slid) give(c, m, slid - c.slid, c.side, c.move_side, c.spin_side);
        c.slid = slid;
        return settled;
    }

    // A tyre rolling on as it did starts from the impulses it last needed, so that the passes mostly confirm them.
    static void start(Contact& c, Motion& m) {
        const WheelCollider& w = *c.wheel;
        c.pushed = std::clamp(w.pushed_, -c.long_limit, c.long_limit);
        c.braked = std::clamp(w.braked_, -c.brake_limit, c.brake_limit);
        c.slid = c.ks > 0 ? std::clamp(w.slid_, -c.side_limit, c.side_limit) : 0.0f;
        if (c.pushed != 0) give(c, m, c.pushed, c.along, c.move_along, c.spin_along);
        if (c.slid != 0) give(c, m, c.slid, c.side, c.move_side, c.spin_side);
    }

    static void finish(Contact& c, float dt) {
        WheelCollider& w = *c.wheel;
        w.pushed_ = c.pushed;
        w.braked_ = c.braked;
        w.slid_ = c.slid;
        float omega = c.omega - c.lever * c.pushed + c.braked * c.spin_mass;
        if (!std::isfinite(omega)) omega = 0;
        w.omega_ = omega;
        float spin = std::fmod(w.spin_ + omega * dt * Mathf::Rad2Deg, 360.0f);
        w.spin_ = spin < 0 ? spin + 360.0f : spin;
        w.extension_ = c.extension;
        w.sprung_mass_ = c.sprung;
        w.grounded_ = c.grounded;
        w.ground_ = c.grounded ? c.ground->collider : nullptr;
        WheelHit h;
        if (c.grounded) {
            h.point = from_bt(c.point);
            h.normal = from_bt(c.normal);
            h.forwardDir = from_bt(c.along);
            h.sidewaysDir = from_bt(c.side);
            h.force = c.load;
            h.forwardSlip = c.forward_slip;
            h.sidewaysSlip = c.sideways_slip;
        }
        w.hit_ = h;
    }
};

namespace {

// Enabled wheels in the order they came alive, and the pre-step that drives them while there are any.
struct WheelRegistry {
    std::vector<WheelCollider*> wheels;
    uint64_t revision = 0;   // moves with every change of `wheels`
    int hook = 0;
    WheelStep step;
};

WheelRegistry& registry() {
    // Never freed: wheels may unregister while the program's statics are torn down.
    static auto* r = new WheelRegistry;
    return *r;
}

} // namespace

WheelCollider::~WheelCollider() { OnDisable(); }

void WheelCollider::OnEnable() {
    WheelRegistry& reg = registry();
    if (std::find(reg.wheels.begin(), reg.wheels.end(), this) == reg.wheels.end()) {
        reg.wheels.push_back(this);
        ++reg.revision;
    }
    if (!reg.hook) reg.hook = PhysicsWorld::get().add_pre_step([] { registry().step.run(registry().wheels, registry().revision); });
}

void WheelCollider::OnDisable() {
    WheelRegistry& reg = registry();
    auto it = std::find(reg.wheels.begin(), reg.wheels.end(), this);
    if (it != reg.wheels.end()) {
        reg.wheels.erase(it);
        ++reg.revision;
    }
    if (reg.wheels.empty() && reg.hook) {
        PhysicsWorld::get().remove_pre_step(reg.hook);
        reg.hook = 0;
    }
    grounded_ = false;
    ground_ = nullptr;
    hit_ = {};
    pushed_ = braked_ = slid_ = 0;
}

float WheelCollider::rpm() const { return omega_ * 60.0f / (2.0f * Mathf::PI); }

bool WheelCollider::isGrounded() const { return grounded_ && bool(ground_); }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!isGrounded()) return false;
    hit = hit_;
    hit.collider = ground_.get();
    return true;
}

void WheelCollider::GetWorldPose(Vector3& pos, Quaternion& rot) const {
    const Transform* t = transform();
    const float travel = extension_ < 0 ? std::max(0.0f, suspensionDistance) : extension_;
    const unsigned long long version = t->worldVersion();
    Pose& p = pose_;
    if (!p.known || p.version != version || !same_components(p.center, center) || p.travel != travel ||
        p.steer != steerAngle || p.spin != spin_) {
        const Quaternion r = t->rotation();
        p = {true, version, center, travel, steerAngle, spin_, t->TransformPoint(center) - (r * Vector3::up()) * travel,
             r * Quaternion::AngleAxis(steerAngle, Vector3::up()) * Quaternion::AngleAxis(spin_, Vector3::right())};
    }
    pos = p.pos;
    rot = p.rot;
}

Rigidbody* WheelCollider::attachedRigidbody() const { return attached_.of(*this); }

void WheelCollider::reflect(Reflect& r) {
    r.field("radius", radius);
    r.field("mass", mass);
    r.field("wheelDampingRate", wheelDampingRate);
    r.field("suspensionDistance", suspensionDistance);
    r.field("forceAppPointDistance", forceAppPointDistance);
    r.field("center", center);
    r.field("suspensionSpring", suspensionSpring);
    r.field("forwardFriction", forwardFriction);
    r.field("sidewaysFriction", sidewaysFriction);
    r.field("motorTorque", motorTorque);
    r.field("brakeTorque", brakeTorque);
    r.field("steerAngle", steerAngle);
    r.property("rpm", [this] { return rpm(); });
    r.property("isGrounded", [this] { return isGrounded(); });
    r.property("sprungMass", [this] { return sprungMass(); });
    r.property("sidewaysSlip", [this] { return isGrounded() ? hit_.sidewaysSlip : 0.0f; });
}

} // namespace engine
