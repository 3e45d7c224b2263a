#pragma once
// Knocks a body over (ragdoll on, thrown backwards), lets it lie, then sinks it into the ground and removes it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Sequence.h"
#include "engine/core/Transform.h"

class MoveObject_UnderGround : public engine::Component {
public:
    // The knock-out throw, along the body's backward direction.
    static constexpr float kKnockImpulse = 100;

    float onGround_Time = 5;    // seconds lying before sinking
    float moveDown_Time = 3;    // seconds of sinking, at one unit a second
    engine::Ref<engine::Transform> objectTo_Move;
    bool Destroy_Object = false;
    bool hasRagDoll = false;
    engine::Ref<engine::Transform> pelvis;
    bool moveDownOnEnable = false;

    void OnEnable() override;
    void KnockOut();

    void reflect(engine::Reflect& r) override;

private:
    engine::Sequence Sink();
};
