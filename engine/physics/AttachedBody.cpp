#include "engine/physics/AttachedBody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* AttachedBody::of(const Component& c) const {
    const unsigned long long now = World::get().structure_version();
    if (version_ == now) return body_;
    body_ = nullptr;
    for (Transform* t = c.transform(); t && !body_; t = t->parent())
        if (auto* r = t->gameObject()->GetComponent<Rigidbody>())
            if (r->enabled && t->gameObject()->activeInHierarchy()) body_ = r;
    version_ = now;
    return body_;
}

} // namespace engine
