#include "content/BikeBuild.h"

#include "content/BikeShapes.h"
#include "content/CarBuild.h"
#include "content/CarFittings.h"
#include "content/world/WorldScenes.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/frame/Player_Stats.h"
#include "game/player/DriveVehicle.h"
#include "game/vehicles/BikeAnimation.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/BikeComponents.h"
#include "game/vehicles/BikeControl_Bike.h"
#include "game/vehicles/HandleTrigger.h"
#include "game/vehicles/WheelSkidmarks.h"

using namespace engine;

namespace content {

namespace {

// The vehicle table's fourth entry.
constexpr size_t kMotorbikeIndex = 3;
// As heavy as the springs carry within their travel (half the weight on each wheel); light wheels keep little
// spin of their own.
constexpr float kBikeMass = 1000;
constexpr float kWheelMass = 150;
constexpr float kBikeDrag = 0.04f;
// The tyres' grip over their friction curves: the rear tyre spins up under full throttle and its sliding grip
// sets the pull, so at grip 1 the bike crawled to 100 in half a minute. At 4 it keeps the cars' bands: 100 in
// about 7 s, a top speed at the limit, a stop from 100 in about 70 m. Mass changes none of these: the pull and
// the braking grow with the weight on the tyres.
constexpr float kTyreGrip = 4;
// Where the player stands to get on, and where his feet's point sits while riding (the hips then rest on the
// saddle, within reach of the grips and the foot rests).
const Vector3 kHandleAt{-0.55f, 0, -0.15f};
const Vector3 kRiderAt{0, 0, -0.1f};
// Degrees the parked bike is turned out of the curb lane.
constexpr float kParkedAngleOut = 12;

void build_bike(GameObject& root) {
    root.tag = "Vehicle";
    Transform* bike = root.transform();
    const BikeShape s;
    // The first child is the camera pivot the driving camera chases and the minimap follows.
    GameObject* pivot = GameObject::Create("CameraPivot", bike);
    pivot->transform()->set_localPosition({0, 1.0f, 0});
    // The visual body turns about the rear tyre's contact: a wheelie lifts the nose, a lean rolls on the tyres.
    const Vector3 bodyAt{0, 0, -s.wheelBase * 0.5f};
    GameObject* mainBody = GameObject::Create("MainBody", bike);
    mainBody->transform()->set_localPosition(bodyAt);
    BikeShapeParts parts = build_bike_shape(bike, mainBody->transform(), bodyAt, s, true);
    // The wheels' own colliders, used only when a crashed bike tumbles.
    for (Transform* w : {parts.frontWheel, parts.backWheel}) {
        auto* c = w->gameObject()->AddComponent<SphereCollider>();
        c->radius = s.wheelRadius;
        c->enabled = false;
    }

    auto* box = root.AddComponent<BoxCollider>();
    box->size = {0.45f, 0.6f, 1.7f};
    box->center = {0, 0.8f, 0};
    auto* body = root.AddComponent<Rigidbody>();
    body->mass = kBikeMass;
    body->drag = kBikeDrag;
    body->angularDrag = 10;

    auto* ai = root.AddComponent<AIVehicle>();
    ai->vehicleStatus = VehicleStatus::EmptyOff;
    ai->hasNitro = true;
    // A badly damaged bike smokes from its engine, under the tank, and blows up as the cars do.
    Transform* smoke = GameObject::Create("SmokePos", bike)->transform();
    smoke->set_localPosition({0, 0.6f, 0.2f});
    ai->smokePos = smoke;
    ai->Explosion = car_explosion_template();

    auto* engineSound = root.AddComponent<AudioSource>();
    engineSound->clip = Audio::clips().get("engine_car_loop");
    engineSound->loop = true;
    engineSound->mute = true;
    engineSound->spatialBlend = 1;
    engineSound->maxDistance = 60;
    engineSound->volume = 0.5f;

    auto* bc = root.AddComponent<BikeControl_Bike>();
    bc->bikeWheels.wheels.wheelFront = parts.frontWheel;
    bc->bikeWheels.wheels.wheelBack = parts.backWheel;
    bc->bikeWheels.wheels.AxleFront = parts.frontAxle;
    bc->bikeWheels.wheels.AxleBack = parts.backAxle;
    bc->bikeWheels.setting.Radius = s.wheelRadius;
    bc->bikeWheels.setting.Weight = kWheelMass;
    bc->bikeSetting.MainBody = mainBody->transform();
    bc->bikeSetting.stiffness = kTyreGrip;
    bc->bikeSetting.bikeSteer = parts.handlebar;
    bc->bikeLights.brakeLights.emplace_back(parts.brakeLight);
    bc->Engine_AudioSource = engineSound;
    bc->bikeParticles.brakeParticlePerfab = smoke_template();
    const float back = -s.wheelBase * 0.5f - 0.2f;
    bc->bikeParticles.shiftParticle1 = flame(bike, "NitroFlame_R", {0.12f, 0.45f, back});
    bc->bikeParticles.shiftParticle2 = flame(bike, "NitroFlame_L", {-0.12f, 0.45f, back});
    bc->SetUP_Vehicle();
    for (BikeControl_Bike::WheelComponent& w : bc->wheels) {
        if (!w.collider) continue;
        auto* marks = w.collider->gameObject()->AddComponent<WheelSkidmarks>();
        marks->SetUP_WheelSkid();
    }

    // What getting on needs: the handle three levels down, standing on the ground by the bike's left and facing
    // ahead (its first child is the get-off point, a step further out), and the rider's seat: his feet's point
    // under the saddle, on the leaning body so he leans and lifts with it.
    auto* parts_ = root.AddComponent<BikeComponents>();
    Transform* handles = GameObject::Create("Handles", bike)->transform();
    Transform* side = GameObject::Create("LeftSide", handles)->transform();
    GameObject* handleObj = GameObject::Create("HandleTrigger", side);
    handleObj->tag = "HandleTrigger";
    handleObj->AddComponent<HandleTrigger>();
    Transform* handle = handleObj->transform();
    handle->set_localPosition(kHandleAt);
    auto* trigger = handleObj->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {1.0f, 2, 1.4f};
    trigger->center = {0, 1, 0};
    GameObject::Create("GetOffPoint", handle)->transform()->set_localPosition({-0.4f, 0, 0});
    Transform* sit = GameObject::Create("SitPoint", mainBody->transform())->transform();
    sit->set_localPosition(kRiderAt - bodyAt);
    parts_->bikeControl = bc;
    parts_->handleTrigger = handle;
    parts_->sitPoint = sit;
    parts_->rightHand = parts.gripRight;
    parts_->leftHand = parts.gripLeft;
    parts_->rightFoot = parts.footRight;
    parts_->leftFoot = parts.footLeft;
    parts_->myBike = bike;
}

} // namespace

Template motorbike_template() { return Template{"Motorbike", [](GameObject& root) { build_bike(root); }}; }

void build_bikes(GameObject* player) {
    Template bike = motorbike_template();
    if (auto* stats = player ? player->GetComponent<Player_Stats>() : nullptr) {
        if (stats->Vehicles_.size() <= kMotorbikeIndex) stats->Vehicles_.resize(kMotorbikeIndex + 1);
        stats->Vehicles_[kMotorbikeIndex] = bike;
    }
    if (player) {
        auto* rider = player->AddComponent<BikeAnimation>();
        rider->driveVehicle = player->GetComponent<DriveVehicle>();
        if (rider->driveVehicle) rider->driveVehicle->bikeAnimation = rider;
    }
    // Just before the two parked cars, in the lane next to the spawn's sidewalk, on an unseen floor of its own,
    // facing away from them and angled out toward the road, so riding straight off clears the job trucks parked
    // along the curb behind the spawn.
    const world::Pose spawn = world::player_spawn();
    Vector3 at = spawn.position + spawn.rotation * Vector3{5.5f, 0, 3};
    at.y = 0;
    parking_floor(at);
    GameObject* parked = Instantiate(bike, at + Vector3{0, 0.05f, 0}, spawn.rotation * Quaternion::Euler(0, 180 - kParkedAngleOut, 0));
    parked->name = "Parked Motorbike";
}

} // namespace content
