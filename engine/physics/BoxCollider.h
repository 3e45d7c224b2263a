#pragma once
// A box collider: centre and full size in the object's space.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 center{};
    Vector3 size{1, 1, 1};

    ColliderShape shape() const override;
    void reflect(Reflect& r) override;
};

} // namespace engine
