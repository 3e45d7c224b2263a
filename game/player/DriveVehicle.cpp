/*
 * Runs getting in, driving and getting out as a state machine stepped once a frame. Contact with a
 * handle fills in the vehicle references and raises gettingOnCar or gettingOnBike, and Update then
 * runs the matching sequence, paced by the animator's clip time. isDriving is set on sitting down
 * and dropped by each way out: stepping out, jumping as a ragdoll or swimming. Those ways out also
 * have to clear the getting-on flag, bring back the on-foot components and return the step to
 * Idle, so that the next entry begins with the walk to the handle.
 */
#include "game/player/DriveVehicle.h"

#include <cmath>
#include <utility>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/Shooter_Controller_3rd_Person.h"
#include "game/frame/GameUI.h"
#include "game/frame/SoundManager.h"
#include "game/player/CharacterComponents.h"
#include "game/player/DriveVehicleSteps.h"
#include "game/player/RagDoll.h"
#include "game/player/ThirdPersonController.h"
#include "game/population/AIManager.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/BikeAnimation.h"
#include "game/vehicles/CarComponents.h"
#include "game/vehicles/GameControl.h"
#include "game/vehicles/VehicleCamera.h"
#include "game/vehicles/VehicleControl.h"

using namespace engine;

using namespace drive_steps;

namespace {

// Walking to the handle, into the seat and back out, units a second; turning at the handle, degrees a second.
constexpr float kWalkOut = 2;
constexpr float kOpenDoorTurn = 200;
constexpr float kDoorTurn = 250;
constexpr float kFlungDoorTurn = 350;
// Local angles of a door thrown open in a jump: from closed, 55 degrees at 350 a second take about
// 0.16 seconds.
const Vector3 kFlungDoor{0, -55, 0};

// Takes a pointer to member, so the clip is read only once a SoundManager is known to exist;
// without one the call does nothing.
void play(ClipPtr SoundManager::*clip) {
    if (SoundManager* sm = SoundManager::Instance.get()) sm->PlayVehicleSFX(sm->*clip, 1);
}

} // namespace

void DriveVehicle::Start() {
    m_Animator = GetComponent<Animator>();
    if (!bikeAnimation) bikeAnimation = GetComponent<BikeAnimation>();
    // The driving camera is registered with the manager as the scene is built.
    if (!vehicleCamera && AIManager::Instance) vehicleCamera = AIManager::Instance->vehicleCamera;
    if (repair_Kit) repair_Kit->interactable = false;
    // Hashed once for the calls made at each step. The last name is a state handed to Play, the
    // others are animator parameters.
    carTypeHash_ = Animator::StringToHash("carType");
    carStatusHash_ = Animator::StringToHash("CarStatus");
    driveCarHash_ = Animator::StringToHash("DriveCar");
    bikeStatusHash_ = Animator::StringToHash("BikeStatus");
    driveBikeHash_ = Animator::StringToHash("DriveBike");
    bikeNullHash_ = Animator::StringToHash("Bike_Null");
}

void DriveVehicle::OnTriggerStay(Collider& other) {
    if (!other.gameObject()->CompareTag("HandleTrigger")) return;
    // A sequence already running owns the player; a second handle contact must not start another.
    if (gettingOnCar || gettingOnBike || isDriving) return;
    show_get_in(true);
    // The keyboard mode gets in by F, and by the get-in button it shows as well, so that a mouse can press it;
    // the press is used up here, since that mode leaves the vehicle by F and never clears it.
    const bool wanted = simple() ? Input::GetKey("F") || std::exchange(GameControl::driving, false) : GameControl::driving;
    if (!wanted) return;
    // The handle's depth in the hierarchy tells the vehicles apart: car components are looked for
    // two parents up, bike components three. If neither is found, the get-in prompt stays on.
    if (!TakeCar(other.transform()) && !TakeBike(other.transform())) return;
    show_get_in(false);
}

