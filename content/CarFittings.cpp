/*
 * Finishes a car whose shape, physics and controller already exist, and lets the player get into
 * it. fit_car hangs loose panels, a door, a handle trigger, a seat, lamps and camera views on the
 * car, and gives its AIVehicle the explosion and wreck templates. build_car_entry then works on
 * the whole scene: it adds DriveVehicle to the player, builds the health bar and repair button,
 * and seats a driver in the parked coupe. It looks up the manager's camera and that coupe, so it
 * must run after build_cars has made them.
 */
#include "content/CarFittings.h"

#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/MenuLayout.h"
#include "content/PlayerBuild.h"
#include "content/PlayerRagdoll.h"
#include "content/UiBuild.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidClips.h"
#include "engine/anim/HumanoidSkeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/frame/GameUI.h"
#include "game/player/CharacterComponents.h"
#include "game/player/DriveVehicle.h"
#include "game/population/AIManager.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/CarComponents.h"
#include "game/vehicles/DetachObjects.h"
#include "game/vehicles/FarObjectRemover.h"
#include "game/vehicles/HandleTrigger.h"
#include "game/vehicles/MoveObject_UnderGround.h"
#include "game/vehicles/SelfBlast.h"
#include "game/vehicles/VehicleCamera.h"
#include "game/vehicles/VehicleControl.h"

using namespace engine;

