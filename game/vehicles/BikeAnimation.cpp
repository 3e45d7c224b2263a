/*
 * While the bike's vehicle status is Player, Update turns its speed, steering and ground contact
 * into the animator's parameters. OnAnimatorIK works from the player's bike status instead and
 * blends one weight per hand and foot between 0 (the clip's own pose) and 1 (the anchor). The
 * weights persist from pass to pass, so each phase starts from where the last one left them.
 * SetIKPoints has to supply the bike and its anchors first; DriveMode_On and DriveMode_Off then
 * switch the riding pose and the vehicle status together.
 */
#include "game/vehicles/BikeAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/player/DriveVehicle.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/BikeControl_Bike.h"

using namespace engine;

namespace {
// Above this the rider leans with the bike's steering.
constexpr float kLeanSpeed = 50;
// The rider counts as airborne this long (2 at 10 a second) after the rear wheel left the ground.
constexpr float kGroundGrace = 2;
// Above this the left foot goes up onto its rest; at a stop it comes down.
constexpr float kFootUpSpeed = 3;
} // namespace

void BikeAnimation::IKPointsClass::reflect(Reflect& r) {
    r.field("rightHand", rightHand);
    r.field("leftHand", leftHand);
    r.field("rightFoot", rightFoot);
    r.field("leftFoot", leftFoot);
}

void BikeAnimation::SetIKPoints(Transform* rightHand, Transform* leftHand, Transform* rightFoot, Transform* leftFoot,
                                GameObject* mybike) {
    // A null bike clears BikeScript, which makes Update return at once and leaves the DriveMode
    // methods with only their own flags to change.
    IKPoints.rightHand = rightHand;
    IKPoints.leftHand = leftHand;
    IKPoints.rightFoot = rightFoot;
    IKPoints.leftFoot = leftFoot;
    BikeScript = mybike ? mybike->GetComponent<BikeControl_Bike>() : nullptr;
}

void BikeAnimation::DriveMode_On() {
    // The Player status also opens the bike's controls, since its ReadInput returns zeros for any
    // other status.
    ikActive = true;
    if (BikeScript && BikeScript->AIVScript) BikeScript->AIVScript->vehicleStatus = VehicleStatus::Player;
}

void BikeAnimation::DriveMode_Off() {
    ikActive = false;
    if (BikeScript && BikeScript->AIVScript) BikeScript->AIVScript->vehicleStatus = VehicleStatus::EmptyOff;
    // The hand weights are kept, because GettingOff fades them out from their present values.
    leftFootIK = 0;
}

void BikeAnimation::ResetIK() {
    // GettingOn raises the hand weights from whatever is stored, so they need to be at 0 for the
    // hands to start from the clip.
    rightHandIK = leftHandIK = leftFootIK = rightFootIK = 0;
}

void BikeAnimation::Awake() { animator = GetComponent<Animator>(); }

void BikeAnimation::Update() {
    BikeControl_Bike* bike = BikeScript.get();
    if (!bike || !bike->AIVScript || bike->AIVScript->vehicleStatus != VehicleStatus::Player) return;
    const float dt = Time::deltaTime;
    // The steering is taken over directly only when fast and grounded. Otherwise the lean returns
    // to upright at 10 a second, so a full lean of 1 is gone in 0.1 seconds.
    if (bike->speed > kLeanSpeed && grounded) steer = bike->steer;
    else steer = Mathf::MoveTowards(steer, 0, 10 * dt);
    if (bike->grounded) {
        grounded = true;
        groundedTime = kGroundGrace;
    } else {
        // The count from 2 takes 0.2 seconds, so a shorter hop never shows as airborne.
        // MoveTowards stops exactly on its target, which makes the comparison with 0 reliable.
        groundedTime = Mathf::MoveTowards(groundedTime, 0, 10 * dt);
        if (groundedTime == 0) grounded = false;
    }
    // The bike's speed is a magnitude, so the sign is added here: reversing at 12 becomes -12. The
    // riding pose tells reversing from standing by this sign.
    speed = bike->currentGear <= 0 && bike->Backward ? -bike->speed : bike->speed;
    if (Animator* a = animator.get()) {
        a->SetFloat(speedHash_, speed);
        a->SetFloat(rightHash_, steer);
        a->SetBool(groundedHash_, grounded);
    }
}

// The weights are set even without a target; only the position and rotation are then left out. The
// caller has to make sure the animator exists.
void BikeAnimation::Place(AvatarIKGoal goal, const Ref<Transform>& target, float weight) {
    Animator* a = animator.get();
    a->SetIKPositionWeight(goal, weight);
    a->SetIKRotationWeight(goal, weight);
    if (!target) return;
    a->SetIKPosition(goal, target->position());
    a->SetIKRotation(goal, target->rotation());
}