bool DriveVehicle::TakeCar(Transform* handle) {
    Transform* up = handle->parent();
    Transform* grand = up ? up->parent() : nullptr;
    CarComponents* car = grand ? grand->gameObject()->GetComponent<CarComponents>() : nullptr;
    if (!car) return false;
    // Nothing has been changed up to here, so a handle that fails the lookup can still be tried as
    // a bike's.
    carComponents = car;
    m_AIVehicle = car->GetComponent<AIVehicle>();
    m_VehicleControl = car->GetComponent<VehicleControl>();
    if (m_VehicleControl) m_VehicleControl->enabled = true;
    if (m_AIVehicle) m_AIVehicle->Event_Enter_Vehicle();
    car->DriveMode_On();
    door = car->door;
    JumpPos = car->jump_Pos;
    handleTrigger = car->handleTrigger;
    sitPoint = car->sitPoint;
    // Raising one flag and clearing the other keeps a single sequence running. The step itself is
    // not set here, so it must have been left at Idle.
    gettingOnCar = true;
    gettingOnBike = false;
    return true;
}

void DriveVehicle::OnTriggerExit(Collider& other) {
    if (other.gameObject()->CompareTag("HandleTrigger")) show_get_in(false);
}

// The flag stays up for the whole ride, not just while getting in, so the same call also watches
// for the wish to leave and for deep water.
void DriveVehicle::Update() {
    if (gettingOnCar) GetinCar();
    else if (gettingOnBike) GetinBike();
}

// Without an animator the clip counts as finished, so each step paced by it passes in one frame
// instead of hanging.
float DriveVehicle::NormalizedTime() const {
    return m_Animator ? m_Animator->GetCurrentAnimatorStateInfo(0).normalizedTime : 1;
}

// The state is replayed from time 0 after the step value is written. Otherwise the clip time would
// still be at 1 or more and the next step would end on its first frame.
void DriveVehicle::Advance(PlayerCarStatus step) {
    if (m_Animator) {
        m_Animator->SetFloat(carStatusHash_, float(step));
        m_Animator->Play(m_Animator->GetCurrentAnimatorStateInfo(0).shortNameHash, 0, 0);
    }
    playerCarStatus = step;
}

bool DriveVehicle::NoDoor() const { return !door || (carComponents && carComponents->carType == CarComponents::kNoDoorCar); }

// Turns by one frame's share only, so callers repeat it until the door is there: at 250 degrees a
// second and 60 frames a second, about 4.2 degrees a call.
void DriveVehicle::TurnDoor(Transform* d, Vector3 euler, float degreesPerSecond) {
    if (!d) return;
    d->set_localRotation(Quaternion::RotateTowards(d->localRotation(), Quaternion::Euler(euler), degreesPerSecond * Time::deltaTime));
}

