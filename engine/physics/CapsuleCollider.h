#pragma once
// A capsule collider: centre, radius, end-to-end height and the axis it lies along (0 x, 1 y, 2 z).
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    Vector3 center{};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ColliderShape shape() const override;
    void reflect(Reflect& r) override;
};

} // namespace engine