namespace content {

namespace {

constexpr float kPartMass = 20;
// A hinged part dangles on its hinge; only a hard knock tears it off.
constexpr float kHingeBreakForce = 1e6f;
constexpr float kHingeSwing = 40;   // degrees each way
const Vector3 kWreckThrow{0, 300, 0};
constexpr float kExplosionLife = 3;
const Color kWreckColor = Color::rgba8(38, 34, 32);

Transform* child(Transform* parent, const char* name, Vector3 at, Vector3 euler = {}) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->set_localPosition(at);
    o->transform()->set_localEulerAngles(euler);
    return o->transform();
}

// The vertices are shifted by `center` while the object stays put, so a mesh can sit off its own
// origin; the door relies on this to turn about its edge.
MeshRenderer* box_look(GameObject* o, Vector3 size, Vector3 center, Color color) {
    MeshData m;
    m.append(MeshData::box({size.x, size.y, size.z}), glm::translate(glm::mat4(1.0f), glm::vec3(center.x, center.y, center.z)));
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = std::make_shared<const MeshData>(std::move(m));
    r->color = color;
    return r;
}

// A loose body part: attached, kinematic and without contacts until it is knocked loose.
DetachObjects* loose_part(GameObject& car, const char* name, Vector3 at, Vector3 size, Color color, bool hinged,
                          Vector3 hingeAnchor) {
    Transform* t = child(car.transform(), name, at);
    GameObject* o = t->gameObject();
    box_look(o, size, {}, color);
    auto* col = o->AddComponent<BoxCollider>();
    col->size = size;
    // The panels lie against or inside the car's box. Without this, the two colliders would push
    // on each other as soon as the part stops being kinematic.
    if (auto* carBox = car.GetComponent<BoxCollider>()) Physics::IgnoreCollision(col, carBox);
    auto* body = o->AddComponent<Rigidbody>();
    body->mass = kPartMass;
    // While kinematic, the part is carried along as a child of the car instead of being moved by
    // forces.
    body->isKinematic = true;
    auto* remover = o->AddComponent<FarObjectRemover>();
    remover->myRoot = o;
    // Finds the renderer that box_look added above, so box_look has to come first.
    remover->myBody = o->GetComponent<MeshRenderer>();
    remover->enabled = false;   // switched on once the part lies on the road
    auto* part = o->AddComponent<DetachObjects>();
    part->hinge_Detach = hinged;
    if (hinged) {
        auto* hinge = o->AddComponent<HingeJoint>();
        // The car's Rigidbody must exist by now, or the hinge would have no body to hang from. The
        // anchor is in the part's own frame, and the x axis lets a lid swing up and down.
        hinge->connectedBody = car.GetComponent<Rigidbody>();
        hinge->anchor = hingeAnchor;
        hinge->axis = {1, 0, 0};
        hinge->useLimits = true;
        hinge->limits = {-kHingeSwing, kHingeSwing};
        hinge->breakForce = kHingeBreakForce;
    }
    // Comes last, when the collider, the body and any hinge are in place.
    part->SetUp_Detach();
    return part;
}

Template explosion_template() {
    return Template{"Car Explosion", [](GameObject& o) {
        auto* ps = o.AddComponent<ParticleSystem>();
        ps->startColor = Color::rgba8(255, 140, 30);
        ps->duration = 1.5f;
        ps->Emit(60);
        // The explosion removes itself after three seconds, so whoever spawns it has nothing to
        // clean up.
        Destroy(&o, kExplosionLife);
    }};
}

// The shape is taken and captured by value because the template builds the wreck long after the
// caller's shape may be gone.
Template wreck_template(CarShape s) {
    return Template{"Car Wreck", [s](GameObject& root) {
        auto* blast = root.AddComponent<SelfBlast>();
        blast->jumpForce = kWreckThrow;
        struct Piece { const char* name; Vector3 at, size; float mass; };
        const float roof = s.bodyLift + s.bodyHeight;
        // Pieces start without overlapping, so the solver does not fling them apart by itself.
        // With a lift of 0.45, a body of 0.7 and a cabin of 0.7, the chassis spans 0.45 to 1.15
        // and the shell 1.15 to 1.71. The side panels stand 0.075 m clear of the chassis.
        const Piece pieces[] = {
            {"Chassis", {0, s.bodyLift + s.bodyHeight * 0.5f, 0}, {s.width, s.bodyHeight, s.length}, 900},
            {"Shell", {0, roof + s.cabinHeight * 0.4f, s.cabinShift}, {s.width - 0.3f, s.cabinHeight * 0.8f, s.cabinLength}, 150},
            {"Panel_L", {-s.width * 0.5f - 0.1f, roof, 0.8f}, {0.05f, 0.4f, 1.0f}, 25},
            {"Panel_R", {s.width * 0.5f + 0.1f, roof, -0.8f}, {0.05f, 0.4f, 1.0f}, 25},
        };
        for (const Piece& p : pieces) {
            Transform* t = child(root.transform(), p.name, p.at);
            MeshRenderer* look = box_look(t->gameObject(), p.size, {}, kWreckColor);
            t->gameObject()->AddComponent<BoxCollider>()->size = p.size;
            // A body per piece lets them scatter separately; the root gets none here.
            t->gameObject()->AddComponent<Rigidbody>()->mass = p.mass;
            auto* remover = t->gameObject()->AddComponent<FarObjectRemover>();
            remover->myRoot = t->gameObject();
            remover->myBody = look;
        }
        // Hangs from the root rather than from a piece, so no single tumbling piece carries the
        // smoke away.
        auto* smoke = GameObject::Create("WreckSmoke", root.transform())->AddComponent<ParticleSystem>();
        smoke->startColor = Color::rgba8(40, 40, 40);
        smoke->loop = true;
        smoke->Play();
    }};
}

} // namespace

