#pragma once
// One loose body part of a car (bonnet, boot lid, bumper): attached it rides along kinematic with its collider
// off; detached it swings on a hinge until the hinge breaks, or falls off at once, and a repair puts it back.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"

class DetachObjects : public engine::Component {
public:
    bool hinge_Detach = true;   // swings first; false: falls off at once
    bool detach_ON = false;
    engine::Vector3 pos{};
    engine::Quaternion rot = engine::Quaternion::identity();
    engine::Ref<engine::Transform> parent;
    engine::Ref<engine::HingeJoint> joint;
    engine::Ref<engine::Rigidbody> connectedRB;
    engine::Vector3 axis{1, 0, 0};
    engine::Vector3 Anchor{};
    float min_Limit = 0;
    float max_Limit = 0;
    float breakForce = 0;

    void ActivateDetach();
    void ResetDetach();
    // Authoring: reads and removes the part's hinge, saves where it sits; run while the car is built.
    void SetUp_Detach();
    void Update() override;

    void reflect(engine::Reflect& r) override;

private:
    void AddHinge();
    void SetAttached(bool attached);
};
