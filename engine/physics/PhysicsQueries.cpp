// Ray, line, sweep and overlap queries over the Bullet world, with our own layer and trigger tests.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/physics/BulletMath.h"
#include "engine/physics/ExactRay.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayBundle.h"
#include "engine/physics/RaySet.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Rays and sweeps said to be endless stop here: far beyond any city, near enough for float precision.
constexpr float kFarthest = 5000.0f;

// Queries reach the world through here so that changes made since the last step are applied first.
// Without it a collider moved or enabled in the same frame would be tested in its old state.
PhysicsState& ready() {
    PhysicsWorld& w = PhysicsWorld::get();
    if (w.state().pending) w.sync();
    return w.state();
}

// Filters in two stages. object_ok() quickly rejects a whole Bullet object by its layers, and
// collider_ok() then judges the single collider that was hit, since one body may hold colliders of
// different layers and some of them triggers.
struct QueryFilter {
    int mask = ~0;
    bool triggers = true;

    bool object_ok(const btCollisionObject* o) const {
        const FilterInfo* f = filter_of(o);
        return f && f->enabled && (f->layers & uint32_t(mask));
    }
    bool collider_ok(const ColliderProxy* p) const {
        // A layer of 8 passes when bit 8 of the mask is set. The last test drops a proxy that is
        // no longer the collider's current one.
        return p && ((uint32_t(mask) >> p->layer) & 1u) && (triggers || !p->trigger) && p->collider &&
               PhysicsAccess::proxy(*p->collider) == p;
    }
};

