#include "engine/physics/AttachedBody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
constexpr unsigned long long kNever = ~0ull;
// The path of transforms from `t` up to `stop` (included), or to the root.
uint64_t chain_to(const Transform* t, const Transform* stop) {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    for (; t; t = t->parent()) {
        uint64_t x = h ^ reinterpret_cast<uintptr_t>(t);
        x ^= x >> 30;
        x *= 0xbf58476d1ce4e5b9ull;
        x ^= x >> 27;
        h = x ^ (x >> 31);
        if (t == stop) break;
    }
    return h;
}
} // namespace

Rigidbody* AttachedBody::of(const Component& c) const {
    const unsigned long long now = World::get().structure_version();
    if (version_ == now) return body_;
    const unsigned long long bodies = PhysicsWorld::get().bodies_version();
    // The body was in the world, none has come or gone since, and the same transforms lead up to it: it is still
    // there, and nothing nearer can have come between. One not yet in the world (still waking) is looked for again.
    if (body_ && bodies == bodies_ && !body_->destroying() && chain_to(c.transform(), body_->transform()) == chain_) {
        version_ = now;
        return body_;
    }
    body_ = nullptr;
    for (Transform* t = c.transform(); t && !body_; t = t->parent())
        if (auto* r = t->gameObject()->GetComponent<Rigidbody>())
            if (r->enabled && t->gameObject()->activeInHierarchy()) body_ = r;
    version_ = now;
    const bool in_world = body_ && PhysicsAccess::proxy(*body_);
    bodies_ = in_world ? bodies : kNever;
    chain_ = in_world ? chain_to(c.transform(), body_->transform()) : 0;
    return body_;
}

} // namespace engine