void DriveVehicle::GetinCar() {
    // With either reference empty the sequence is given up and the player is put back on foot. The
    // steps below rely on this test and use both without asking again.
    if (!carComponents || !m_AIVehicle) {
        DrivingOff();
        transform()->SetParent(nullptr);
        return;
    }
    Transform* me = transform();
    const float nt = NormalizedTime();
    const bool noDoor = NoDoor();
    switch (playerCarStatus) {
    case PlayerCarStatus::Idle: {
        m_AIVehicle->vehicleStatus = VehicleStatus::EmptyOn;
        // Called on each frame of the walk. With the controller and collider off and the body
        // kinematic, step_toward alone moves the player.
        ComponentsStatus(false);
        // Under the seat point the player is carried along with the car, also while later steps
        // move him in world space.
        if (me->parent() != sitPoint.get()) me->SetParent(sitPoint.get());
        if (m_Animator) m_Animator->SetFloat(carTypeHash_, carComponents->carType);
        if (!handleTrigger) return;
        step_toward(me, *handleTrigger, kWalkIn, kTurnAtHandle, Time::deltaTime);
        if (reached(*me, *handleTrigger)) {
            Advance(PlayerCarStatus::OpenDoor);
            if (m_Animator) m_Animator->SetBool(driveCarHash_, true);
            play(&SoundManager::openDoor);
        }
        return;
    }
    case PlayerCarStatus::OpenDoor:
        // A car of the no-door type skips this step and RollDoor. One of another type whose door
        // reference is empty still plays both clips, just without the turning.
        if (carComponents->carType == CarComponents::kNoDoorCar) { Advance(PlayerCarStatus::inCar); return; }
        if (nt > 0.5f && !noDoor) TurnDoor(door.get(), carComponents->door_Pos, kOpenDoorTurn);
        if (nt >= 1) Advance(PlayerCarStatus::inCar);
        return;
    case PlayerCarStatus::inCar:
        if (playerCam) playerCam->SetActive(false);
        // Reached on each frame of this step, so KnockDriver has to bear repeated calls.
        carComponents->KnockDriver();
        if (nt > 0.01f && sitPoint)
            me->set_position(Vector3::MoveTowards(me->position(), sitPoint->position(), kWalkIn * Time::deltaTime));
        if (nt >= 1) Advance(PlayerCarStatus::RollDoor);
        return;
    case PlayerCarStatus::RollDoor:
        if (carComponents->carType == CarComponents::kNoDoorCar) { Advance(PlayerCarStatus::Sit); return; }
        // Closed means a local rotation of zero; door_Pos holds the open angles.
        if (nt > 0.2f && !noDoor) TurnDoor(door.get(), {}, kDoorTurn);
        if (nt >= 1) {
            Advance(PlayerCarStatus::Sit);
            play(&SoundManager::closeDoor);
        }
        return;
    case PlayerCarStatus::Sit:
        // The first frame only seats the player. Leaving is tested once the clip has run through,
        // which gives him time to release the F that got him in.
        if (!isDriving) { Seat(); return; }
        if (nt < 1) return;
        ExitTest();
        // ExitTest may just have moved to OutCar or jumpCar; a swim out started on top of that
        // would run two ways out at once.
        if (playerCarStatus == PlayerCarStatus::Sit) WaterTest(true);
        return;
    case PlayerCarStatus::OutCar:
        isDriving = false;
        // The door comes first, then the walk: at 0.3 of the clip the door is opening, at 0.6 the
        // player is moving to the handle and the door is left alone.
        if (nt > 0.5f && handleTrigger)
            me->set_position(Vector3::MoveTowards(me->position(), handleTrigger->position(), kWalkOut * Time::deltaTime));
        else if (nt > 0.2f && !noDoor)
            TurnDoor(door.get(), carComponents->door_Pos, kDoorTurn);
        if (nt >= 1) Advance(PlayerCarStatus::CloseDoor);
        return;
    case PlayerCarStatus::CloseDoor: {
        if (vehicleCamera) vehicleCamera->gameObject()->SetActive(false);
        if (playerCam) playerCam->SetActive(true);
        // From here the car is found through the handle's root, and the door closes behind the
        // player once 0.3 of the clip has passed.
        CarComponents* owner = handleTrigger ? handleTrigger->root()->gameObject()->GetComponent<CarComponents>() : nullptr;
        if (nt > 0.3f && owner && owner->door && owner->carType != CarComponents::kNoDoorCar)
            TurnDoor(owner->door.get(), {}, kDoorTurn);
        if (nt > 0.95f) FinishGetOut();
        return;
    }
    case PlayerCarStatus::jumpCar:
        JumpOut();
        return;
    }
}

void DriveVehicle::Seat() {
    DrivingCamera(carComponents->cameraViewSetting);
    // The move in inCar ends with its clip and may stop short, so the player is set exactly on the
    // seat he is parented to.
    transform()->set_localPosition({});
    if (m_VehicleControl) m_VehicleControl->SetVehicle_Player(true);
    if (gameUI) gameUI->ShowVehicle_UI(true, m_AIVehicle.get());
    // Set last: from the next frame on, Sit goes to the exit and water tests instead of seating
    // him again.
    isDriving = true;
}