QueryFilter make_filter(int mask, QueryTriggerInteraction q) {
    QueryFilter f;
    f.mask = mask;
    // Collide and Ignore override the global setting; only UseGlobal consults queriesHitTriggers.
    f.triggers = q == QueryTriggerInteraction::Collide ||
                 (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    return f;
}

// How far `p` lies from the collider's solid (0 inside); meshes that are not convex hold nothing.
float gap_to(const Collider& c, Vector3 p) {
    ColliderShape s = c.shape();
    // An infinite gap means the tests for a start inside a collider never exclude an open mesh,
    // which has a surface but no interior.
    if (s.kind == ColliderShape::Kind::Mesh && !s.convex) return Physics::kInfinity;
    return (c.ClosestPoint(p) - p).magnitude();
}

// Reads through p->collider without a test, so collider_ok() must have accepted the proxy first.
RaycastHit make_hit(const ColliderProxy* p, float distance, Vector3 point, Vector3 normal) {
    RaycastHit h;
    h.distance = distance;
    h.point = point;
    h.normal = normal.normalized();
    h.collider = p->collider;
    h.rigidbody = p->collider->attachedRigidbody();
    return h;
}

// Collects hits for one ray, either just the nearest or, with `all`, each one Bullet reports.
// origin, dir and length must match the ray given to Bullet, because distances and points are
// worked out from them and not taken from the result.
struct RayCallback : btCollisionWorld::RayResultCallback {
    // Boxes and spheres are met exactly; Bullet's convex ray test lands centimetres off large faces.
    void refine(const btCollisionObject* o, int child, float& d, btVector3& n) const {
        const btCollisionShape* shape = o->getCollisionShape();
        btTransform at = o->getWorldTransform();
        if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            // For a compound the index picks the child shape. One outside the range leaves
            // Bullet's own distance and normal in place.
            if (child < 0 || child >= compound->getNumChildShapes()) return;
            // The child's placement is relative to the body, so it is combined with the body's
            // transform to get the shape's place in the world.
            at = at * compound->getChildTransform(child);
            shape = compound->getChildShape(child);
        }
        const btVector3 from = to_bt(origin), ray = to_bt(dir * length);
        float t = 1;
        btVector3 normal;
        bool exact = false;
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
            exact = enter_box(*static_cast<const btBoxShape*>(shape), at, from, ray, t, normal);
        else if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
            exact = enter_sphere(*static_cast<const btSphereShape*>(shape), at, from, ray, t, normal);
        // Other shapes, and rays the exact test counts as a miss, keep the values Bullet found.
        if (!exact) return;
        // t is a fraction of the whole ray: 0.25 on a ray of length 200 gives a distance of 50.
        d = t * length;
        n = normal;
    }

    QueryFilter filter;
    Vector3 origin, dir;
    float length = 0;
    bool all = false;
    std::vector<std::pair<uint64_t, RaycastHit>> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.object_ok(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Bullet passes the child index of a compound, or the triangle index of a mesh, in
        // m_triangleIndex. -1 stands for an object with no parts.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderProxy* p = collider_of(r.m_collisionObject, child);
        // Returning the unchanged fraction rejects the hit without shortening the ray, so a
        // filtered collider does not hide the ones behind it.
        if (!filter.collider_ok(p)) return m_closestHitFraction;
        // Never the collider the ray starts in.
        if (r.m_hitFraction <= 0 || gap_to(*p->collider, origin) < 1e-5f) return m_closestHitFraction;
        // Some shapes report the normal in the object's own space; only the rotation applies to a
        // direction, so the basis is used without the origin.
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        float d = r.m_hitFraction * length;
        refine(r.m_collisionObject, child, d, n);
        RaycastHit h = make_hit(p, d, origin + dir * d, from_bt(n));
        // The closest fraction is left alone here, so Bullet goes on reporting farther hits too.
        // They arrive in no useful order, and RaycastAll() sorts them.
        if (all) {
            hits.push_back({p->serial, h});
            return m_closestHitFraction;
        }
        // The new hit replaces the earlier one, and the lowered fraction lets Bullet pass over
        // anything farther away.
        hits.assign(1, {p->serial, h});
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

// Keeps the nearest hit of a moving sphere or capsule. `best` means something only once `found` is
// set.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    Vector3 dir;
    float length = 0, radius = 0;
    // A collider with a gap below radius - 1e-4 to one of these points counts as overlapped at the
    // start. With radius 0.5, a gap of 0.3 is skipped while one of 0.5 can still block the sweep.
    std::vector<Vector3> starts;   // sphere centres of the swept shape at the start
    bool found = false;
    RaycastHit best;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.object_ok(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderProxy* p = collider_of(r.m_hitCollisionObject, child);
        if (!filter.collider_ok(p) || r.m_hitFraction <= 0) return m_closestHitFraction;
        // Colliders the shape overlaps at the start are not in its way.
        for (Vector3 s : starts)
            if (gap_to(*p->collider, s) < radius - 1e-4f) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // In a convex sweep Bullet gives m_hitPointLocal in world space despite its name, so it
        // needs no transform. The distance is how far the shape travelled, not how far the point
        // lies from the start.
        best = make_hit(p, r.m_hitFraction * length, from_bt(r.m_hitPointLocal), from_bt(n));
        found = true;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

// Gathers the colliders that touch a probe shape. Keying by serial lists a collider once however
// many contact points it has, and leaves the results in creation order.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe = nullptr;
    std::map<uint64_t, Collider*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.object_ok(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet may pass the probe as either of the two objects, so the other one has to be
        // picked out.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        // Bullet also reports points that are merely close. A positive distance is a gap, while 0
        // counts as touching.
        if (cp.getDistance() > 0) return 0;
        // A collider's own shape identifies it directly, which tells the children of one compound
        // apart.
        const ColliderProxy* p = collider_of_shape(other->getCollisionShape());
        if (!p) p = collider_of(other->getCollisionObject(), -1);   // a triangle of a mesh
        if (filter.collider_ok(p)) found[p->serial] = p->collider;
        return 0;
    }
};

std::vector<Collider*> overlap(btCollisionShape& shape, const btTransform& at, int mask, QueryTriggerInteraction q) {
    PhysicsState& st = ready();
    // The probe lives on the stack and is never added to the world, so the query leaves the
    // simulation unchanged and other queries cannot find it.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(at);
    OverlapCallback cb;
    cb.filter = make_filter(mask, q);
    cb.probe = &probe;
    st.world->contactTest(&probe, cb);
    std::vector<Collider*> out;
    for (auto& [serial, c] : cb.found) out.push_back(c);
    return out;
}

// A cast's direction and length as every query takes them: a unit direction and a capped length; `none` when the
// direction or the distance is empty.
struct Reach {
    Vector3 dir;
    float length;
    bool none;
};
Reach reach_of(Vector3 direction, float maxDistance) {
    const Vector3 dir = direction.normalized();
    // Infinity becomes 5000. Writing the test as !(maxDistance > 0) turns away NaN along with zero
    // and negative distances.
    return {dir, std::min(maxDistance, kFarthest), dir == Vector3::zero() || !(maxDistance > 0)};
}

// Shared by the sphere and capsule casts. `starts` and `radius` describe the shape a second time
// for the overlap test at the start, so they must agree with `shape` and `center`. `hit` is
// written only on success.
bool sweep(btConvexShape& shape, Vector3 center, Quaternion rot, std::vector<Vector3> starts, float radius,
           Vector3 direction, RaycastHit& hit, float maxDistance, int mask, QueryTriggerInteraction q) {
    const auto [dir, length, none] = reach_of(direction, maxDistance);
    if (none) return false;
    PhysicsState& st = ready();
    SweepCallback cb;
    cb.filter = make_filter(mask, q);
    cb.dir = dir;
    cb.length = length;
    cb.radius = radius;
    cb.starts = std::move(starts);
    // Both ends use the same rotation, so the shape slides along without turning.
    st.world->convexSweepTest(&shape, to_bt(center, rot), to_bt(center + dir * length, rot), cb);
    if (cb.found) hit = cb.best;
    return cb.found;
}

RayCallback ray_callback(Vector3 origin, Vector3 dir, float length, int mask, QueryTriggerInteraction q, bool all) {
    RayCallback cb;
    cb.filter = make_filter(mask, q);
    cb.origin = origin;
    cb.dir = dir;
    cb.length = length;
    cb.all = all;
    return cb;
}

// The common path of the single-ray queries. With `all` false the list holds at most one hit, the
// nearest; an empty direction or distance returns before the world is touched.
std::vector<std::pair<uint64_t, RaycastHit>> ray(Vector3 origin, Vector3 direction, float maxDistance, int mask,
                                                 QueryTriggerInteraction q, bool all) {
    const auto [dir, length, none] = reach_of(direction, maxDistance);
    if (none) return {};
    PhysicsState& st = ready();
    RayCallback cb = ray_callback(origin, dir, length, mask, q, all);
    st.world->rayTest(to_bt(origin), to_bt(origin + dir * length), cb);
    // A member of a local object is not moved on return by itself, so the move is spelled out to
    // avoid copying the list.
    return std::move(cb.hits);
}

} // namespace

// Defined ahead of the constructor and destructor below, because the owning pointer needs the
// complete type to delete it.
struct RaySet::Walk {
    RayBundle bundle;
};

RaySet::RaySet() = default;
RaySet::~RaySet() = default;
// Copying yields an empty set, and assigning from another set empties this one. The rays are not
// carried over, so indices from the source mean nothing in the copy.
RaySet::RaySet(const RaySet&) : RaySet() {}
RaySet& RaySet::operator=(const RaySet& other) {
    if (this != &other) clear();
    return *this;
}

// Resetting walked_ makes the next Raycast() walk the broadphase again, even if as many rays are
// added as before. The bundle object itself is kept for reuse.
void RaySet::clear() {
    rays_.clear();
    walked_ = 0;
}

size_t RaySet::add(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    Ray r;
    const Reach reach = reach_of(direction, maxDistance);
    r.origin = origin;
    r.dir = reach.dir;
    // An empty ray still takes a place in the list, so the returned index stays valid and
    // Raycast() simply reports a miss for it.
    r.empty = reach.none;
    r.length = reach.length;
    r.mask = layerMask;
    r.q = q;
    rays_.push_back(r);
    return rays_.size() - 1;
}

// Answers one ray of the set. The first call walks the broadphase for all rays together, and later
// calls reuse the candidates until a sync or a newly added ray makes them out of date. The precise
// test against each shape is done on every call.
bool RaySet::Raycast(size_t i, RaycastHit& hit) {
    if (i >= rays_.size() || rays_[i].empty) return false;
    PhysicsWorld& w = PhysicsWorld::get();
    // Candidates found before a sync may be stale.
    if (w.state().pending) {
        w.sync();
        walked_ = 0;
    }
    PhysicsState& st = w.state();
    if (!walk_) walk_ = std::make_unique<Walk>();
    // Rays added after the last walk have no candidates yet. With 3 rays walked, asking for index
    // 3 fails the bound and sends all 4 through again.
    if (i >= walked_) {
        walk_->bundle.clear();
        // Empty rays are left out of the bundle, so its numbering can drift from rays_; `bundled`
        // keeps what add() returned for the later look-up.
        for (Ray& r : rays_)
            if (!r.empty) r.bundled = walk_->bundle.add(to_bt(r.origin), to_bt(r.origin + r.dir * r.length));
        walk_->bundle.cast(*st.broadphase);
        walked_ = rays_.size();
    }
    // What btCollisionWorld::rayTest does with each broadphase leaf, in the same order.
    const Ray& r = rays_[i];
    RayCallback cb = ray_callback(r.origin, r.dir, r.length, r.mask, r.q, false);
    const btVector3 to = to_bt(r.origin + r.dir * r.length);
    const btTransform fromT(btQuaternion::getIdentity(), to_bt(r.origin)), toT(btQuaternion::getIdentity(), to);
    for (const btCollisionObject* o : walk_->bundle.candidates(r.bundled)) {
        // Nothing can be nearer than a fraction of 0, so the remaining candidates are skipped.
        if (cb.m_closestHitFraction == 0) break;
        auto* object = const_cast<btCollisionObject*>(o);
        // Candidates come from the broadphase alone, so the layer test that rayTest() would make
        // has to be made here.
        if (!cb.needsCollision(object->getBroadphaseHandle())) continue;
        btCollisionWorld::rayTestSingle(fromT, toT, object, o->getCollisionShape(),
                                        o->getWorldTransform(), cb);
    }
    if (cb.hits.empty()) return false;
    hit = cb.hits.front().second;
    return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask, QTI q) {
    auto hits = ray(origin, direction, maxDistance, layerMask, q, false);
    // `hit` keeps its old contents on a miss, so callers must check the result before reading it.
    if (hits.empty()) return false;
    hit = hits.front().second;
    return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QTI q) {
    return !ray(origin, direction, maxDistance, layerMask, q, false).empty();
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QTI q) {
    auto hits = ray(origin, direction, maxDistance, layerMask, q, true);
    // One hit per collider (the nearest), then nearest first; ties in creation order.
    std::map<uint64_t, RaycastHit> nearest;
    // One collider can be hit several times, as when a ray crosses many triangles of a mesh. Hits
    // at 7 and 3 under the same serial leave only the one at 3.
    for (auto& [serial, h] : hits) {
        auto it = nearest.find(serial);
        if (it == nearest.end() || h.distance < it->second.distance) nearest[serial] = h;
    }
    // The map hands its entries over in serial order, which the stable sort keeps for equal
    // distances.
    std::vector<std::pair<uint64_t, RaycastHit>> sorted(nearest.begin(), nearest.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second.distance < b.second.distance; });
    std::vector<RaycastHit> out;
    for (auto& [serial, h] : sorted) out.push_back(h);
    return out;
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask, QTI q) {
    float d = (end - start).magnitude();
    // Equal end points give d = 0 and count as a miss. The line's length becomes the cast's
    // maximum distance, so nothing beyond `end` is reported and the cap on long rays applies here
    // too.
    return d > 0 && Raycast(start, end - start, hit, d, layerMask, q);
}