// Expects AIVehicle, VehicleControl, BoxCollider and Rigidbody on the root already; the first two
// are used without a null check. build_car calls it at the very end for that reason.
void fit_car(GameObject& root, const CarShape& s, const CarShapeParts& parts, float carType) {
    Transform* car = root.transform();
    // The top of the lower body, where the bonnet and boot lie, not the top of the cabin.
    const float roof = s.bodyLift + s.bodyHeight;
    const float cabinFront = s.cabinShift + s.cabinLength * 0.5f;
    const float cabinBack = s.cabinShift - s.cabinLength * 0.5f;
    const float front = s.length * 0.5f, back = -front;

    auto* ai = root.GetComponent<AIVehicle>();
    // Over the middle of the bonnet, 5 cm above its surface level.
    ai->smokePos = child(car, "SmokePos", {0, roof + 0.05f, (cabinFront + front) * 0.5f});
    ai->Explosion = explosion_template();
    ai->dummyCar = wreck_template(s);
    if (parts.body) ai->meshRenderer.emplace_back(parts.body->gameObject()->GetComponent<MeshRenderer>());
    if (parts.cabin)
        if (Transform* top = parts.cabin->Find("Roof")) ai->meshRenderer.emplace_back(top->gameObject()->GetComponent<MeshRenderer>());
    // Entry 0 has to remain the shape's own paint. The bonnet and boot lid are coloured from
    // s.paint directly and are not in meshRenderer, so with another entry selected they would keep
    // the old colour.
    ai->materialList = {s.paint, Color::rgba8(230, 230, 225), Color::rgba8(30, 30, 34), Color::rgba8(200, 170, 40)};
    ai->selectedMaterial = 0;   // the car as the shop shows it; -1 paints each car at random

    auto* vc = root.GetComponent<VehicleControl>();
    // The lids fill the body in front of and behind the cabin, less 0.1 m. With the front at 2.2
    // and the cabin's front at 0.7, the bonnet is 1.4 long and spans 0.75 to 2.15. A shape needs
    // more than 0.1 m free at both ends, or a length turns zero or negative.
    const float bonnetLength = front - cabinFront - 0.1f, bootLength = cabinBack - back - 0.1f;
    const Vector3 lid{s.width - 0.2f, 0.05f, 0};
    // The anchor is half a length forward of the centre, so the bonnet hinges at its front edge;
    // the boot lid mirrors this at its back edge.
    vc->frontDetachs.emplace_back(loose_part(root, "Bonnet", {0, roof + 0.03f, (cabinFront + front) * 0.5f},
                                             {lid.x, lid.y, bonnetLength}, s.paint, true, {0, 0, bonnetLength * 0.5f}));
    // Half the depth is 0.07 and the centre is 0.08 out, which leaves a 1 cm gap between bumper
    // and body.
    vc->frontDetachs.emplace_back(loose_part(root, "Bumper_Front", {0, s.bodyLift + 0.1f, front + 0.08f},
                                             {s.width, 0.18f, 0.14f}, Color::rgba8(50, 50, 55), false, {}));
    vc->backDetachs.emplace_back(loose_part(root, "BootLid", {0, roof + 0.03f, (cabinBack + back) * 0.5f},
                                            {lid.x, lid.y, bootLength}, s.paint, true, {0, 0, -bootLength * 0.5f}));
    vc->backDetachs.emplace_back(loose_part(root, "Bumper_Back", {0, s.bodyLift + 0.1f, back - 0.08f},
                                            {s.width, 0.18f, 0.14f}, Color::rgba8(50, 50, 55), false, {}));

    auto* cc = root.AddComponent<CarComponents>();
    cc->carType = carType;
    cc->driver_carType = carType;
    cc->vehicleControl = vc;
    const float side = s.width * 0.5f;
    const float doorZ = cabinFront - 0.1f;
    // The driver's side is the right; the handle trigger sits two levels under the root.
    Transform* handles = child(car, "Handles", {});
    Transform* handle = child(handles, "HandleTrigger", {side + 0.45f, 0, doorZ - 0.5f});
    handle->gameObject()->tag = "HandleTrigger";
    handle->gameObject()->AddComponent<HandleTrigger>();
    auto* trigger = handle->gameObject()->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    // Reaches from 0.15 m inside the car's side to 1.05 m outside it, from the ground to 2 m up,
    // and is centred on the middle of the 1 m door. The player can thus stand beside the door and
    // be within it.
    trigger->size = {1.2f, 2, 1.6f};
    trigger->center = {0, 1, 0};
    cc->handleTrigger = handle;
    cc->jump_Pos = child(car, "JumpPoint", {side + 0.6f, roof, doorZ - 0.5f});
    // Low enough that the seated figure keeps its head under the roof.
    cc->sitPoint = child(car, "SitPoint", {(side - s.cabinInset) * 0.5f, s.bodyLift - 0.45f, doorZ - 0.85f});
    // A car of the doorless type leaves `door` and `door_Pos` at their defaults, so code that
    // opens the door must allow for an empty one.
    if (carType != CarComponents::kNoDoorCar) {
        // Hinged at its front edge; it swings out when turned by door_Pos.
        Transform* door = child(car, "Door", {side + 0.02f, 0, doorZ});
        // The panel's mesh runs from the door's origin to 1 m behind it. Turning the parent by 70
        // degrees therefore moves the rear edge about 0.94 m outward while the front edge stays in
        // place.
        GameObject* panel = GameObject::Create("DoorPanel", door);
        box_look(panel, {0.05f, s.bodyHeight + s.cabinHeight * 0.8f, 1.0f},
                 {0, s.bodyLift + (s.bodyHeight + s.cabinHeight * 0.8f) * 0.5f, -0.5f}, s.paint);
        // Joins the body and roof in the list so the door changes colour with them.
        ai->meshRenderer.emplace_back(panel->GetComponent<MeshRenderer>());
        cc->door = door;
        cc->door_Pos = {0, -70, 0};
    }
    GameObject* back_lights = GameObject::Create("BackLight", car);
    // Sits 1.5 cm behind the body's rear face, so the two surfaces do not flicker through each
    // other.
    box_look(back_lights, {s.width - 0.3f, 0.06f, 0.03f}, {0, s.bodyLift + s.bodyHeight * 0.7f, back - 0.03f},
             Color::rgba8(255, 60, 40));
    back_lights->SetActive(false);
    cc->backLight = back_lights;
    // The views are children of the car and travel with it. The side view stands 3 m out to the
    // right, turned by -90 degrees to look back at the car and tipped 10 degrees down.
    cc->cameraViewSetting.cameraViews = {child(car, "View_Bonnet", {0.3f, roof + s.cabinHeight * 0.8f, cabinFront}),
                                         child(car, "View_Side", {side + 3, roof + 1, 0}, {10, -90, 0}),
                                         child(car, "View_Back", {0, roof + 2.5f, back - 6}, {15, 0, 0})};
    // Grows with the car: a 4.4 m car is followed from 5.4.
    cc->cameraViewSetting.distance = s.length + 1;
    cc->cameraViewSetting.height = 1;
    cc->cameraViewSetting.Angle = 20;
}

