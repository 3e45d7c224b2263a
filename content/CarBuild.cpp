#include "content/CarBuild.h"

#include <memory>
#include <string>

#include "content/CarFittings.h"
#include "content/CarShapes.h"
#include "content/DataTables.h"
#include "content/MenuLayout.h"
#include "content/UiBuild.h"
#include "content/world/WorldLayers.h"
#include "content/world/WorldScenes.h"
#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoldControl.h"
#include "engine/ui/Image.h"
#include "game/frame/Player_Stats.h"
#include "game/population/AIManager.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/GameControl.h"
#include "game/vehicles/Skidmarks.h"
#include "game/vehicles/VehicleCamera.h"
#include "game/vehicles/VehicleControl.h"
#include "game/vehicles/WheelSkidmarks.h"

using namespace engine;

namespace content {

namespace {

// One car of the table: its look and what sets it apart on the road.
struct CarRecipe {
    const char* name;
    CarShape shape;
    float mass;
    float drag;
    bool nitro;
    bool frontDrive;
    bool backDrive;
    float carType = 0;   // which get-in animations; 3 has no door
};

// Tuned on the tuning strip (bench/car_tuning.cpp). The gears' torque is large for a car's weight, so the
// body is heavy; light wheels carry little spin of their own, so the speed limit and the brakes hold at once.
// The speed limit holds the top speed; drag lets the last gear reach it. All four wheels drive: on
// one axle the tyres spin and the box shifts up on wheel spin long before the road speed calls for it.
constexpr float kCarMass = 6000;
constexpr float kWheelMass = 150;
constexpr float kCarDrag = 0.04f;

CarRecipe coupe() {
    CarRecipe s{"Street Coupe", {}, kCarMass, kCarDrag, false, true, true};
    s.shape.paint = Color::rgba8(40, 90, 190);
    s.shape.track = 1.4f;
    return s;
}

CarRecipe sports() {
    CarRecipe s{"Sports Car", {}, kCarMass, kCarDrag, true, true, true};
    s.shape.paint = Color::rgba8(220, 40, 30);
    s.shape.length = 4.4f;
    s.shape.bodyHeight = 0.45f;
    s.shape.cabinHeight = 0.45f;
    s.shape.cabinLength = 1.8f;
    s.shape.track = 1.4f;
    s.shape.rim = Color::rgba8(230, 190, 60);
    s.carType = 1;
    return s;
}

CarRecipe offroader() {
    CarRecipe s{"Off-Roader", {}, kCarMass, kCarDrag, false, true, true};
    s.shape.paint = Color::rgba8(70, 110, 60);
    s.shape.bodyLift = 0.45f;
    s.shape.bodyHeight = 0.7f;
    s.shape.cabinHeight = 0.7f;
    s.shape.cabinLength = 2.4f;
    s.shape.cabinShift = -0.4f;
    s.shape.track = 1.4f;
    s.shape.wheelWidth = 0.34f;
    s.shape.spokes = 6;
    s.carType = 3;
    return s;
}

} // namespace

Template smoke_template() {
    return Template{"Tyre Smoke", [](GameObject& root) {
        auto* ps = root.AddComponent<ParticleSystem>();
        ps->loop = true;
        ps->duration = 1;
        ps->emission.enabled = false;
        ps->emission.rateOverTime = 30;
        ps->startColor = Color::rgba8(200, 200, 200, 150);
        // Puffs that drift up and spread slowly behind the wheel.
        ps->startSpeed = 0.8f;
        ps->startLifetime = 1.2f;
        ps->startSize = 0.35f;
        ps->gravityModifier = -0.05f;
        auto* src = root.AddComponent<AudioSource>();
        src->loop = true;
        src->playOnAwake = false;
    }};
}

ParticleSystem* flame(Transform* car, const char* name, Vector3 at) {
    GameObject* o = GameObject::Create(name, car);
    o->transform()->set_localPosition(at);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->loop = true;
    ps->startColor = Color::rgba8(90, 160, 255);
    ps->emission.rateOverTime = 0;
    ps->startSpeed = 2;
    ps->startLifetime = 0.2f;
    ps->startSize = 0.15f;
    ps->gravityModifier = 0;
    ps->Play();
    return ps;
}

namespace {

// The centre of mass sits below the road (a low centre keeps the car on its wheels), so tyre forces pushing at
// the road would pitch the nose down under throttle and lift it under braking, loading one axle past its
// travel. Pushing at the centre's height, they move the car without tipping it.
float tyre_force_height(const VehicleControl& vc, const WheelCollider& w) {
    const float restTravel = w.suspensionDistance * (1 - Mathf::Clamp01(w.suspensionSpring.targetPosition));
    const float restContact = w.transform()->localPosition().y + w.center.y - restTravel - w.radius;
    return vc.carSetting.shiftCentre.y - restContact;
}

void build_car(GameObject& root, const CarRecipe& recipe) {
    root.tag = "Vehicle";
    Transform* car = root.transform();
    const CarShape& s = recipe.shape;
    // The first child is the camera pivot the driving camera chases and the minimap follows.
    GameObject* pivot = GameObject::Create("CameraPivot", car);
    pivot->transform()->set_localPosition({0, s.bodyLift + s.bodyHeight + s.cabinHeight * 0.5f, 0});
    CarShapeParts parts = build_car_shape(car, s);

    auto* box = root.AddComponent<BoxCollider>();
    const float height = s.bodyHeight + s.cabinHeight;
    box->size = {s.width, height, s.length};
    box->center = {0, s.bodyLift + height * 0.5f, 0};
    auto* body = root.AddComponent<Rigidbody>();
    body->mass = recipe.mass;
    body->drag = recipe.drag;
    body->angularDrag = 0.5f;

    auto* ai = root.AddComponent<AIVehicle>();
    ai->vehicleStatus = VehicleStatus::EmptyOff;
    ai->hasNitro = recipe.nitro;

    auto* engineSound = root.AddComponent<AudioSource>();
    engineSound->clip = Audio::clips().get("engine_car_loop");
    engineSound->loop = true;
    engineSound->mute = true;
    engineSound->spatialBlend = 1;
    engineSound->maxDistance = 60;
    engineSound->volume = 0.5f;

    auto* vc = root.AddComponent<VehicleControl>();
    vc->carWheels.wheels.frontWheelDrive = recipe.frontDrive;
    vc->carWheels.wheels.backWheelDrive = recipe.backDrive;
    vc->carWheels.wheels.frontRight = parts.wheels[0];
    vc->carWheels.wheels.frontLeft = parts.wheels[1];
    vc->carWheels.wheels.backRight = parts.wheels[2];
    vc->carWheels.wheels.backLeft = parts.wheels[3];
    vc->carWheels.setting.Radius = s.wheelRadius;
    vc->carWheels.setting.Weight = kWheelMass;
    vc->carSetting.carSteer = parts.steeringWheel;
    for (Light* l : parts.brakeLights) vc->carLights.brakeLights.emplace_back(l);
    for (Light* l : parts.reverseLights) vc->carLights.reverseLights.emplace_back(l);
    vc->Engine_AudioSourec = engineSound;
    vc->carParticles.brakeParticlePerfab = smoke_template();
    if (recipe.nitro) {
        const float back = -s.length * 0.5f - 0.1f, y = s.bodyLift + 0.1f;
        vc->carParticles.shiftParticle1 = flame(car, "NitroFlame_R", {0.35f, y, back});
        vc->carParticles.shiftParticle2 = flame(car, "NitroFlame_L", {-0.35f, y, back});
    }
    vc->SetUP_Vehicle();
    // The controller moves the centre of mass down when first driven; a parked car already has it there, so
    // it stands on its tyres the same way before anyone drives it.
    body->centerOfMass = vc->carSetting.shiftCentre;
    vc->Disable_CarWheels();
    vc->SetAuto_Front_Wheel();
    for (VehicleControl::WheelComponent& w : vc->wheels) {
        if (!w.collider) continue;
        w.collider->forceAppPointDistance = tyre_force_height(*vc, *w.collider);
        auto* marks = w.collider->gameObject()->AddComponent<WheelSkidmarks>();
        marks->SetUP_WheelSkid();
    }
    fit_car(root, s, parts, recipe.carType);
}

Template car_template(CarRecipe recipe) {
    return Template{recipe.name, [recipe](GameObject& root) { build_car(root, recipe); }};
}

GameObject* skidmark_object() {
    GameObject* o = GameObject::Create("Skidmarks");
    o->AddComponent<MeshFilter>();
    auto* r = o->AddComponent<MeshRenderer>();
    r->vertexAlpha = true;
    return o;
}

// The driving camera: a virtual camera over the on-foot one, switched on while the player drives.
VehicleCamera* driving_camera() {
    GameObject* o = GameObject::Create("VehicleCamera");
    auto* vcam = o->AddComponent<VirtualCamera>();
    vcam->priority = 20;
    auto* cam = o->AddComponent<VehicleCamera>();
    cam->lineOfSightMask = (1 << world::kGroundLayer) | (1 << world::kBuildingLayer) | (1 << world::kRoadLayer) |
                           (1 << world::kSideWalkLayer);
    cam->targetTemp = GameObject::Create("JumpOutLook")->transform();
    o->SetActive(false);
    return cam;
}

Button* hold_button(Transform* parent, const char* name, const char* label, Vector2 anchor, Vector2 at, Vector2 size,
                    GameControl* gc, std::function<void()> down, std::function<void()> up) {
    Button* b = menu_button(name, parent, label, anchor, at, size);
    auto* hold = b->gameObject()->AddComponent<HoldControl>();
    hold->onDown.add(gc, std::move(down));
    hold->onUp.add(gc, std::move(up));
    return b;
}

// The touch driving controls inside the vehicle panel, and the get-in button on the HUD (hidden until a car is
// near). The camera switch works in either mode.
void build_driving_controls(GameControl* gc, Transform* hud) {
    Transform* panel = hud ? hud->Find("Vehicle_UI") : nullptr;
    if (!panel) return;
    Ref<GameControl> g = gc;
    Button* view = menu_button("Camera_Button", panel, "View", {1, 1}, {-170, -300}, {140, 90});
    on_click(view, gc, [g] { g->CameraSwitch(); });
    if (Transform* nitro = panel->Find("Nitro_Button"))
        on_click(nitro->gameObject()->GetComponent<Button>(), gc, [g] { g->VehicleShift(true); });

    GameObject* touch = GameObject::Create("Touch_Controls", panel);
    stretch(touch);
    Transform* t = touch->transform();
    hold_button(t, "Accel_Button", "GO", {1, 0}, {-640, 120}, {150, 170}, gc, [g] { g->VehicleAccelForward(1); },
                [g] { g->VehicleAccelForward(0); });
    hold_button(t, "Reverse_Button", "STOP", {1, 0}, {-810, 100}, {150, 130}, gc, [g] { g->VehicleAccelBack(-1); },
                [g] { g->VehicleAccelBack(0); });
    hold_button(t, "SteerLeft_Button", "<", {0, 0}, {130, 130}, {170, 170}, gc, [g] { g->VehicleSteer(-1); },
                [g] { g->VehicleSteer(0); });
    hold_button(t, "SteerRight_Button", ">", {0, 0}, {330, 130}, {170, 170}, gc, [g] { g->VehicleSteer(1); },
                [g] { g->VehicleSteer(0); });
    hold_button(t, "HandBrake_Button", "BRAKE", {1, 0}, {-470, 250}, {160, 100}, gc,
                [g] { g->VehicleHandBrake(true); }, [g] { g->VehicleHandBrake(false); });
    Button* out = menu_button("GetOut_Button", t, "Get Out", {1, 1}, {-170, -420}, {200, 90});
    on_click(out, gc, [g] { g->GetOutVehicle(); });
    gc->touchControls = touch;

    Button* in = menu_button("GetIn_Button", hud, "Get In", {1, 0.5f}, {-170, 0}, {200, 110});
    on_click(in, gc, [g] { g->GetInVehicle(); });
    in->gameObject()->SetActive(false);
    gc->getInVehicle = in->gameObject();
}

} // namespace

// An unseen floor under a parked car, so it stands still while the city around it is still loading.
void parking_floor(Vector3 at) {
    GameObject* floor = GameObject::Create("Parking Ground");
    floor->layer = world::kGroundLayer;
    floor->transform()->set_position(at + Vector3{0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {7, 1, 3.5f};
}

std::vector<Template> car_templates() { return {car_template(coupe()), car_template(sports()), car_template(offroader())}; }
std::vector<CarShape> car_shapes() { return {coupe().shape, sports().shape, offroader().shape}; }

void build_cars(GameObject* player, GameObject* hud) {
    AIManager* ai = World::get().find_first<AIManager>();
    GameObject* marks = skidmark_object();
    VehicleCamera* cam = driving_camera();
    if (ai) {
        ai->skidmarks = marks->AddComponent<Skidmarks>();
        ai->vehicleCamera = cam;
    } else {
        marks->AddComponent<Skidmarks>();
    }

    const std::string* mode = App::get().option("controls");
    GameControl::startMode = mode && *mode == "touch" ? ControlMode::touch : ControlMode::simple;
    GameControl::ResetInputs();
    GameObject* control = GameObject::Create("GameControl");
    auto* gc = control->AddComponent<GameControl>();
    gc->vehicleCamera = cam;
    build_driving_controls(gc, hud ? hud->transform() : nullptr);

    std::vector<Template> cars = car_templates();
    if (auto* stats = player->GetComponent<Player_Stats>()) stats->Vehicles_ = cars;

    // Two cars on the road ahead of the spawn, facing along it.
    const world::Pose spawn = world::player_spawn();
    const Vector3 ahead = spawn.rotation * Vector3::forward();
    const Vector3 roadward = spawn.rotation * Vector3::right();
    // In the lane next to the sidewalk the player starts on.
    const Vector3 parked[2] = {spawn.position + ahead * 9 + roadward * 5.5f, spawn.position + ahead * 18 + roadward * 5.5f};
    const char* names[2] = {"Parked Coupe", "Parked Sports Car"};
    for (int k = 0; k < 2; ++k) {
        Vector3 at = parked[k];
        at.y = 0;
        parking_floor(at);
        GameObject* car = Instantiate(cars[size_t(k)], at + Vector3{0, 0.05f, 0}, spawn.rotation);
        car->name = names[k];
    }
}

} // namespace content
