#pragma once
// Getting in and out of cars and on and off motorbikes: a held F (or the get-in button) at a handle starts an
// animated sequence (walk to the handle, open the door, throw the driver out, sit, close the door; or swing onto
// the bike); F again gets out, or jumps out as a ragdoll at speed, as does a motorbike crash; a vehicle sunk under
// the water line is swum out of. Switches the player between the on-foot and the driving components, cameras and
// HUD.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "game/vehicles/CameraViewSetting.h"
#include "game/vehicles/PlayerBikeStatus.h"
#include "game/vehicles/PlayerCarStatus.h"

class AIVehicle;
class BikeAnimation;
class BikeComponents;
class BikeControl_Bike;
class CarComponents;
class CharacterComponents;
class GameUI;
class RagDoll;
class VehicleCamera;
class VehicleControl;

class DriveVehicle : public engine::Component {
public:
    // Vehicle speed from which getting out is a jump.
    static constexpr float kJumpOutSpeed = 20;
    // Heights against the water line: the camera may look further down below the first; below the second the
    // player swims out, placed at the third.
    static constexpr float kLowCameraHeight = -5.5f;
    static constexpr float kLowCameraClamp = -7;
    static constexpr float kSwimOutHeight = -6.6f;
    static constexpr float kSwimOutPlace = -6.5f;

    engine::Ref<engine::Button> repair_Kit;
    engine::Ref<RagDoll> ragDoll;
    engine::Ref<engine::Transform> fov_miniMapItem;
    bool isDriving = false;
    engine::Ref<engine::GameObject> playerCam;
    engine::Ref<VehicleCamera> vehicleCamera;
    engine::Ref<GameUI> gameUI;
    engine::Ref<CharacterComponents> characterComponents;
    PlayerCarStatus playerCarStatus = PlayerCarStatus::Idle;
    PlayerBikeStatus playerBikeStatus = PlayerBikeStatus::Idle;
    bool gettingOnCar = false;
    bool gettingOnBike = false;
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<CarComponents> carComponents;
    engine::Ref<BikeComponents> bikeComponents;
    engine::Ref<BikeAnimation> bikeAnimation;
    engine::Ref<AIVehicle> m_AIVehicle;
    engine::Ref<VehicleControl> m_VehicleControl;
    engine::Ref<BikeControl_Bike> m_BikeControl;
    engine::Ref<engine::Transform> handleTrigger;
    engine::Ref<engine::Transform> door;
    engine::Ref<engine::Transform> sitPoint;
    engine::Ref<engine::Transform> JumpPos;
    float car_jumpForce = 400;
    float bike_jumpForce = 400;
    // Where the minimap camera, the player's marker and the field-of-view marker take their rotation from.
    engine::Ref<engine::Transform> miniMapRotationSource;
    // What a driven car must not meet: the player's own blocker capsule and the swimmer's floor.
    engine::Ref<engine::Collider> collisionBlocker;
    engine::Ref<engine::Collider> swimSurface;

    void Start() override;
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void ComponentsStatus(bool active);
    void ChangeMiniMap_Target(bool _active);
    void Swim_Out(bool isCar);
    void DrivingOff();
    void RepairVehicle();
    void Change_PlayerStatus(int i) { playerCarStatus = PlayerCarStatus(i); }
    void jumpComponentsStatus(bool active);

    void reflect(engine::Reflect& r) override;

private:
    bool TakeCar(engine::Transform* handle);
    bool TakeBike(engine::Transform* handle);
    void GetinCar();
    void GetinBike();
    void AdvanceBike(PlayerBikeStatus step);
    void SeatOnBike();
    void BikeExitTest();
    void FinishGetOff();
    void JumpOffBike();
    void FinishBikeJump();
    void SwimOffBike();
    void DrivingCamera(const CameraViewSetting& s);
    void BackOnFoot();
    void Advance(PlayerCarStatus step);
    float NormalizedTime() const;
    void Seat();
    void ExitTest();
    void WaterTest(bool isCar);
    void FinishGetOut();
    void JumpOut();
    void FinishJump();
    void OnFootCamera();
    void SetVehicleLayer(int layer);
    void TurnDoor(engine::Transform* d, engine::Vector3 euler, float degreesPerSecond);
    void IgnoreCarContacts(bool ignore);
    bool NoDoor() const;

    int carTypeHash_ = 0, carStatusHash_ = 0, driveCarHash_ = 0, bikeStatusHash_ = 0, driveBikeHash_ = 0,
        bikeNullHash_ = 0;
};