void DriveVehicle::DrivingCamera(const CameraViewSetting& s) {
    if (playerCam) playerCam->SetActive(false);
    if (characterComponents && characterComponents->thirdPersonController)
        characterComponents->thirdPersonController->ResetCamera();
    VehicleCamera* cam = vehicleCamera.get();
    if (!cam) return;
    cam->cameraSwitchView = s.cameraViews;
    cam->distance = s.distance;
    cam->height = s.height;
    cam->Angle = s.Angle;
    // The root is taken from the handle, failing that from the vehicle, and failing that from the
    // player; its first child is followed, or the root itself if it has none.
    Transform* root = handleTrigger ? handleTrigger->root() : m_AIVehicle ? m_AIVehicle->transform() : transform();
    cam->target = root->childCount() > 0 ? root->GetChild(0) : root;
    // Switched on after the settings are written, so the camera does not come up with those of the
    // vehicle driven before.
    cam->gameObject()->SetActive(true);
}

void DriveVehicle::ExitTest() {
    // In the keyboard mode F asks to leave; in the other mode a cleared GameControl::driving does,
    // the same flag that asked to get in.
    const bool wanted = simple() ? Input::GetKey("F") : !GameControl::driving;
    if (!wanted) return;
    m_AIVehicle->Event_Exit_Vehicle();
    // The limit itself counts as a jump: at 20 the player is thrown out, at 19.9 he steps out
    // through the door.
    Advance(m_AIVehicle->vehicleSpeed >= kJumpOutSpeed ? PlayerCarStatus::jumpCar : PlayerCarStatus::OutCar);
    m_AIVehicle->vehicleStatus = VehicleStatus::EmptyOn;
    play(&SoundManager::openDoor);
}

void DriveVehicle::WaterTest(bool isCar) {
    const float y = transform()->position().y;
    // At height -5 the camera keeps its own clamp, at -6 it gets the low one, and at -6.7 the
    // player also swims out.
    if (VehicleCamera* cam = vehicleCamera.get()) cam->BottomClamp = y > kLowCameraHeight ? cam->bottom_Clamp : kLowCameraClamp;
    if (y <= kLowCameraHeight && y < kSwimOutHeight) Swim_Out(isCar);
}

void DriveVehicle::FinishGetOut() {
    gettingOnCar = false;
    transform()->SetParent(nullptr);
    // Must run while m_AIVehicle still names the car left behind, since it also puts that car back
    // on layer 0 and hides the vehicle HUD.
    ComponentsStatus(true);
    play(&SoundManager::closeDoor);
    upright(transform());
    playerCarStatus = PlayerCarStatus::Idle;
    if (m_VehicleControl) m_VehicleControl->SetVehicle_Player(false);
    if (m_Animator) m_Animator->SetBool(driveCarHash_, false);
}

// Called each frame of the jumpCar step and paced by the ragdoll: Idle launches it, ResettingBones
// ends the jump, and in the states between the door just keeps swinging.
void DriveVehicle::JumpOut() {
    isDriving = false;
    if (gameUI) {
        gameUI->ShowVehicle_UI(false, nullptr);
        gameUI->ShowPlayer_UI(true);
    }
    if (!NoDoor()) TurnDoor(door.get(), kFlungDoor, kFlungDoorTurn);
    if (vehicleCamera) vehicleCamera->isJumpingCar = true;
    transform()->SetParent(nullptr);
    RagDoll* rag = ragDoll.get();
    // With no ragdoll there is no state to wait for, so the jump ends at once.
    if (!rag) {
        FinishJump();
        return;
    }
    if (rag->_currentState == RagDoll_State::Idle) {
        if (JumpPos) transform()->set_position(JumpPos->position());
        // The push goes along the right axis of the jump point: with the default force and a right
        // axis of (1, 0, 0) it is (400, 0, 0).
        const Vector3 push = (JumpPos ? JumpPos->right() : transform()->right()) * car_jumpForce;
        rag->TriggerRagdoll(push, transform()->position());
        rag->canRagdollHurt = true;
    }
    if (rag->_currentState == RagDoll_State::ResettingBones) FinishJump();
}