bool Physics::Linecast(Vector3 start, Vector3 end, int layerMask, QTI q) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, q);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QTI q) {
    // The floor on the radius keeps Bullet from being given a sphere of zero or negative size.
    btSphereShape shape(std::max(radius, 1e-4f));
    return sweep(shape, origin, Quaternion::identity(), {origin}, radius, direction, hit, maxDistance, layerMask, q);
}

bool Physics::CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit& hit,
                          float maxDistance, int layerMask, QTI q) {
    Vector3 axis = point2 - point1;
    float len = axis.magnitude();
    Vector3 center = (point1 + point2) * 0.5f;
    // Bullet's capsule stands along Y, so it is turned from up to the line between the points.
    // Points closer than 1e-5 give no usable direction and keep the identity rotation.
    Quaternion rot = len > 1e-5f ? Quaternion::FromToRotation(Vector3::up(), axis / len) : Quaternion::identity();
    // The height passed to Bullet is the distance between the sphere centres, without the caps.
    // Points at y 0.5 and 1.5 give a height of 1 around a centre at y 1.
    btCapsuleShape shape(std::max(radius, 1e-4f), len);
    return sweep(shape, center, rot, {point1, center, point2}, radius, direction, hit, maxDistance, layerMask, q);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask, QTI q) {
    btSphereShape shape(std::max(radius, 1e-4f));
    return overlap(shape, to_bt(center, Quaternion::identity()), layerMask, q);
}

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int size, int layerMask, QTI q) {
    if (!results || size <= 0) return 0;
    auto found = OverlapSphere(center, radius, layerMask, q);
    // Only the first `size` colliders in creation order are written. The return value is the
    // number written, so a full buffer does not tell whether more were found.
    int n = std::min(size, int(found.size()));
    std::copy(found.begin(), found.begin() + n, results);
    return n;
}

