#pragma once
// A sphere collider: centre and radius in the object's space (the largest scale axis scales the radius).
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vector3 center{};
    float radius = 0.5f;

    ColliderShape shape() const override;
    void reflect(Reflect& r) override;
};

} // namespace engine