void DriveVehicle::FinishJump() {
    gettingOnCar = false;
    BackOnFoot();
    playerCarStatus = PlayerCarStatus::Idle;
    if (m_Animator) m_Animator->SetBool(driveCarHash_, false);
    if (m_VehicleControl) m_VehicleControl->SetVehicle_Player(false);
    // BackOnFoot does not go through ComponentsStatus, so the minimap has to be turned back to the
    // player separately.
    ChangeMiniMap_Target(true);
}

// What every jump out ends with, once the ragdoll starts getting up.
void DriveVehicle::BackOnFoot() {
    // The ragdoll has already placed the player, so this only restores cameras, control and
    // physics, and leaves his position alone.
    OnFootCamera();
    if (CharacterComponents* cc = characterComponents.get()) {
        if (cc->thirdPersonController) cc->thirdPersonController->enabled = true;
        if (cc->myCollider) cc->myCollider->enabled = true;
        if (cc->myRigidbody) cc->myRigidbody->isKinematic = false;
    }
    if (repair_Kit) repair_Kit->interactable = false;
    // Layer 0 differs from the player's own layer while driving, and so also lifts the ignored
    // contacts with the blocker and the swim surface.
    SetVehicleLayer(0);
    AIManager* ai = AIManager::Instance.get();
    if (ai && ai->isWanted && m_AIVehicle) m_AIVehicle->Rename_Tag(true);
    if (ai) ai->playerIsDriving = false;
    upright(transform());
}

void DriveVehicle::OnFootCamera() {
    if (vehicleCamera) {
        vehicleCamera->gameObject()->SetActive(false);
        // Ends the jumping state that the jump and swim exits set on the camera; left set, it
        // would carry over to the next ride.
        vehicleCamera->isJumpingCar = false;
    }
    if (playerCam) playerCam->SetActive(true);
}

void DriveVehicle::Swim_Out(bool isCar) {
    if (m_AIVehicle) m_AIVehicle->Event_Exit_Vehicle();
    // The get-in contact comes from this trigger, so with it inactive the sunken vehicle cannot be
    // entered again. Its transform still gives the place to surface at.
    if (handleTrigger) handleTrigger->gameObject()->SetActive(false);
    isDriving = false;
    // In the button mode a flag left set would count as a wish to get in at the next handle.
    GameControl::driving = false;
    if (!isCar) {
        SwimOffBike();
        return;
    }
    if (!NoDoor()) TurnDoor(door.get(), kFlungDoor, kFlungDoorTurn);
    if (vehicleCamera) vehicleCamera->isJumpingCar = true;
    transform()->SetParent(nullptr);
    if (handleTrigger) {
        const Vector3 h = handleTrigger->position();
        // Only the height is fixed: a handle at (10, -7, 4) puts the player at (10, -6.5, 4), just
        // above the swim-out limit of -6.6.
        transform()->set_position({h.x, kSwimOutPlace, h.z});
    }
    OnFootCamera();
    // The collider and the physics come back only after the player has been detached and moved to
    // the handle.
    ComponentsStatus(true);
    gettingOnCar = false;
    upright(transform());
    playerCarStatus = PlayerCarStatus::Idle;
    if (m_VehicleControl) m_VehicleControl->SetVehicle_Player(false);
    if (m_Animator) m_Animator->SetBool(driveCarHash_, false);
    if (m_AIVehicle)
        if (auto* body = m_AIVehicle->GetComponent<Rigidbody>()) body->drag = kSinkingDamping;
}

// Serves both kinds of vehicle, hence both flags. Detaching the player is left to the caller, as
// GetinCar and GetinBike do right after it.
void DriveVehicle::DrivingOff() {
    ComponentsStatus(true);
    OnFootCamera();
    gettingOnCar = gettingOnBike = isDriving = false;
    GameControl::driving = false;
}

