#include "content/TaxiJob.h"

#include <memory>
#include <string>

#include "content/CarBuild.h"
#include "content/MenuLayout.h"
#include "content/NpcTemplate.h"
#include "content/UiBuild.h"
#include "content/world/WorldScenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/jobs/Service_Vehicle.h"
#include "game/jobs/Taxi_System.h"
#include "game/jobs/Taxi_Vehicle.h"
#include "game/population/AIManager.h"
#include "game/vehicles/AIVehicle.h"

using namespace engine;

namespace content {

namespace {

// Every how many sidewalk points one becomes a taxi point: enough spread for rides, few objects.
constexpr size_t kSidewalkStride = 6;
// The point stands this far into the road from the curb, so a taxi by the curb drives into its trigger.
constexpr float kRoadInset = 1.0f;
const Vector3 kPointTrigger{6, 3, 6};
// The taxis wait by the curb ahead of the player's spawn, past the parked cars.
constexpr float kTaxiAhead[2] = {27, 36};
constexpr float kCurbLane = 5.5f;
// The job buttons on the left, between the status lines and the steering: Accept or Cancel over Start or End.
constexpr float kJobButtonsTop = 80;
constexpr float kJobButtonsLow = -40;
const Color kTaxiYellow = Color::rgba8(245, 200, 30);
// Seconds from getting out to the job scene going away: longer than a whole fade (2 s), so none outlives it.
constexpr float kUnloadDelay = 10;

std::shared_ptr<const MeshData> marker_mesh() {
    static const std::shared_ptr<const MeshData> m = std::make_shared<const MeshData>(MeshData::cylinder(2.5f, 0.08f, 32));
    return m;
}

} // namespace

TaxiPoints curb_points(size_t stride, size_t offset) {
    TaxiPoints out;
    const world::CityLayout& l = world::layout();
    const float fromWalk = world::CityLayout::kSidewalkWidth / 2 + kRoadInset;
    for (int city : {0, 1}) {
        const std::vector<world::SidewalkPoint> walk = l.sidewalkPointsOf(city);
        for (size_t i = offset; i < walk.size(); i += stride) {
            const world::SidewalkPoint& s = walk[i];
            Vector3 at = s.position + s.toCurb * fromWalk;
            at.y = 0;
            // Right toward the walkway: forward = right x up (left-handed).
            const Vector3 right = -s.toCurb;
            const Vector3 forward = Vector3::Cross(right, Vector3::up());
            out.points.push_back({at, Quaternion::LookRotation(forward, Vector3::up())});
        }
        if (city == 0) out.bigCity = int(out.points.size());
    }
    return out;
}

TaxiPoints taxi_points() { return curb_points(kSidewalkStride, 0); }

void build_job_points(Transform* parent, const TaxiPoints& pts, const std::string& prefix) {
    for (size_t i = 0; i < pts.points.size(); ++i) {
        GameObject* p = GameObject::Create(prefix + std::to_string(i), parent);
        p->tag = Service_Vehicle::kPointTag;
        p->layer = 2;   // never in the way of the wheels' and camera's rays
        p->transform()->SetPositionAndRotation(pts.points[i].position, pts.points[i].rotation);
        auto* box = p->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = kPointTrigger;
        box->center = {0, kPointTrigger.y / 2, 0};
        p->SetActive(false);
    }
}

Transform* job_marker(const std::string& name, Color color) {
    GameObject* marker = GameObject::Create(name);
    auto* r = marker->AddComponent<MeshRenderer>();
    r->mesh = marker_mesh();
    r->color = color;
    marker->SetActive(false);
    return marker->transform();
}

void build_taxi_system_scene() {
    GameObject* root = GameObject::Create("Taxi_System");
    auto* sys = root->AddComponent<Taxi_System>();
    const TaxiPoints pts = taxi_points();
    build_job_points(root->transform(), pts, "TaxiPoint_");
    sys->noOfDestinations = int(pts.points.size());
    sys->noOf_BigCity_sourcePoint = pts.bigCity;
    sys->minRide_Dist = kMinRideDistance;
    sys->NPCs_Rider = {npc_template("NPC_Pedestrian", Color::rgba8(200, 150, 40), 0),
                       npc_template("NPC_Pedestrian", Color::rgba8(90, 90, 200), 1)};
    sys->destination_Particles = job_marker("Destination_Particles", Color{1.0f, 0.85f, 0.1f, 0.55f});
}

namespace {

GameObject* job_button(Transform* hud, const char* name, const char* label, float y, void (AIManager::*op)(),
                       AIManager* ai) {
    Button* b = menu_button(name, hud, label, {0, 0.5f}, {220, y}, {280, 100});
    if (ai) {
        Ref<AIManager> m = ai;
        on_click(b, ai, [m, op] {
            if (m) (m.get()->*op)();
        });
    }
    b->gameObject()->SetActive(false);
    return b->gameObject();
}

void build_taxis() {
    const world::Pose spawn = world::player_spawn();
    const Vector3 ahead = spawn.rotation * Vector3::forward();
    const Vector3 roadward = spawn.rotation * Vector3::right();
    for (int k = 0; k < 2; ++k) {
        Vector3 at = spawn.position + ahead * kTaxiAhead[k] + roadward * kCurbLane;
        at.y = 0.05f;
        make_taxi("Taxi_" + std::to_string(k + 1), {at, spawn.rotation});
    }
}

} // namespace

GameObject* make_taxi(const std::string& name, const world::Pose& pose, Transform* parent) {
    const std::vector<Template> cars = car_templates();
    const Color coupePaint = car_shapes()[0].paint;
    GameObject* car = Instantiate(cars[0], pose.position, pose.rotation, parent);
    car->name = name;
    // The coupe in taxi yellow, loose parts too.
    for (MeshRenderer* body : car->GetComponentsInChildren<MeshRenderer>(true))
        if (body->color == coupePaint) body->color = kTaxiYellow;
    GameObject* sign = GameObject::Create("TaxiSign", car->transform());
    sign->transform()->set_localPosition({0, 1.75f, -0.3f});
    auto* r = sign->AddComponent<MeshRenderer>();
    r->mesh = std::make_shared<const MeshData>(MeshData::box({0.7f, 0.25f, 0.3f}));
    r->color = Color::white();
    // Behind the driver and as low as his seat, so the seated rider's head stays under the roof.
    Transform* driverSeat = car->transform()->Find("SitPoint");
    const float seatY = driverSeat ? driverSeat->localPosition().y : 0.f;
    GameObject* seat = GameObject::Create("RiderSitPoint", car->transform());
    seat->transform()->set_localPosition({0.45f, seatY, -0.6f});
    auto* taxi = car->AddComponent<Taxi_Vehicle>();
    taxi->riderSitPoint = seat->transform();
    taxi->enabled = false;
    // Getting in starts the job, getting out ends it.
    if (auto* vehicle = car->GetComponent<AIVehicle>()) {
        vehicle->materialList = {kTaxiYellow};
        vehicle->selectedMaterial = 0;
        Ref<Taxi_Vehicle> job = taxi;
        vehicle->enterVehicle.add(taxi, [job] {
            if (job) job->enabled = true;
        });
        vehicle->exitVehicle.add(taxi, [job] {
            if (job) job->Exit__Vehicle();
        });
    }
    return car;
}

void build_job_buttons(GameObject* hud) {
    AIManager* ai = World::get().find_first<AIManager>();
    Transform* t = hud->transform();
    GameObject* accept = job_button(t, "Accept_Button", "Accept Ride", kJobButtonsTop, &AIManager::Accept_Service, ai);
    GameObject* start = job_button(t, "Start_Button", "Start Ride", kJobButtonsLow, &AIManager::Start_Service, ai);
    GameObject* end = job_button(t, "End_Button", "End Ride", kJobButtonsLow, &AIManager::End_Service, ai);
    GameObject* cancel = job_button(t, "Cancel_Button", "Cancel", kJobButtonsTop, &AIManager::Cancel_Service, ai);
    Image* arrow = make_image("Arrow", t, Color{1, 0.85f, 0.1f, 1});
    arrow->shape = ImageShape::Arrow;
    place(arrow->gameObject(), {0, 0.5f}, {420, kJobButtonsTop}, {70, 70});
    arrow->gameObject()->SetActive(false);
    if (!ai) return;
    ai->Accept_Button = accept;
    ai->Start_Button = start;
    ai->End_Button = end;
    ai->Cancel_Button = cancel;
    ai->Arrow = arrow->gameObject();
}

void build_taxi_job(GameObject* hud) {
    AIManager* ai = World::get().find_first<AIManager>();
    if (ai) ai->timeToUnload_Service = kUnloadDelay;
    build_job_buttons(hud);
    build_taxis();
}

} // namespace content