namespace {

Template driver_template() {
    return Template{"Seated Driver", [](GameObject& root) {
        root.tag = "Enemy";
        std::array<Transform*, kHumanBoneCount> bones = HumanoidSkeleton::Build(root.transform());
        draw_figure(bones, Color::rgba8(120, 70, 160));
        add_body_parts(bones);
        auto* anim = root.AddComponent<Animator>();
        // Built on the first spawn and then shared by all seated drivers; a change to this
        // controller at run time would reach every one of them.
        static AnimatorControllerPtr seated = [] {
            auto c = std::make_shared<AnimatorController>();
            c->name = "Seated Driver";
            c->AddParameter("carType", AnimatorControllerParameterType::Float);
            c->AddLayer("Base Layer").AddState("Drive", HumanoidClips::CarSit());
            return AnimatorControllerPtr(c);
        }();
        anim->runtimeAnimatorController = seated;
        auto* sink = root.AddComponent<MoveObject_UnderGround>();
        sink->hasRagDoll = true;
        sink->Destroy_Object = true;
        // The hips come from the skeleton built above, so the bones must exist before this
        // component is set up.
        sink->pelvis = bones[size_t(HumanBodyBones::Hips)];
    }};
}

// Scans the world's objects in order and returns the first match, passing over empty slots and
// objects on their way out. The world keeps ownership, and the result is null when nothing
// matches, so callers test it before use.
GameObject* find_named(const char* name) {
    for (auto& o : World::get().objects())
        if (o && o->name == name && !o->destroying()) return o.get();
    return nullptr;
}

} // namespace

