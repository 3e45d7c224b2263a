#pragma once
// On a wreck: throws every live body of it apart once, as soon as the wreck appears.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Vector3.h"

class SelfBlast : public engine::Component {
public:
    engine::Vector3 jumpForce{0, 5, 0};   // impulse on each body

    void OnEnable() override;

    void reflect(engine::Reflect& r) override { r.field("jumpForce", jumpForce); }

private:
    bool done_ = false;
};