void DriveVehicle::SetVehicleLayer(int layer) {
    if (!m_AIVehicle) return;
    // Entering passes the player's layer and leaving passes 0, so the same loop both sets and
    // lifts the ignored pairs.
    m_AIVehicle->gameObject()->layer = layer;
    // The driven car shares the player's layer; keep it off the player's own blocker and the swimmer's floor.
    const bool ignore = layer == gameObject()->layer;
    for (Collider* c : m_AIVehicle->gameObject()->GetComponentsInChildren<Collider>(true)) {
        // Triggers have no solid contacts to ignore.
        if (c->isTrigger) continue;
        if (collisionBlocker) Physics::IgnoreCollision(c, collisionBlocker.get(), ignore);
        if (swimSurface) Physics::IgnoreCollision(c, swimSurface.get(), ignore);
    }
}

// True means on foot, false in a vehicle. The kinematic flag, the repair button and
// playerIsDriving therefore take the opposite value.
void DriveVehicle::ComponentsStatus(bool active) {
    if (CharacterComponents* cc = characterComponents.get()) {
        if (cc->myCollider) cc->myCollider->enabled = active;
        if (cc->myRigidbody) cc->myRigidbody->isKinematic = !active;
        if (Shooter_Controller_3rd_Person* shooter = cc->shooter_Controller_3Rd_Person.get()) {
            // The weapon is reset before the shooter may be switched off, and on both ways, so he
            // enters and leaves a vehicle in hand combat.
            shooter->Reset_to_Hand_Combat();
            shooter->enabled = active;
        }
        if (cc->thirdPersonController) cc->thirdPersonController->enabled = active;
    }
    if (m_AIVehicle) m_AIVehicle->ReduceVehicle_Health(0, false, false);
    if (gameUI) {
        gameUI->ShowPlayer_UI(active);
        gameUI->ShowVehicle_UI(false, nullptr);
    }
    if (repair_Kit) repair_Kit->interactable = !active;
    if (AIManager::Instance) AIManager::Instance->playerIsDriving = !active;
    ChangeMiniMap_Target(active);
    SetVehicleLayer(active ? 0 : gameObject()->layer);
}

void DriveVehicle::ChangeMiniMap_Target(bool _active) {
    Transform* source = _active ? transform() : (m_AIVehicle ? m_AIVehicle->transform() : transform());
    // The first child is what turns, for player and vehicle alike; an object without children
    // gives its own rotation.
    miniMapRotationSource = source->childCount() > 0 ? source->GetChild(0) : source;
}

void DriveVehicle::RepairVehicle() {
    if (m_AIVehicle) m_AIVehicle->RepairVehicle();
}

// The narrow form of ComponentsStatus: collider, body and controller only, with HUD, layers,
// minimap and shooter left as they are.
void DriveVehicle::jumpComponentsStatus(bool active) {
    if (CharacterComponents* cc = characterComponents.get()) {
        if (cc->myCollider) cc->myCollider->enabled = active;
        if (cc->myRigidbody) cc->myRigidbody->isKinematic = !active;
        if (cc->thirdPersonController) cc->thirdPersonController->enabled = active;
    }
}

// The strings are the names the members are found by. The vehicle references are not registered;
// TakeCar and TakeBike fill them at each entry.
void DriveVehicle::reflect(Reflect& r) {
    r.field("isDriving", isDriving);
    r.field("playerCarStatus", playerCarStatus);
    r.field("playerBikeStatus", playerBikeStatus);
    r.field("gettingOnCar", gettingOnCar);
    r.field("gettingOnBike", gettingOnBike);
    r.field("car_jumpForce", car_jumpForce);
    r.field("bike_jumpForce", bike_jumpForce);
    r.method("ComponentsStatus", &DriveVehicle::ComponentsStatus);
    r.method("ChangeMiniMap_Target", &DriveVehicle::ChangeMiniMap_Target);
    r.method("Swim_Out", &DriveVehicle::Swim_Out);
    r.method("DrivingOff", &DriveVehicle::DrivingOff);
    r.method("RepairVehicle", &DriveVehicle::RepairVehicle);
    r.method("Change_PlayerStatus", &DriveVehicle::Change_PlayerStatus);
    r.method("jumpComponentsStatus", &DriveVehicle::jumpComponentsStatus);
}