// The player must be given, while `hud` may be null; then the bar and button are left out but the
// driver is still seated.
void build_car_entry(GameObject* player, GameObject* hud) {
    auto* drive = player->AddComponent<DriveVehicle>();
    auto* hub = player->GetComponent<CharacterComponents>();
    drive->characterComponents = hub;
    if (hub) drive->ragDoll = hub->ragDoll;
    drive->playerCam = find_named("PlayerFollowCamera");
    if (Transform* blocker = player->transform()->Find("CollisionBlocker"))
        drive->collisionBlocker = blocker->gameObject()->GetComponent<Collider>();
    if (GameObject* floor = find_named("SwimSurface")) drive->swimSurface = floor->GetComponent<Collider>();
    // The manager becomes its Instance only once the scene is built.
    AIManager* ai = World::get().find_first<AIManager>();
    // Copied once, so the manager must already hold its camera; build_cars sets it.
    if (ai) drive->vehicleCamera = ai->vehicleCamera;

    if (hud) {
        auto* ui = hud->GetComponent<GameUI>();
        drive->gameUI = ui;
        Transform* panel = ui && ui->Vehicle_UI ? ui->Vehicle_UI->transform() : hud->transform();
        Image* frame = make_image("VehicleHealth", panel, Color{0.08f, 0.09f, 0.12f, 0.85f});
        frame->raycastTarget = false;
        place(frame->gameObject(), {0.5f, 1}, {0, -60}, {420, 34});
        Image* bar = make_image("VehicleHealth_Bar", frame->transform(), Color{0, 1, 0, 1});
        // A horizontal fill lets the bar shorten with health without being resized.
        bar->fillMethod = Image::FillMethod::Horizontal;
        bar->raycastTarget = false;
        stretch(bar->gameObject(), 3);
        // The warning icon must be the bar's first child.
        Image* warn = make_image("LowHealth_Icon", bar->transform(), Color{1, 0.25f, 0.1f, 1});
        warn->shape = ImageShape::Triangle;
        warn->raycastTarget = false;
        place(warn->gameObject(), {0, 0.5f}, {-40, 0}, {44, 44});
        // Hidden at the start, as a car begins without a warning to show.
        warn->gameObject()->SetActive(false);
        if (ai) ai->vehicleHealth_Bar = bar;

        Ref<DriveVehicle> d(drive);
        Button* repair = make_button("Repair_Button", hud->transform(), "Repair");
        place(repair->gameObject(), {0, 1}, {430, -138}, {150, 42});
        repair->onClick.add(drive, [d] { d->RepairVehicle(); });
        // Greyed out until the button kept in `repair_Kit` is enabled.
        repair->interactable = false;
        drive->repair_Kit = repair;
    }

    // A driver waits at the wheel of the first parked car; getting in throws him out.
    if (GameObject* coupe = find_named("Parked Coupe"))
        if (auto* cc = coupe->GetComponent<CarComponents>(); cc && cc->sitPoint) {
            // Parented to the sit point, so he moves with the car. Clearing the local position and
            // rotation puts him exactly on the seat.
            GameObject* man = Instantiate(driver_template(), cc->sitPoint.get());
            man->transform()->set_localPosition({});
            man->transform()->set_localRotation(Quaternion::identity());
            cc->driver = man->transform();
        }
}

// Gives other vehicles the same unhinged part. It is not entered in any detach list here, so the
// caller has to add the returned part to its controller.
DetachObjects* car_loose_part(GameObject& car, const char* name, Vector3 at, Vector3 size, Color color) {
    return loose_part(car, name, at, size, color, false, {});
}

Template car_explosion_template() { return explosion_template(); }

// The template keeps its own copy of the shape, so `shape` need not outlive this call.
Template car_wreck_template(const CarShape& shape) { return wreck_template(shape); }

} // namespace content