bool Physics::CheckSphere(Vector3 center, float radius, int layerMask, QTI q) {
    return !OverlapSphere(center, radius, layerMask, q).empty();
}

std::vector<Collider*> Physics::OverlapCapsule(Vector3 point1, Vector3 point2, float radius, int layerMask, QTI q) {
    // Places the capsule the same way as CapsuleCast(); the two must stay alike for a check and a
    // cast from the same points to agree.
    Vector3 axis = point2 - point1;
    float len = axis.magnitude();
    Quaternion rot = len > 1e-5f ? Quaternion::FromToRotation(Vector3::up(), axis / len) : Quaternion::identity();
    btCapsuleShape shape(std::max(radius, 1e-4f), len);
    return overlap(shape, to_bt((point1 + point2) * 0.5f, rot), layerMask, q);
}

bool Physics::CheckCapsule(Vector3 point1, Vector3 point2, float radius, int layerMask, QTI q) {
    return !OverlapCapsule(point1, point2, radius, layerMask, q).empty();
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                                           QTI q) {
    // Taking absolute values lets negative half extents describe the same box as positive ones.
    btBoxShape shape(to_bt(halfExtents).absolute());
    // btBoxShape keeps its outer size when the margin changes, so the probe still measures exactly
    // halfExtents from its centre.
    shape.setMargin(0);
    return overlap(shape, to_bt(center, orientation), layerMask, q);
}

} // namespace engine
