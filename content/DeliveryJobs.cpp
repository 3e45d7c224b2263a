/*
 * Builds the food and package delivery jobs: a scene for each with its source and drop points, and
 * the van and truck the player drives. Both scenes go through one template that fills a job system
 * with points and counts, after which the caller adds what differs, such as the marker. The
 * vehicles are stock cars, repainted and fitted with extra parts, whose enter and exit events
 * drive the job component. Only the food job has a HUD panel, linked through the AIManager if the
 * world has one.
 */
#include "content/DeliveryJobs.h"

#include <memory>
#include <string>

#include "content/CarBuild.h"
#include "content/MenuLayout.h"
#include "content/ModelParts.h"
#include "content/TaxiJob.h"
#include "content/UiBuild.h"
#include "content/world/WorldScenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/jobs/Food_Delivery_System.h"
#include "game/jobs/Food_Vehicle.h"
#include "game/jobs/Package_Delivery_System.h"
#include "game/jobs/Package_Vehicle.h"
#include "game/population/AIManager.h"
#include "game/vehicles/AIVehicle.h"

using namespace engine;

namespace content {

namespace {

// The job vehicles wait by the curb behind the player's spawn, past the garbage truck.
constexpr float kVanAhead = -40;
// Parked 10 m behind the van, which leaves the same gap to the tutorial garbage truck at -60.
constexpr float kTruckAhead = -50;
constexpr float kCurbLane = 5.5f;
const Color kVanPaint = Color::rgba8(200, 50, 40);
const Color kTruckPaint = Color::rgba8(50, 90, 170);
constexpr float kBedLength = 1.6f;

// A job scene's root with its system, its source and drop sets under it, and the marker.
template <class System>
System* build_job_root(const char* name, const DeliveryPointSets& sets, const char* prefix) {
    // The marker is not made here, since each job has its own colour. Callers set it on the
    // returned system.
    GameObject* root = GameObject::Create(name);
    auto* sys = root->AddComponent<System>();
    GameObject* sources = GameObject::Create("SourcePoints", root->transform());
    GameObject* drops = GameObject::Create("DeliveryPoints", root->transform());
    build_job_points(sources->transform(), sets.sources, std::string(prefix) + "Source_");
    build_job_points(drops->transform(), sets.drops, std::string(prefix) + "Drop_");
    sys->sourcePoints = sources->transform();
    // The counts are taken from the same sets that made the child points, so the system's numbers
    // match its children. Change the points only through the sets.
    sys->noOf_sourcePoint = int(sets.sources.points.size());
    sys->noOf_BigCity_sourcePoint = sets.sources.bigCity;
    sys->deliveryPoints = drops->transform();
    sys->noOf_deliveryPoint = int(sets.drops.points.size());
    sys->minRide_Dist = kMinRideDistance;
    return sys;
}

// A car of the template set by the curb behind the spawn, repainted, named.
GameObject* job_car(size_t templateIndex, float ahead, const char* name, Color paint) {
    const std::vector<Template> cars = car_templates();
    // The same index picks the template and its shape, so both lists must keep the same order. The
    // stock paint is how the body is found among the car's meshes.
    const Color stock = car_shapes()[templateIndex].paint;
    const world::Pose spawn = world::player_spawn();
    Vector3 at = spawn.position + spawn.rotation * Vector3::forward() * ahead + spawn.rotation * Vector3::right() * kCurbLane;
    at.y = 0.05f;
    GameObject* car = Instantiate(cars[templateIndex], at, spawn.rotation);
    car->name = name;
    // Only meshes in exactly the stock colour are repainted, so parts of another colour keep
    // theirs. Inactive children are included. This runs before the callers add their own parts,
    // which therefore keep the colours they are given.
    for (MeshRenderer* body : car->GetComponentsInChildren<MeshRenderer>(true))
        if (body->color == stock) body->color = paint;
    if (auto* v = car->GetComponent<AIVehicle>()) {
        // The vehicle's own list is cut down to the job paint with index 0 selected, so its record
        // agrees with the meshes just painted.
        v->materialList = {paint};
        v->selectedMaterial = 0;
    }
    return car;
}

// Getting in switches the job component on, getting out ends the job.
template <class Job>
void wire(GameObject* car, Job* job) {
    // Off until the player gets in, so a parked vehicle runs no job. A car without an AIVehicle
    // keeps its job off for good.
    job->enabled = false;
    auto* v = car->GetComponent<AIVehicle>();
    if (!v) return;
    Ref<Job> j = job;
    v->enterVehicle.add(job, [j] {
        if (j) j->enabled = true;
    });
    v->exitVehicle.add(job, [j] {
        if (j) j->Exit__Vehicle();
    });
}

void build_food_van() {
    GameObject* car = job_car(0, kVanAhead, "Food_Van", kVanPaint);
    // The insulated food box on the roof.
    GameObject* box = model_part("FoodBox", car->transform(), box_mesh({1.0f, 0.6f, 0.9f}), Color::rgba8(245, 240, 230),
                            {0, 1.75f, -0.5f});
    // Slightly larger than the box (1.02 against 1.0 wide), so the stripe stands 1 cm proud on
    // each side and its faces do not flicker against the box.
    model_part("Stripe", box->transform(), box_mesh({1.02f, 0.15f, 0.92f}), kVanPaint, {0, 0.1f, 0});
    wire(car, car->AddComponent<Food_Vehicle>());
}

// The six package models, one a type, on the truck's flatbed.
void build_packages(Transform* holder) {
    const Color brown = Color::rgba8(170, 120, 70);
    struct Model {
        const char* name;
        Vector3 size;
        Color color;
        bool round;
    };
    // One row for each type. Raising kPackageTypes without adding a row would leave an entry with
    // a null name, and lowering it below the rows does not compile.
    const Model models[kPackageTypes] = {
        {"Parcel", {0.7f, 0.5f, 0.6f}, brown, false},
        {"Crate", {1.2f, 0.8f, 1.1f}, Color::rgba8(150, 110, 60), false},
        {"Barrel", {0.45f, 1.0f, 0.45f}, Color::rgba8(40, 90, 180), true},
        {"Fridge", {0.8f, 1.5f, 0.7f}, Color::rgba8(235, 235, 235), false},
        {"Sofa", {1.5f, 0.7f, 0.8f}, Color::rgba8(170, 40, 50), false},
        {"Tyres", {0.45f, 0.9f, 0.45f}, Color::rgba8(30, 30, 30), true},
    };
    for (const Model& m : models) {
        // For round models size.x is the radius, not the width: 0.45 makes a barrel 0.9 m across.
        auto mesh = m.round ? std::make_shared<const MeshData>(MeshData::cylinder(m.size.x, m.size.y, 20)) : box_mesh(m.size);
        // Lifted by half its height to stand on the holder: the 1.5 m fridge has its centre at
        // 0.75. All the models share one spot, so they start hidden.
        model_part(m.name, holder, std::move(mesh), m.color, {0, m.size.y / 2, 0})->SetActive(false);
    }
}

void build_box_truck() {
    GameObject* car = job_car(2, kTruckAhead, "Delivery_Truck", kTruckPaint);
    // A flatbed with low sides behind the cabin, reaching past the body, the packages standing on it where the
    // chase camera sees them.
    const Color rail = Color::rgba8(90, 90, 95);
    GameObject* bed = model_part("Flatbed", car->transform(), box_mesh({1.9f, 0.12f, kBedLength}), rail, {0, 1.2f, -2.2f});
    model_part("Side_L", bed->transform(), box_mesh({0.08f, 0.35f, kBedLength}), rail, {-0.93f, 0.2f, 0});
    model_part("Side_R", bed->transform(), box_mesh({0.08f, 0.35f, kBedLength}), rail, {0.93f, 0.2f, 0});
    // Half the bed length less half the board's thickness, -0.8 + 0.04 = -0.76, brings the
    // tailgate's outer face level with the end of the bed.
    model_part("Tailgate", bed->transform(), box_mesh({1.9f, 0.35f, 0.08f}), rail, {0, 0.2f, -kBedLength / 2 + 0.04f});
    GameObject* holder = GameObject::Create("PackageParent", bed->transform());
    // The bed is 0.12 thick and centred on its origin, so 0.06 is its upper face, where the
    // packages stand.
    holder->transform()->set_localPosition({0, 0.06f, 0.05f});
    build_packages(holder->transform());
    auto* job = car->AddComponent<Package_Vehicle>();
    job->PackageParent = holder->transform();
    wire(car, job);
}

// The food panel: "Deliveries" over the count of drops done and drops of the order.
void build_food_panel(GameObject* hud, AIManager* ai) {
    GameObject* panel = make_panel("FoodDelivery_UI", hud->transform(), Color{0.08f, 0.09f, 0.12f, 0.8f});
    place(panel, {0.5f, 1}, {0, -150}, {240, 80});
    Text* label = make_text("Label", panel->transform(), "Deliveries", 22);
    place(label->gameObject(), {0.5f, 1}, {0, -20}, {220, 30});
    Text* count = make_text("FoodDeliveryCount", panel->transform(), "0/0", 32, Color::rgba8(250, 210, 60));
    place(count->gameObject(), {0.5f, 0}, {0, 22}, {220, 40});
    panel->SetActive(false);
    // Without a manager the panel still exists but stays hidden, with nothing linked to it.
    if (!ai) return;
    ai->foodDelivery_UI = panel;
    ai->FoodDeliveryCount = count;
}

} // namespace

// Sources fall on 2, 32, 62 and so on, drops on 3, 9, 15. As 30 is a multiple of 6, sources always
// leave a remainder of 2 (food) or 4 (package) when divided by 6, and drops 3, so they never meet.
// Keep this in mind when changing a stride or an offset.
DeliveryPointSets food_points() { return {curb_points(kSourceStride, kFoodSourceOffset), curb_points(kDropStride, kDropOffset)}; }
DeliveryPointSets package_points() {
    return {curb_points(kSourceStride, kPackageSourceOffset), curb_points(kDropStride, kDropOffset)};
}

void build_food_delivery_scene() {
    // Kept in a variable because the big city's drop count is needed again after the root is
    // built.
    const DeliveryPointSets sets = food_points();
    auto* sys = build_job_root<Food_Delivery_System>("Food_Delivery_System", sets, "Food");
    sys->noOf_BigCity_deliveryPoint = sets.drops.bigCity;
    sys->destination_Particles = job_marker("Food_Marker", Color{0.95f, 0.35f, 0.2f, 0.55f});
}

void build_package_delivery_scene() {
    auto* sys = build_job_root<Package_Delivery_System>("Package_Delivery_System", package_points(), "Package");
    // Equals the number of models in the truck's holder, so every type the system can choose has a
    // model to show.
    sys->typeOf_Packages = kPackageTypes;
    sys->destination_Particles = job_marker("Package_Marker", Color{0.3f, 0.55f, 1.0f, 0.55f});
}

void build_delivery_jobs(GameObject* hud) {
    build_food_panel(hud, World::get().find_first<AIManager>());
    build_food_van();
    build_box_truck();
}

} // namespace content
