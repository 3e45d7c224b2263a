// The motorbike side of getting on and off: the handle's bike branch, the five steps paced by the player's
// animator, riding until F (or the get-out button, or a crash), getting off beside the bike, being thrown off to
// the side of the lean at speed, and swimming away from a sunken bike.
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/frame/GameUI.h"
#include "engine/input/Input.h"
#include "game/player/CharacterComponents.h"
#include "game/player/DriveVehicle.h"
#include "game/player/DriveVehicleSteps.h"
#include "game/player/RagDoll.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/BikeAnimation.h"
#include "game/vehicles/BikeComponents.h"
#include "game/vehicles/BikeControl_Bike.h"
#include "game/vehicles/GameControl.h"
#include "game/vehicles/VehicleCamera.h"

using namespace engine;
using namespace drive_steps;

namespace {

// Getting on: from a quarter of the clip the rider slides onto the seat, from a little later he turns with it.
constexpr float kOntoSeat = 0.5f;
constexpr float kSeatTurn = 100;
// Getting off: stepping to the get-off point beside the bike.
constexpr float kOffSeat = 1.15f;
constexpr float kOffTurn = 150;

} // namespace

// Looks one level higher than TakeCar and writes nothing until the bike is found, so a foreign
// handle leaves the state as it was.
bool DriveVehicle::TakeBike(Transform* handle) {
    Transform* up = handle->parent();
    Transform* grand = up ? up->parent() : nullptr;
    Transform* great = grand ? grand->parent() : nullptr;
    BikeComponents* bike = great ? great->gameObject()->GetComponent<BikeComponents>() : nullptr;
    if (!bike) return false;
    bikeComponents = bike;
    m_AIVehicle = bike->GetComponent<AIVehicle>();
    m_BikeControl = bike->GetComponent<BikeControl_Bike>();
    if (m_BikeControl) m_BikeControl->enabled = true;
    // The four grips for hands and feet differ from bike to bike, so they are handed over at each
    // entry; without myBike the whole bike object stands in.
    if (bikeAnimation)
        bikeAnimation->SetIKPoints(bike->rightHand.get(), bike->leftHand.get(), bike->rightFoot.get(), bike->leftFoot.get(),
                                   bike->myBike ? bike->myBike->gameObject() : bike->gameObject());
    if (m_AIVehicle) m_AIVehicle->Event_Enter_Vehicle();
    bike->DriveMode_On();
    // The bike itself serves as the jump point, so its right axis gives the direction of the
    // throw.
    JumpPos = bike->transform();
    handleTrigger = bike->handleTrigger;
    sitPoint = bike->sitPoint;
    gettingOnBike = true;
    gettingOnCar = false;
    return true;
}

// As with the car, the replay from time 0 keeps the finished clip from ending the new step at
// once.
void DriveVehicle::AdvanceBike(PlayerBikeStatus step) {
    if (m_Animator) {
        m_Animator->SetFloat(bikeStatusHash_, float(step));
        m_Animator->Play(m_Animator->GetCurrentAnimatorStateInfo(0).shortNameHash, 0, 0);
    }
    playerBikeStatus = step;
}

// Follows the pattern of GetinCar without door steps: GettingOn both throws the driver off and
// moves the player onto the seat. gettingOnBike stays up during the ride, so Sit keeps testing for
// the ways out.
void DriveVehicle::GetinBike() {
    if (!bikeComponents || !m_AIVehicle) {
        DrivingOff();
        transform()->SetParent(nullptr);
        return;
    }
    Transform* me = transform();
    const float nt = NormalizedTime();
    const float dt = Time::deltaTime;
    switch (playerBikeStatus) {
    case PlayerBikeStatus::Idle:
        m_AIVehicle->vehicleStatus = VehicleStatus::EmptyOn;
        ComponentsStatus(false);
        if (me->parent() != sitPoint.get()) me->SetParent(sitPoint.get());
        if (!handleTrigger) return;
        step_toward(me, *handleTrigger, kWalkIn, kTurnAtHandle, dt);
        if (reached(*me, *handleTrigger)) {
            AdvanceBike(PlayerBikeStatus::GettingOn);
            if (m_Animator) m_Animator->SetBool(driveBikeHash_, true);
        }
        return;
    case PlayerBikeStatus::GettingOn:
        bikeComponents->KnockDriver();
        if (nt > 0.25f && sitPoint) {
            // The clip limits how far the slide gets: a clip of 2 seconds leaves 1.5 seconds at
            // 0.5 units a second, so at most 0.75 units. No snap to the seat follows.
            me->set_position(Vector3::MoveTowards(me->position(), sitPoint->position(), kOntoSeat * dt));
            if (nt > 0.35f) me->set_rotation(Quaternion::RotateTowards(me->rotation(), sitPoint->rotation(), kSeatTurn * dt));
        }
        if (nt >= 1) AdvanceBike(PlayerBikeStatus::Sit);
        return;
    case PlayerBikeStatus::Sit:
        if (!isDriving) { SeatOnBike(); return; }
        // Neither leaving nor a crash is acted on until the sitting clip has run through once.
        if (nt < 1) return;
        BikeExitTest();
        // Tested again because BikeExitTest may have changed the step, and the water exit must not
        // start on top of it.
        if (playerBikeStatus == PlayerBikeStatus::Sit) WaterTest(false);
        return;
    case PlayerBikeStatus::GettingOff:
        isDriving = false;
        if (nt > 0.3f) {
            // The handle's first child marks the get-off point; a childless handle is used itself,
            // and with no handle the player stays where he is.
            if (Transform* point = handleTrigger && handleTrigger->childCount() > 0 ? handleTrigger->GetChild(0) : handleTrigger.get())
                step_toward(me, *point, kOffSeat, kOffTurn, dt);
            if (m_Animator) m_Animator->SetBool(driveBikeHash_, false);
        }
        // Finishing detaches the player and returns the step to Idle, so the remaining tenth of
        // the clip is not waited for.
        if (nt > 0.9f) FinishGetOff();
        return;
    case PlayerBikeStatus::JumpBike:
        JumpOffBike();
        return;
    }
}

