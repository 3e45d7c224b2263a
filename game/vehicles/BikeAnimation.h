#pragma once
// The rider on a motorbike: feeds the player's animator with the bike's speed, lean and ground state, and in the
// inverse-kinematics pass puts the hands on the grips and the feet on the rests, blending them in and out over
// getting on, riding and getting off.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

class BikeControl_Bike;
class DriveVehicle;

class BikeAnimation : public engine::Component {
public:
    struct IKPointsClass {
        engine::Ref<engine::Transform> rightHand, leftHand, rightFoot, leftFoot;
        void reflect(engine::Reflect& r);
    };

    engine::Ref<engine::Animator> animator;
    bool ikActive = false;
    IKPointsClass IKPoints;
    engine::Ref<BikeControl_Bike> BikeScript;
    float steer = 0;
    float speed = 0;
    float groundedTime = 0;
    bool grounded = true;
    engine::Ref<DriveVehicle> driveVehicle;
    float rightHandIK = 0;
    float leftHandIK = 0;
    float leftFootIK = 0;
    float rightFootIK = 0;

    void SetIKPoints(engine::Transform* rightHand, engine::Transform* leftHand, engine::Transform* rightFoot,
                     engine::Transform* leftFoot, engine::GameObject* mybike);
    // Bound to the end of the get-on clip and the start of the get-off clip.
    void DriveMode_On();
    void DriveMode_Off();
    void ResetIK();

    void Awake() override;
    void Update() override;
    void OnAnimatorIK(int layer) override;
    void reflect(engine::Reflect& r) override;

private:
    int speedHash_ = engine::Animator::StringToHash("speed");
    int rightHash_ = engine::Animator::StringToHash("right");
    int groundedHash_ = engine::Animator::StringToHash("grounded");

    void Place(engine::AvatarIKGoal goal, const engine::Ref<engine::Transform>& target, float weight);
};