void BikeAnimation::OnAnimatorIK(int /*layer*/) {
    Animator* a = animator.get();
    DriveVehicle* drive = driveVehicle.get();
    if (!a || !drive) return;
    const float dt = Time::deltaTime;
    const float nt = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
    switch (drive->playerBikeStatus) {
    case PlayerBikeStatus::GettingOn:
        Place(AvatarIKGoal::RightHand, IKPoints.rightHand, rightHandIK);
        Place(AvatarIKGoal::LeftHand, IKPoints.leftHand, leftHandIK);
        // The left hand starts a tenth into the clip and the right at three tenths. Each pass
        // closes part of the gap: at 0.02 seconds a pass, 0 becomes 0.06 and then about 0.116.
        if (nt > 0.1f) leftHandIK = Mathf::Lerp(leftHandIK, 1, 3 * dt);
        if (nt > 0.3f) rightHandIK = Mathf::Lerp(rightHandIK, 1, 3 * dt);
        break;
    case PlayerBikeStatus::Sit:
        if (!ikActive) break;
        rightHandIK = Mathf::Lerp(rightHandIK, 1, 5 * dt);
        leftHandIK = Mathf::Lerp(leftHandIK, 1, 5 * dt);
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, rightHandIK);
        a->SetIKRotationWeight(AvatarIKGoal::RightHand, rightHandIK);
        // The left hand is held at full weight, while leftHandIK keeps rising above only so that
        // GettingOff has a value to fade from.
        Place(AvatarIKGoal::LeftHand, IKPoints.leftHand, 1);
        Place(AvatarIKGoal::RightFoot, IKPoints.rightFoot, rightFootIK);
        Place(AvatarIKGoal::LeftFoot, IKPoints.leftFoot, leftFootIK);
        // The new weights take effect in the next pass.
        if (speed > -1) {
            rightHandIK = Mathf::Lerp(rightHandIK, 1, 5 * dt);
            rightFootIK = Mathf::Lerp(rightFootIK, 1, 5 * dt);
            if (Transform* grip = IKPoints.rightHand.get()) {
                a->SetIKPosition(AvatarIKGoal::RightHand, grip->position());
                a->SetIKRotation(AvatarIKGoal::RightHand, grip->rotation());
            }
            // The foot comes down five times as fast as it goes up, so it is on the ground soon
            // after the bike slows to 3.
            leftFootIK = speed > kFootUpSpeed ? Mathf::Lerp(leftFootIK, 1, dt) : Mathf::Lerp(leftFootIK, 0, 5 * dt);
        } else {
            // Reversing: the right hand lets go to look back, the feet come down.
            rightFootIK = Mathf::Lerp(rightFootIK, 0, 5 * dt);
            leftFootIK = Mathf::Lerp(leftFootIK, 0, 5 * dt);
            // This is a cut, not a fade. The next pass adds one step before applying it, so the
            // weight stays at 5 * dt while reversing, 0.1 at 0.02 seconds a pass.
            rightHandIK = 0;
        }
        break;
    case PlayerBikeStatus::GettingOff:
        Place(AvatarIKGoal::RightHand, IKPoints.rightHand, rightHandIK);
        Place(AvatarIKGoal::LeftHand, IKPoints.leftHand, leftHandIK);
        if (nt > 0.25f) leftHandIK = Mathf::Lerp(leftHandIK, 0, 4 * dt);
        if (nt > 0.2f) rightHandIK = Mathf::Lerp(rightHandIK, 0, 4 * dt);
        break;
    case PlayerBikeStatus::Idle:
    case PlayerBikeStatus::JumpBike:
        break;
    }
}

void BikeAnimation::reflect(Reflect& r) {
    r.field("ikActive", ikActive);
    r.field("IKPoints", IKPoints);
    r.field("steer", steer);
    r.field("speed", speed);
    r.field("groundedTime", groundedTime);
    r.field("grounded", grounded);
    r.field("rightHandIK", rightHandIK);
    r.field("leftHandIK", leftHandIK);
    r.field("leftFootIK", leftFootIK);
    r.field("rightFootIK", rightFootIK);
    r.method("DriveMode_On", &BikeAnimation::DriveMode_On);
    r.method("DriveMode_Off", &BikeAnimation::DriveMode_Off);
    r.method("ResetIK", &BikeAnimation::ResetIK);
}