void DriveVehicle::SeatOnBike() {
    DrivingCamera(bikeComponents->cameraViewSetting);
    // The rider stays where getting on left him on the seat.
    if (m_BikeControl) m_BikeControl->SetVehicle_Player(true);
    if (gameUI) gameUI->ShowVehicle_UI(true, m_AIVehicle.get());
    isDriving = true;
}

void DriveVehicle::BikeExitTest() {
    const bool asked = simple() ? Input::GetKey("F") : !GameControl::driving;
    // A crash gets the rider off unasked. Speed still picks the way: a crash at 25 throws him, one
    // at 10 lets him step off.
    if (!asked && !m_AIVehicle->vehicle_Crashed) return;
    m_AIVehicle->Event_Exit_Vehicle();
    // After a crash in the button mode the flag is still set, and would put the player straight
    // back on at the handle.
    GameControl::driving = false;
    AdvanceBike(m_AIVehicle->vehicleSpeed >= kJumpOutSpeed ? PlayerBikeStatus::JumpBike : PlayerBikeStatus::GettingOff);
    m_AIVehicle->vehicleStatus = VehicleStatus::EmptyOn;
}

void DriveVehicle::FinishGetOff() {
    OnFootCamera();
    gettingOnBike = false;
    transform()->SetParent(nullptr);
    // Comes after detaching, so the collider and physics return on a player who no longer hangs on
    // the bike.
    ComponentsStatus(true);
    upright(transform());
    playerBikeStatus = PlayerBikeStatus::Idle;
    // Left set, the crash flag would end the next ride on this bike as soon as its sitting clip
    // had run through.
    m_AIVehicle->vehicle_Crashed = false;
    if (m_BikeControl) m_BikeControl->SetVehicle_Player(false);
}

// Called each frame of the JumpBike step; the ragdoll's state decides between launching, waiting
// and finishing.
void DriveVehicle::JumpOffBike() {
    isDriving = false;
    if (vehicleCamera) vehicleCamera->isJumpingCar = true;
    transform()->SetParent(nullptr);
    if (gameUI) {
        gameUI->ShowVehicle_UI(false, nullptr);
        gameUI->ShowPlayer_UI(true);
    }
    RagDoll* rag = ragDoll.get();
    if (!rag) {
        FinishBikeJump();
        return;
    }
    if (rag->_currentState == RagDoll_State::Idle) {
        if (m_Animator) {
            m_Animator->SetBool(driveBikeHash_, false);
            // The riding pose is dropped before the ragdoll takes over, so the animator does not
            // hold on to it until he gets up.
            m_Animator->Play(bikeNullHash_, 0, 0);
        }
        // Thrown to the side the bike leans to.
        Vector3 push = (JumpPos ? JumpPos->right() : transform()->right()) * bike_jumpForce;
        // With a right axis of (1, 0, 0) and the default force, a steer of -0.3 gives (-400, 0,
        // 0); a steer of 0 or more keeps (400, 0, 0).
        if (m_BikeControl && m_BikeControl->steer < 0) push = push * -1.0f;
        rag->TriggerRagdoll(push, transform()->position());
        rag->canRagdollHurt = true;
        show_get_in(false);
    }
    if (rag->_currentState == RagDoll_State::ResettingBones) FinishBikeJump();
}

// Undoes what riding set up. The on-foot part comes from BackOnFoot, which leaves the bike's step,
// crash flag, grips and the minimap to be reset here.
void DriveVehicle::FinishBikeJump() {
    gettingOnBike = false;
    BackOnFoot();
    playerBikeStatus = PlayerBikeStatus::Idle;
    m_AIVehicle->vehicle_Crashed = false;
    if (m_BikeControl) m_BikeControl->SetVehicle_Player(false);
    if (bikeAnimation) bikeAnimation->ResetIK();
    if (m_Animator) m_Animator->SetBool(driveBikeHash_, false);
    ChangeMiniMap_Target(true);
}

// The second half of Swim_Out, which has already raised the exit event, switched off the handle
// and cleared both driving flags.
void DriveVehicle::SwimOffBike() {
    if (vehicleCamera) vehicleCamera->isJumpingCar = true;
    transform()->SetParent(nullptr);
    if (handleTrigger) {
        const Vector3 h = handleTrigger->position();
        transform()->set_position({h.x, kSwimOutPlace, h.z});
    }
    if (m_Animator) {
        m_Animator->SetBool(driveBikeHash_, false);
        // Goes straight to the empty bike state, as there is no getting-off clip to play in the
        // water.
        m_Animator->Play(bikeNullHash_, 0, 0);
    }
    show_get_in(false);
    OnFootCamera();
    gettingOnBike = false;
    // Needs m_AIVehicle still set, to move the bike off the player's layer, and comes after the
    // player has been placed clear of it.
    ComponentsStatus(true);
    upright(transform());
    playerBikeStatus = PlayerBikeStatus::Idle;
    if (m_BikeControl) m_BikeControl->SetVehicle_Player(false);
    // Frees hands and feet from the grips, which would otherwise still draw them to the sinking
    // bike.
    if (bikeAnimation) bikeAnimation->ResetIK();
    if (m_AIVehicle)
        if (auto* body = m_AIVehicle->GetComponent<Rigidbody>()) body->drag = kSinkingDamping;
}
