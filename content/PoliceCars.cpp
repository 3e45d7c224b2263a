/*
 * Builds the police car and the military vehicle as templates, from one recipe each: the recipe
 * holds the shape, mass, health and torques, and a single builder turns it into a car when the
 * template is built. The builder's order matters, since later steps borrow from earlier ones: the
 * shape gives the wheels, the vehicle controller takes them, and the police driver takes the
 * controller's wheel colliders along with the sensors, door and officers. The officers are full
 * gunmen from the police template with most of their parts switched off. Registering stores both
 * templates in the AIManager and spawns nothing.
 */
#include "content/PoliceCars.h"
#include "content/SharedMeshes.h"

#include <memory>
#include <string>

#include "content/CarFittings.h"
#include "content/CarShapes.h"
#include "content/PoliceUnits.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "game/police/AI_Police.h"
#include "game/police/AI_Shooter.h"
#include "game/police/Police_Car.h"
#include "game/population/AIManager.h"
#include "game/population/AI_Health.h"
#include "game/population/AI_Pedestrian.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/DetachObjects.h"
#include "game/vehicles/VehicleControl.h"

using namespace engine;

namespace content {

namespace {

// What sets one unit apart from the other, except for the roof fittings, which the military flag
// picks. `name` points at a string literal, so copies of a recipe stay valid however long a
// template keeps them.
struct UnitRecipe {
    const char* name;
    CarShape shape;
    float mass, health, crashDamage;
    float motorTorque, brakeTorque;
};

// The player's car body and wheels (bench/car_tuning.cpp); the drive is the car's own, its torques scaled to the
// heavy body so it reaches its 100 km/h cap within a few seconds.
constexpr float kCarMass = 6000;
constexpr float kWheelMass = 150;
constexpr float kCarDrag = 0.04f;

UnitRecipe police_car() {
    UnitRecipe u{"PoliceCar", {}, kCarMass, 100, 10, 1400, 6000};
    CarShape& s = u.shape;
    s.paint = Color::rgba8(25, 35, 80);
    s.length = 4.6f;
    s.cabinLength = 2.5f;
    s.cabinShift = -0.35f;
    s.track = 1.4f;
    return u;
}

UnitRecipe military_vehicle() {
    // Brake torque keeps pace with the mass, 6000 for 6000 on the police car and 9000 for 9000
    // here. Motor torque gains on it: 1400 / 6000 is about 0.23 per unit of mass, 2400 / 9000
    // about 0.27.
    UnitRecipe u{"MilitaryVehicle", {}, kCarMass * 1.5f, 250, 20, 2400, 9000};
    CarShape& s = u.shape;
    s.paint = Color::rgba8(75, 85, 55);
    s.glass = Color::rgba8(30, 35, 30);
    s.length = 5.2f;
    s.width = 2.1f;
    s.bodyLift = 0.5f;
    s.bodyHeight = 0.85f;
    s.cabinHeight = 0.8f;
    s.cabinLength = 3.2f;
    s.cabinInset = 0.05f;
    s.cabinShift = -0.5f;
    s.wheelRadius = 0.5f;
    s.wheelWidth = 0.38f;
    s.wheelBase = 3.2f;
    s.track = 1.7f;
    s.spokes = 6;
    s.rim = Color::rgba8(60, 65, 50);
    return u;
}

Transform* point(Transform* parent, const char* name, Vector3 at) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->set_localPosition(at);
    return o->transform();
}

void look(Transform* parent, const char* name, Vector3 at, Vector3 size, Color color) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->set_localPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = shared_box({size.x, size.y, size.z});
    r->color = color;
}

// A gunman in a back seat, everything but his animator off until he is out of the car.
AI_Police* seated_officer(GameObject& car, const char* name, Vector3 seat, float getOutType, Transform* jump,
                          Transform* out) {
    // A child of the car, so he rides along and `seat` is in the car's space. The build has to
    // come before the switching off, because it adds the components in question. AI_Police is used
    // below without a check because the police template adds it to each officer it builds.
    GameObject* o = GameObject::Create(name, car.transform());
    police_template(true).build(*o);
    o->transform()->set_localPosition(seat);
    if (auto* agent = o->GetComponent<NavMeshAgent>()) agent->enabled = false;
    if (auto* walker = o->GetComponent<AI_Pedestrian>()) walker->enabled = false;
    if (auto* health = o->GetComponent<AI_Health>()) health->enabled = false;
    if (auto* shooter = o->GetComponent<AI_Shooter>()) shooter->enabled = false;
    if (auto* capsule = o->GetComponent<CapsuleCollider>()) capsule->enabled = false;
    auto* p = o->GetComponent<AI_Police>();
    p->Anim = o->GetComponent<Animator>();
    p->getOutType = getOutType;
    p->jump_Point = jump;
    p->out_Point = out;
    return p;
}

