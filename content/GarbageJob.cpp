/*
 * Sets up a rubbish collection job: pile points along the pavements of two cities, a yard in each
 * city for unloading, a HUD panel and one truck parked near the player's spawn. build_garbage_job
 * creates the Garbage_CollectionSystem switched off, and the helpers fill its fields with the
 * points, yards and bars they make. If an AIManager exists, the system and the manager are then
 * linked. The truck is tied to the job through its own Garbage_Vehicle, which the vehicle's enter
 * and exit events start and stop.
 */
#include "content/GarbageJob.h"

#include <memory>
#include <string>

#include "content/CarBuild.h"
#include "content/MenuLayout.h"
#include "content/ModelParts.h"
#include "content/UiBuild.h"
#include "content/world/WorldScenes.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/jobs/Garbage_CollectionSystem.h"
#include "game/jobs/Garbage_Vehicle.h"
#include "game/vehicles/AIVehicle.h"
#include "game/population/AIManager.h"

using namespace engine;

namespace content {

namespace {

// Every how many sidewalk points one carries a pile point: piles spread along the streets, few objects.
constexpr size_t kPileStride = 4;
// Full sizes, with the height in y. Each trigger is centred at half its height so that it stands
// on the ground: 3 high with its centre at 1.5 spans 0 to 3.
const Vector3 kPileTrigger{4, 3, 4};
const Vector3 kYardTrigger{10, 4, 10};
// The truck waits by the curb behind the player's spawn, out of the way of the cars parked ahead.
constexpr float kTruckAhead = -30;
constexpr float kCurbLane = 5.5f;
constexpr float kAnnouncementGap = 6;
const Color kTruckPaint = Color::rgba8(40, 140, 70);
const Color kBarBack{0.08f, 0.09f, 0.12f, 0.85f};

} // namespace

// The lambda dresses whatever root object it is handed. Heaps are told apart by child index, so
// bags, bins and boxes must be the first three parts put directly on the root, and the marker the
// fourth.
Template garbage_pile_template() {
    return {"Garbage_Pile", [](GameObject& root) {
                root.tag = Garbage_CollectionSystem::kPileTag;
                root.layer = 2;   // never in the way of the wheels' and camera's rays
                Transform* t = root.transform();
                const Color bag = Color::rgba8(35, 35, 40);
                const Color bin = Color::rgba8(50, 110, 60);
                GameObject* bags = model_part("Bags", t, box_mesh({1.2f, 0.6f, 0.9f}), bag, {0, 0.3f, 0});
                // Hangs under the first bag rather than the root, so it shows and hides with it
                // and does not shift the child indices. The second bin is nested for the same
                // reason.
                model_part("Bag", bags->transform(), box_mesh({0.6f, 0.5f, 0.6f}), bag, {0.3f, 0.5f, 0.1f});
                GameObject* bins = model_part("Bins", t, box_mesh({0.7f, 1.1f, 0.7f}), bin, {-0.4f, 0.55f, 0});
                model_part("Bin", bins->transform(), box_mesh({0.7f, 1.1f, 0.7f}), bin, {0.8f, 0, 0});
                model_part("Boxes", t, box_mesh({1.0f, 0.8f, 1.0f}), Color::rgba8(150, 110, 70), {0, 0.4f, 0});
                // Runs before the marker is added, when the root's children are exactly the three
                // heaps.
                for (int i = 0; i < 3; ++i) t->GetChild(i)->gameObject()->SetActive(false);
                GameObject* marker = model_part("Marker", t, std::make_shared<const MeshData>(MeshData::cylinder(1.8f, 0.06f, 24)),
                                           Color{0.3f, 0.9f, 0.3f, 0.55f}, {0, 0.03f, 0});
                marker->SetActive(false);
                // On the root, not on a heap or the marker, so the trigger keeps working while all
                // of those are hidden.
                auto* box = root.AddComponent<BoxCollider>();
                box->isTrigger = true;
                box->size = kPileTrigger;
                box->center = {0, kPileTrigger.y / 2, 0};
            }};
}

namespace {

// The pile points on the curb edge of the sidewalks, the big city's first.
void build_pile_points(Garbage_CollectionSystem& sys) {
    // Sidewalk points are shifted towards the curb by half the sidewalk's width, which brings them
    // from the middle of the walk to its edge.
    const world::CityLayout& l = world::layout();
    const float toEdge = world::CityLayout::kSidewalkWidth / 2;
    // Runs on across both cities and is not reset, so the big city owns the numbers from 0 up to
    // noOf_BigCity_Points - 1 and the small city the rest. With 10 sidewalk points in the big
    // city, i takes 0, 4 and 8, giving points 0 to 2; 5 in the small one give i = 0 and 4, points
    // 3 and 4. The totals are then 3 and 5.
    int count = 0;
    for (int city : {0, 1}) {
        const std::vector<world::SidewalkPoint> walk = l.sidewalkPointsOf(city);
        for (size_t i = 0; i < walk.size(); i += kPileStride) {
            Vector3 at = walk[i].position + walk[i].toCurb * toEdge;
            // Parented to the system in counting order. The system's object is new when this runs,
            // so child i is point i; another child added earlier would break that match.
            GameObject* p = GameObject::Create("PilePoint_" + std::to_string(count++), sys.transform());
            p->transform()->set_position(at);
        }
        // Must be taken between the two cities, while count still covers the big one alone.
        if (city == 0) sys.noOf_BigCity_Points = count;
    }
    sys.total_No_Of_Points = count;
}

// One yard a city, on the road beside a sidewalk point halfway along that city's walks.
Transform* build_dump_yards() {
    GameObject* yards = GameObject::Create("DumpYard");
    const world::CityLayout& l = world::layout();
    for (int city : {0, 1}) {
        const std::vector<world::SidewalkPoint> walk = l.sidewalkPointsOf(city);
        GameObject* y = GameObject::Create(city == 0 ? "DumpYard_Big" : "DumpYard_Small", yards->transform());
        y->tag = Garbage_CollectionSystem::kYardTag;
        y->layer = 2;
        // Guards the index below: a city without sidewalk points has no middle one, and its yard
        // then stays at the parent's origin.
        if (!walk.empty()) {
            const world::SidewalkPoint& s = walk[walk.size() / 2];
            // Half the sidewalk plus half the yard, so the yard's near side meets the curb. For a
            // sidewalk 4 wide that is 2 + 5 = 7 from the point.
            Vector3 at = s.position + s.toCurb * (world::CityLayout::kSidewalkWidth / 2 + kYardTrigger.x / 2);
            // Drops the height carried over from the sidewalk point, as the yard lies on the road.
            at.y = 0;
            y->transform()->set_position(at);
        }
        // The radius is half the trigger's side, 5 for a side of 10, so the visible disc fits
        // inside the square trigger.
        model_part("Pad", y->transform(), std::make_shared<const MeshData>(MeshData::cylinder(kYardTrigger.x / 2, 0.06f, 32)),
              Color{0.9f, 0.6f, 0.1f, 0.5f}, {0, 0.03f, 0});
        auto* box = y->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = kYardTrigger;
        box->center = {0, kYardTrigger.y / 2, 0};
    }
    // One switch on the parent covers both yards.
    yards->SetActive(false);
    return yards->transform();
}

// Returns the coloured fill, not the backing: callers change its fill amount and hang their cues
// on it. Neither image takes pointer input, so the bar does not block controls beneath it.
Image* bar(const std::string& name, Transform* panel, float y, Color color) {
    Image* back = make_image(name + "_Back", panel, kBarBack);
    back->raycastTarget = false;
    place(back->gameObject(), {0.5f, 1}, {0, y}, {300, 26});
    Image* fill = make_image(name, back->transform(), color);
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    stretch(fill->gameObject(), 3);
    return fill;
}

// The system gets no field for the cues. They can be reached from it as children of the two fills,
// so keep their names and the order in which they are created.
GameObject* cue(const std::string& name, Transform* parent, const std::string& text, float y) {
    Text* t = make_text(name, parent, text, 24);
    place(t->gameObject(), {0.5f, 0.5f}, {0, y}, {300, 30});
    t->gameObject()->SetActive(false);
    return t->gameObject();
}

// The load gauge (cues: "Truck Full", "Go to the dump yard") over the collect bar (cue: "Collecting...").
void build_panel(Garbage_CollectionSystem& sys, GameObject* hud) {
    GameObject* panel = GameObject::Create("Garbage_UI", hud->transform());
    place(panel, {0.5f, 1}, {0, -150}, {320, 120});
    Image* load = bar("GarbageBar", panel->transform(), -10, Color::rgba8(90, 200, 90));
    cue("FullCue", load->transform(), "Truck Full", 30);
    cue("DumpCue", load->transform(), "Go to the dump yard", -30);
    Image* collect = bar("CollectingBar", panel->transform(), -80, Color::rgba8(240, 200, 40));
    cue("CollectCue", collect->transform(), "Collecting...", -30);
    panel->SetActive(false);
    sys.garbageBar = load;
    sys.collectingBar = collect;
    sys.Garbage_UI = panel;
}

// Works in the spawn's own axes: for a spawn at the origin facing +z the truck lands at (5.5,
// 0.05, -30), to the right and behind. The height is fixed rather than taken from the spawn.
void build_truck() {
    const world::Pose spawn = world::player_spawn();
    const Vector3 ahead = spawn.rotation * Vector3::forward();
    const Vector3 roadward = spawn.rotation * Vector3::right();
    Vector3 at = spawn.position + ahead * kTruckAhead + roadward * kCurbLane;
    at.y = 0.05f;
    make_garbage_truck("Garbage_Truck", {at, spawn.rotation});
}

} // namespace

// Turns an ordinary car into the truck. The template list and the shape list must agree on index
// 2, because the paint read from one is searched for on the car made from the other; if they
// differed, the body would keep its old colour.
GameObject* make_garbage_truck(const std::string& name, const world::Pose& pose, Transform* parent) {
    const std::vector<Template> cars = car_templates();
    const Color paint = car_shapes()[2].paint;
    GameObject* car = Instantiate(cars[2], pose.position, pose.rotation, parent);
    car->name = name;
    // Matches by exact colour, so parts in other colours keep theirs. Inactive children are
    // included, so a panel hidden at this moment is repainted too.
    for (MeshRenderer* body : car->GetComponentsInChildren<MeshRenderer>(true))
        if (body->color == paint) body->color = kTruckPaint;
    // The refuse box over the rear.
    model_part("RefuseBox", car->transform(), box_mesh({1.8f, 0.8f, 1.8f}), Color::rgba8(110, 120, 105), {0, 1.5f, -1.2f});
    GameObject* horn = GameObject::Create("Loudspeaker", car->transform());
    horn->transform()->set_localPosition({0, 2.6f, 0.4f});
    auto* speaker = horn->AddComponent<AudioSource>();
    speaker->clip = Audio::clips().get("loudspeaker_announcement");
    speaker->playOnAwake = false;
    // Fully positional, with distance counting between 10 and 120 units, so the announcement is
    // heard from the truck's place.
    speaker->spatialBlend = 1;
    speaker->minDistance = 10;
    speaker->maxDistance = 120;
    auto* truck = car->AddComponent<Garbage_Vehicle>();
    truck->anouncement = speaker;
    truck->play_Interval = kAnnouncementGap;
    // A car without an AIVehicle still becomes a truck, but entering or leaving it then triggers
    // nothing here.
    if (auto* v = car->GetComponent<AIVehicle>()) {
        // The handlers hold a Ref and test it, since the event may fire after the job component is
        // gone.
        Ref<Garbage_Vehicle> t = truck;
        v->enterVehicle.add(truck, [t] { if (t) t->Start__Vehicle(); });
        v->exitVehicle.add(truck, [t] { if (t) t->Exit_Vehicle(); });
    }
    return car;
}

void build_garbage_job(GameObject* hud) {
    GameObject* root = GameObject::Create("Garbage_CollectionSystem");
    auto* sys = root->AddComponent<Garbage_CollectionSystem>();
    // Nothing in this function enables it again; the job waits for other code to turn it on.
    sys->enabled = false;
    sys->Max_activePoints = kActivePiles;
    sys->garbagePrefab = garbage_pile_template();
    build_pile_points(*sys);
    sys->dumpYard = build_dump_yards();
    build_panel(*sys, hud);
    GameObject* puff = GameObject::Create("CollectParticle");
    sys->collectParticle = puff->AddComponent<ParticleSystem>();
    // The manager must exist by now, as the search is not repeated. Without one the system keeps
    // no waypoint indicator from here, while the rest of the job is still built.
    AIManager* ai = World::get().find_first<AIManager>();
    if (ai) {
        ai->garbage_CollectionSystem = sys;
        sys->waypoint_Indicator = ai->waypoint_Indicator;
    }
    build_truck();
}

} // namespace content