void build_unit(GameObject& root, const UnitRecipe& u, bool military) {
    const CarShape& s = u.shape;
    Transform* car = root.transform();
    root.tag = "Vehicle";
    // The officers share this layer and their Target_Layer leaves it out, so a ray cast with that
    // mask passes through the car they have just left.
    root.layer = kPoliceLayer;
    CarShapeParts parts = build_car_shape(car, s);
    // Measures are in the car's own space, z forward and x to the right. For the military vehicle
    // the roof is at 0.5 + 0.85 + 0.8 = 2.15, the nose and tail at z 2.6 and -2.6, and the sides
    // at x 1.05 and -1.05.
    const float roof = s.bodyLift + s.bodyHeight + s.cabinHeight;
    const float front = s.length * 0.5f, back = -front, side = s.width * 0.5f;

    auto* box = root.AddComponent<BoxCollider>();
    // The box starts at the body's underside and leaves the gap below it to the wheels. On the
    // military vehicle it is 1.65 high and centred at 0.5 + 0.825 = 1.325, so it spans 0.5 to
    // 2.15.
    const float height = s.bodyHeight + s.cabinHeight;
    box->size = {s.width, height, s.length};
    box->center = {0, s.bodyLift + height * 0.5f, 0};
    auto* body = root.AddComponent<Rigidbody>();
    body->mass = u.mass;
    body->drag = kCarDrag;
    body->angularDrag = 0.5f;

    auto* ai = root.AddComponent<AIVehicle>();
    // Its own driver steers; the player's controller leaves it alone.
    ai->vehicleStatus = VehicleStatus::EmptyOff;
    ai->maxHealth = u.health;
    ai->currentHealth = u.health;
    ai->crashDamage = u.crashDamage;
    // Just above the bonnet and ahead of the cabin: on the military vehicle at z 2.0, where the
    // cabin ends at -0.5 + 1.6 = 1.1.
    ai->smokePos = point(car, "SmokePos", {0, s.bodyLift + s.bodyHeight + 0.05f, front - 0.6f});
    ai->Explosion = car_explosion_template();
    // Made from the same shape as the car, so the wreck matches the unit it replaces.
    ai->dummyCar = car_wreck_template(s);

    auto* engineSound = root.AddComponent<AudioSource>();
    engineSound->clip = Audio::clips().get("engine_car_loop");
    engineSound->loop = true;
    engineSound->spatialBlend = 1;
    engineSound->maxDistance = 60;
    engineSound->volume = 0.4f;

    auto* vc = root.AddComponent<VehicleControl>();
    // The wheels come from the shape in the order front right, front left, back right, back left.
    // They and the settings must be in place before SetUP_Vehicle, and the police driver further
    // down reads the controller's wheels in this same order.
    vc->carWheels.wheels.frontRight = parts.wheels[0];
    vc->carWheels.wheels.frontLeft = parts.wheels[1];
    vc->carWheels.wheels.backRight = parts.wheels[2];
    vc->carWheels.wheels.backLeft = parts.wheels[3];
    vc->carWheels.setting.Radius = s.wheelRadius;
    vc->carWheels.setting.Weight = kWheelMass;
    vc->SetUP_Vehicle();
    vc->Disable_CarWheels();
    vc->SetAuto_Front_Wheel();
    // The controller stays on the car for its wheels and loose parts but does not run.
    vc->enabled = false;

    // Roof: a light bar on the police car, a hatch on the military one.
    if (military) {
        look(car, "Hatch", {0, roof + 0.08f, s.cabinShift}, {0.8f, 0.16f, 0.8f}, Color::rgba8(60, 68, 45));
    } else {
        look(car, "LightBar_Red", {-0.3f, roof + 0.07f, s.cabinShift + 0.4f}, {0.55f, 0.14f, 0.25f},
             Color::rgba8(230, 30, 30));
        look(car, "LightBar_Blue", {0.3f, roof + 0.07f, s.cabinShift + 0.4f}, {0.55f, 0.14f, 0.25f},
             Color::rgba8(30, 80, 240));
        look(car, "Stripe", {0, s.bodyLift + s.bodyHeight * 0.5f, 0}, {s.width + 0.02f, 0.16f, s.length - 0.6f},
             Color::rgba8(235, 235, 240));
    }

    // The back door, hinged at its right edge: it swings out behind the car.
    Transform* door = point(car, "BackDoor", {side - 0.1f, 0, back - 0.02f});
    // The panel is shifted left by the hinge's own offset, which centres it on the car while its
    // right edge stays on the hinge. On the military vehicle the hinge is at x 0.95 and the panel
    // is 1.9 wide, so it spans -0.95 to 0.95. Turning the door node therefore swings the panel
    // round that edge.
    look(door, "DoorPanel", {-(side - 0.1f), s.bodyLift + height * 0.45f, -0.03f},
         {s.width - 0.2f, height * 0.8f, 0.06f}, s.paint);

    // Loose parts: the back list's second is the one the officers knock off as they leave.
    vc->frontDetachs.emplace_back(car_loose_part(root, "Bumper_Front", {0, s.bodyLift + 0.1f, front + 0.08f},
                                                 {s.width, 0.18f, 0.14f}, Color::rgba8(50, 50, 55)));
    vc->backDetachs.emplace_back(car_loose_part(root, "Bumper_Back", {0, s.bodyLift + 0.1f, back - 0.1f},
                                                {s.width, 0.18f, 0.14f}, Color::rgba8(50, 50, 55)));
    vc->backDetachs.emplace_back(car_loose_part(root, "Back_Step", {0, s.bodyLift - 0.05f, back - 0.3f},
                                                {s.width * 0.6f, 0.06f, 0.35f}, Color::rgba8(70, 70, 75)));

    auto* pc = root.AddComponent<Police_Car>();
    // Taken from the controller, so this must follow its setup; the driver steers and powers the
    // same colliders.
    pc->wheelFR = vc->wheels[0].collider;
    pc->wheelFL = vc->wheels[1].collider;
    pc->wheelBR = vc->wheels[2].collider;
    pc->wheelBL = vc->wheels[3].collider;
    pc->maxMotorTorque = u.motorTorque;
    // Backing up needs the torque turned round.
    pc->reverseMaxMotorTorque = -u.motorTorque;
    pc->maxBreakTorque = u.brakeTorque;
    // At the body's underside, well below the middle of the box (0.5 against 1.325 on the military
    // vehicle), which makes the car harder to roll over.
    pc->centerOfMass = {0, s.bodyLift, 0};
    const float rayY = s.bodyLift + s.bodyHeight * 0.5f;
    // The front three sit 0.3 ahead of the body, clear of the collider and of the bumper, whose
    // outer face is 0.15 ahead. The side two stand 0.2 outside the flanks for the same reason.
    pc->frontCenter = point(car, "Sensor_Center", {0, rayY, front + 0.3f});
    pc->frontLeft = point(car, "Sensor_FrontLeft", {-side + 0.1f, rayY, front + 0.3f});
    pc->frontRight = point(car, "Sensor_FrontRight", {side - 0.1f, rayY, front + 0.3f});
    pc->middleLeft = point(car, "Sensor_MiddleLeft", {-side - 0.2f, rayY, 0});
    pc->middleRight = point(car, "Sensor_MiddleRight", {side + 0.2f, rayY, 0});
    pc->backDoor = door;

    // Two officers in the back, facing forward; each jumps down behind the car, then walks out to his side.
    const float seatY = s.bodyLift - 0.35f, seatZ = s.cabinShift - s.cabinLength * 0.25f;
    // The jump points lie beyond the back step, which reaches 0.475 behind the body. On the
    // military vehicle an officer lands at z -3.3 and walks on to z -6.1, and the two keep to
    // opposite sides so their paths do not cross.
    Transform* jumpR = point(car, "JumpPoint_R", {0.4f, 0, back - 0.7f});
    Transform* jumpL = point(car, "JumpPoint_L", {-0.4f, 0, back - 0.7f});
    Transform* outR = point(car, "OutPoint_R", {2.2f, 0, back - 3.5f});
    Transform* outL = point(car, "OutPoint_L", {-2.2f, 0, back - 3.5f});
    pc->police_1 = seated_officer(root, "Police_1", {0.45f, seatY, seatZ}, 0, jumpR, outR);
    AI_Police* second = seated_officer(root, "Police_2", {-0.45f, seatY, seatZ}, 1, jumpL, outL);
    pc->police_2 = second;
    // The end of his get-out lets the car go.
    second->gameObject()->AddComponent<Police_CarExit>()->car = pc;
}

} // namespace

Template police_vehicle_template(bool military) {
    const UnitRecipe u = military ? military_vehicle() : police_car();
    // The recipe is captured by value, since the template outlives this function and can be built
    // many times.
    return Template{u.name, [u, military](GameObject& root) { build_unit(root, u, military); }};
}

void build_police_cars() {
    GameObject* manager = GameObject::Find("AIManager");
    AIManager* ai = manager ? manager->GetComponent<AIManager>() : nullptr;
    if (!ai) return;
    ai->policeVehicle = police_vehicle_template(false);
    ai->militaryVehicle = police_vehicle_template(true);
}

} // namespace content
