/*
 * Builds the eight contracts as templates, and the HUD board that offers them. A template's
 * function chooses a place by distance from the player's spawn, moves the root there, adds the
 * people or vehicle under it and, where the contract needs it, ties their events to the objective
 * component on that root. The board's widgets all hang on one Mission_System component, which gets
 * them as fields and is reached from the button clicks through checked references.
 * build_contract_board searches the world for the AIManager, so that object and its waypoint
 * indicator have to exist before the call.
 */
#include "content/Contracts.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/CarBuild.h"
#include "content/DataTables.h"
#include "content/GarbageJob.h"
#include "content/MenuLayout.h"
#include "content/NpcTemplate.h"
#include "content/PoliceUnits.h"
#include "content/TaxiJob.h"
#include "content/UiBuild.h"
#include "content/world/WorldScenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/jobs/Delivery_Vehicle.h"
#include "game/jobs/MissionManager.h"
#include "game/jobs/Mission_Objective.h"
#include "game/jobs/Mission_System.h"
#include "game/jobs/Mission_Vehicle_Tutorial.h"
#include "game/jobs/Service_Vehicle.h"
#include "game/jobs/Taxi_Vehicle.h"
#include "game/population/AIManager.h"
#include "game/population/AI_Health.h"
#include "game/population/AI_Pedestrian.h"
#include "game/vehicles/AIVehicle.h"

using namespace engine;

namespace content {

namespace {

using Objective = Mission_Objective;

const Color kPanel{0.08f, 0.09f, 0.12f, 0.92f};
const Color kAccent = Color::rgba8(255, 200, 60);
const Color kHintColor = Color::rgba8(170, 200, 255);
const Color kGangColor = Color::rgba8(150, 30, 40);
// How far from the player's spawn each contract takes place, metres along the big city's sidewalks.
constexpr float kFirstTargetAt = 35;
constexpr float kSniperTargetAt = 150;
constexpr float kThugsAt = 70;
constexpr float kRunOverAt = 100;
constexpr float kTheftCarAt = 90;
constexpr float kDropOffAt = 250;
constexpr float kGangAt = 200;
// The tutorial vehicles stand by the curb of the spawn's road, clear of the job vehicles already parked there.
constexpr float kTutorialTaxiAhead = 55;
// Negative means behind the spawn. The delivery jobs park at -40 and -50 in the same lane, so -60
// keeps the same 10 m step to the next vehicle.
constexpr float kTutorialTruckAhead = -60;
constexpr float kCurbLane = 5.5f;
const Vector3 kDropOffTrigger{10, 4, 10};
// The drop-off and the thugs stand this far apart along the walk, in sidewalk points.
constexpr size_t kGroupSpacing = 2;
// Goes into the objective's min_KillDist. It has to stay well below kSniperTargetAt, or a player
// coming from the spawn would start out too near.
constexpr float kSniperLeastDistance = 40;

// The big city's sidewalk points, nearest to the spawn first.
const std::vector<world::SidewalkPoint>& walk_by_distance() {
    // Sorted once, on the first call, and kept for the whole run, so the layout and the spawn must
    // be final by then. The stable sort keeps points at equal distance in layout order, which
    // gives each contract the same place every time.
    static const std::vector<world::SidewalkPoint> points = [] {
        std::vector<world::SidewalkPoint> p = world::layout().sidewalkPointsOf(0);
        const Vector3 spawn = world::player_spawn().position;
        std::stable_sort(p.begin(), p.end(), [&](const world::SidewalkPoint& a, const world::SidewalkPoint& b) {
            return Vector3::Distance(a.position, spawn) < Vector3::Distance(b.position, spawn);
        });
        return p;
    }();
    return points;
}

// The sidewalk point `k` places past the first one at least `dist` from the spawn.
world::SidewalkPoint walk_at(float dist, size_t k = 0) {
    const auto& p = walk_by_distance();
    // With no sidewalk points the contract takes place at the spawn itself, so callers get a
    // usable point and need no check of their own.
    if (p.empty()) return {world::player_spawn().position, Vector3::right(), 0};
    const Vector3 spawn = world::player_spawn().position;
    // The scan stops at the last point even if that one is nearer than `dist`. With points at 10,
    // 30, 50 and 80 m, a `dist` of 35 stops at index 2 (50 m), and `k` = 1 then gives the 80 m
    // point. `k` counts in order of distance from the spawn, and a `k` past the end gives the last
    // point.
    size_t i = 0;
    while (i + 1 < p.size() && Vector3::Distance(p[i].position, spawn) < dist) ++i;
    return p[std::min(i + k, p.size() - 1)];
}

// On the road by the curb beside a sidewalk point, facing along it.
world::Pose curb_pose(const world::SidewalkPoint& s) {
    // From the middle of the sidewalk, half its width reaches the curb and half a lane (2.75 m)
    // more reaches the middle of the curb lane.
    Vector3 at = s.position + s.toCurb * (world::CityLayout::kSidewalkWidth / 2 + kCurbLane / 2);
    at.y = 0.05f;
    // The sidewalk lies on the car's right, so its right is the reverse of the way to the curb.
    // With toCurb (-1, 0, 0), right is (1, 0, 0) and its cross product with up gives (0, 0, 1) as
    // the heading.
    const Vector3 right = -s.toCurb;
    return {at, Quaternion::LookRotation(Vector3::Cross(right, Vector3::up()), Vector3::up())};
}

// Along the spawn's road, `ahead` metres, in its curb lane.
world::Pose spawn_curb(float ahead) {
    const world::Pose spawn = world::player_spawn();
    // Both offsets are turned by the spawn's rotation, so the vehicle keeps to the lane whichever
    // way the road runs. The height is then overwritten, as the spawn's own height is not that of
    // the road.
    Vector3 at = spawn.position + spawn.rotation * Vector3::forward() * ahead + spawn.rotation * Vector3::right() * kCurbLane;
    at.y = 0.05f;
    return {at, spawn.rotation};
}

// Sets a world position after parenting, so `at` is not relative to the parent.
GameObject* point(const std::string& name, Transform* parent, Vector3 at) {
    GameObject* p = GameObject::Create(name, parent);
    p->transform()->set_position(at);
    return p;
}

// Templates call this before they add children. Moving the root afterwards would carry along
// children already put at their world positions.
void place_root(GameObject& root, Vector3 at) { root.transform()->set_position(at); }

// A contract NPC: stays out of the pedestrian pool, and its death is no kill toward the wanted level.
AI_Health* contract_npc(const Template& t, Transform* parent, const world::SidewalkPoint& s) {
    // The NPC faces the road, since toCurb is its forward direction. The template must carry an
    // AI_Health, which is used below without a check, while AI_Pedestrian is optional.
    GameObject* npc = Instantiate(t, s.position, Quaternion::LookRotation(s.toCurb, Vector3::up()), parent);
    auto* health = npc->GetComponent<AI_Health>();
    health->missionEnemy = true;
    health->isPolice = false;
    if (auto* ped = npc->GetComponent<AI_Pedestrian>()) ped->isPedestrian = false;
    return health;
}

AI_Health* target(const std::string& name, Transform* parent, const world::SidewalkPoint& s, Color shirt) {
    return contract_npc(npc_template(name.c_str(), shirt, 0), parent, s);
}

// A hit of the NPC runs `hit` (when given), its death `kill` once.
void wire_target(AI_Health* h, Objective* o, void (Objective::*kill)(), bool (Objective::*hit)() = nullptr) {
    // The handler holds checked references instead of raw pointers, because the NPC or the
    // objective may be destroyed while the event can still fire.
    Ref<AI_Health> npc = h;
    Ref<Objective> obj = o;
    // The flag is shared so that every copy of the handler sees the same one. It lets the death
    // count once, however often the event is raised for the dead NPC, which matters where the
    // objective counts several targets.
    auto counted = std::make_shared<bool>(false);
    h->Trigger_After_Hurt.add(o, [npc, obj, kill, hit, counted] {
        if (!npc || !obj) return;
        // A hit the NPC survives runs only `hit`, and the hit that kills runs only `kill`. The
        // result of `hit` is not used here.
        if (!npc->isDead) {
            if (hit) (obj.get()->*hit)();
            return;
        }
        if (*counted) return;
        *counted = true;
        (obj.get()->*kill)();
    });
}

Objective* objective(GameObject& root) { return root.AddComponent<Objective>(); }

Template single_target() {
    return {"Contract_StreetCleanup", [](GameObject& root) {
                const world::SidewalkPoint s = walk_at(kFirstTargetAt);
                // The root, the NPC and DestPoint share one sidewalk point. DestPoint is made
                // after the NPC and so becomes child 1 of the root, the place the other templates
                // keep for it too.
                place_root(root, s.position);
                Objective* o = objective(root);
                AI_Health* h = target("LoanShark", root.transform(), s, Color::rgba8(60, 60, 60));
                point("DestPoint", root.transform(), s.position);
                wire_target(h, o, &Objective::Target_Down);
            }};
}

Template taxi_ride() {
    return {"Contract_FirstFare", [](GameObject& root) {
                const world::Pose pose = spawn_curb(kTutorialTaxiAhead);
                place_root(root, pose.position);
                objective(root);
                GameObject* taxi = make_taxi("Tutorial_Taxi", pose, root.transform());
                // Marks this taxi as the lesson's own, apart from the ordinary taxis that
                // make_taxi also builds.
                taxi->GetComponent<Taxi_Vehicle>()->isTutorialVehicle = true;
                point("DestPoint", root.transform(), pose.position);
                root.AddComponent<Mission_Vehicle_Tutorial>();
            }};
}

Template garbage_round() {
    return {"Contract_WasteRun", [](GameObject& root) {
                const world::Pose pose = spawn_curb(kTutorialTruckAhead);
                place_root(root, pose.position);
                Objective* o = objective(root);
                make_garbage_truck("Tutorial_Garbage_Truck", pose, root.transform());
                point("DestPoint", root.transform(), pose.position);
                auto* tutorial = root.AddComponent<Mission_Vehicle_Tutorial>();
                // The same tutorial component serves the taxi and the garbage truck. This flag is
                // what tells it which lesson it runs, and the taxi template leaves it unset.
                tutorial->isGarbageTutorial = true;
                Ref<Objective> obj = o;
                // The event changes only the line of text shown to the player, and only while the
                // objective still exists.
                tutorial->dump_Garbage.add(o, [obj] {
                    if (obj) obj->ChangeShortDescription("Empty the truck at the dump yard");
                });
            }};
}

Template sniper_target() {
    return {"Contract_LongShot", [](GameObject& root) {
                const world::SidewalkPoint s = walk_at(kSniperTargetAt);
                place_root(root, s.position);
                Objective* o = objective(root);
                // Set before the target is wired, so the limit is in place by the time a hit can
                // reach Sniper_Check or Sniper_Target_Down.
                o->min_KillDist = kSniperLeastDistance;
                AI_Health* h = target("Witness", root.transform(), s, Color::rgba8(230, 230, 230));
                point("DestPoint", root.transform(), s.position);
                wire_target(h, o, &Objective::Sniper_Target_Down, &Objective::Sniper_Check);
            }};
}

Template thugs_by_hand() {
    return {"Contract_BareKnuckles", [](GameObject& root) {
                const world::SidewalkPoint first = walk_at(kThugsAt);
                place_root(root, first.position);
                Objective* o = objective(root);
                // Must equal the number of thugs the loop below makes, since each one reports its
                // death once.
                o->no_Of_Targets = 3;
                for (size_t k = 0; k < 3; ++k) {
                    // With a spacing of 2 the thugs take the points 0, 2 and 4 places past the
                    // first one at 70 m. Near the end of the list they would share the last point.
                    AI_Health* h = target("Thug_" + std::to_string(k + 1), root.transform(), walk_at(kThugsAt, k * kGroupSpacing),
                                          Color::rgba8(200, 90, 30));
                    // Child 1, the movable point, follows the three thugs.
                    if (k == 0) point("DestPoint", root.transform(), first.position);
                    wire_target(h, o, &Objective::Mele_TargetDown, &Objective::Mele_Hit_Check);
                }
            }};
}

Template run_over() {
    return {"Contract_HitAndRun", [](GameObject& root) {
                const world::SidewalkPoint s = walk_at(kRunOverAt);
                place_root(root, s.position);
                Objective* o = objective(root);
                AI_Health* h = target("DebtCollector", root.transform(), s, Color::rgba8(40, 120, 200));
                point("DestPoint", root.transform(), s.position);
                // Works like the other single targets, but both hits and the death go to the
                // vehicle checks of the objective.
                wire_target(h, o, &Objective::Vehicle_Hit_TargetDown, &Objective::Vehicle_Hit_Check);
            }};
}

Template car_theft() {
    return {"Contract_Joyride", [](GameObject& root) {
                const world::Pose carPose = curb_pose(walk_at(kTheftCarAt));
                const world::Pose dropPose = curb_pose(walk_at(kDropOffAt));
                place_root(root, carPose.position);
                Objective* o = objective(root);
                // The car is made first and the drop-off second, so the drop-off takes the place
                // of child 1 that DestPoint has in the other contracts.
                GameObject* car = Instantiate(car_templates()[1], carPose.position, carPose.rotation, root.transform());
                car->name = "Stolen_Car";
                GameObject* drop = point("DropOff", root.transform(), dropPose.position);
                // Both the tag and the trigger box below belong to the drop-off: the tag names it
                // as a service point, the box notices what enters it.
                drop->tag = Service_Vehicle::kPointTag;
                drop->layer = 2;   // never in the way of the wheels' and camera's rays
                auto* pad = drop->AddComponent<MeshRenderer>();
                // The first argument is a radius, so half of the 10 m trigger width makes the
                // round pad just as wide as the box.
                pad->mesh = std::make_shared<const MeshData>(MeshData::cylinder(kDropOffTrigger.x / 2, 0.06f, 32));
                pad->color = Color{0.2f, 0.6f, 1.0f, 0.5f};
                auto* box = drop->AddComponent<BoxCollider>();
                box->isTrigger = true;
                box->size = kDropOffTrigger;
                // Raised by half its height of 4 m, so the box stands on the pad instead of being
                // half sunk into the road.
                box->center = {0, kDropOffTrigger.y / 2, 0};

                Ref<Objective> obj = o;
                Ref<GameObject> carRef = car;
                Ref<Transform> dropRef = drop->transform();
                auto* relay = car->AddComponent<Delivery_Vehicle>();
                // May be empty if the template has no AIVehicle. The handler below and the `if`
                // after it both allow for that.
                Ref<AIVehicle> vehicle = car->GetComponent<AIVehicle>();
                relay->Reached_Dest_Point.add(o, [obj, vehicle] {
                    if (obj && vehicle) obj->Check_Theft_Car(vehicle.get());
                });
                if (vehicle) {
                    // Until the player gets in, the waypoint is left alone. Getting in moves it to
                    // the drop-off and changes the instruction to match.
                    vehicle->enterVehicle.add(o, [obj, dropRef] {
                        if (!obj || !dropRef) return;
                        obj->ChangeWayPointTarget(dropRef.get());
                        obj->ChangeShortDescription("Bring the car to the drop-off and get out");
                    });
                }
                // At full black the car goes to the client; the objective's own object stays, or its fade would
                // die with it.
                o->call_misc_Event.add(o, [carRef] {
                    if (carRef) Destroy(carRef.get());
                });
            }};
}

Template gang() {
    return {"Contract_GangWar", [](GameObject& root) {
                const world::SidewalkPoint first = walk_at(kGangAt);
                place_root(root, first.position);
                Objective* o = objective(root);
                o->no_Of_Targets = 3;
                // The first and third gangster carry guns, the second does not. The array and the
                // loop must keep the same length as no_Of_Targets.
                const bool gunmen[3] = {true, false, true};
                for (size_t k = 0; k < 3; ++k) {
                    const std::string name = "Gangster_" + std::to_string(k + 1);
                    // Quiet until one of them is hit: then they all come for the player.
                    AI_Health* h = contract_npc(armed_npc_template(name.c_str(), kGangColor, gunmen[k], false),
                                                root.transform(), walk_at(kGangAt, k));
                    // Alert_Specific_Enemies is called on this objective, so each gangster is
                    // listed here for the alarm to reach the whole group.
                    o->AI_Health_List.emplace_back(h);
                    if (k == 0) point("DestPoint", root.transform(), first.position);
                    Ref<Objective> obj = o;
                    Ref<AI_Health> npc = h;
                    // A separate handler from the one wire_target adds: this one raises the alarm
                    // when a gangster survives a hit, the other counts the death. No `hit` is
                    // passed below, so the two do not overlap.
                    h->Trigger_After_Hurt.add(o, [obj, npc] {
                        if (obj && npc && !npc->isDead) obj->Alert_Specific_Enemies();
                    });
                    wire_target(h, o, &Objective::Target_Down);
                }
            }};
}

} // namespace

std::vector<Template> contract_templates() {
    // Contracts are told apart by position alone. A template added, moved or dropped here needs
    // the same change to its record in data/contracts.json.
    return {single_target(), taxi_ride(), garbage_round(), sniper_target(),
            thugs_by_hand(), run_over(), car_theft(), gang()};
}

void build_missions_scene() {
    GameObject* root = GameObject::Create("MissionManager");
    // The list holds templates, not built contracts, so loading this scene puts no NPC or vehicle
    // in the city.
    root->AddComponent<MissionManager>()->MissionList = contract_templates();
}

namespace {

Text* label(const std::string& name, Transform* parent, const std::string& text, int size, Vector2 at, Vector2 box,
            Color color = Color::white()) {
    Text* t = make_text(name, parent, text, size, color);
    place(t->gameObject(), {0.5f, 0.5f}, at, box);
    return t;
}

// A banner: a canvas group, hidden, with a heading and a line below it.
CanvasGroup* banner(const std::string& name, Transform* hud, const std::string& heading, Color color, Text*& line) {
    // The line of text goes back to the caller through `line`, because its words are known only
    // when a contract ends. The heading is fixed here.
    GameObject* b = GameObject::Create(name, hud);
    place(b, {0.5f, 0.5f}, {0, 60}, {820, 200});
    Image* back = make_image("Back", b->transform(), kPanel);
    back->raycastTarget = false;
    stretch(back->gameObject());
    label("Heading", b->transform(), heading, 60, {0, 40}, {880, 80}, color);
    line = label("Line", b->transform(), "", 40, {0, -45}, {880, 60});
    auto* group = b->AddComponent<CanvasGroup>();
    // Starts both transparent and inactive, so whoever shows it has to switch the object on and
    // raise the alpha. It takes no clicks, and the HUD beneath stays usable while it is up.
    group->alpha = 0;
    group->blocksRaycasts = false;
    group->interactable = false;
    b->SetActive(false);
    return group;
}

} // namespace

void build_contract_board(GameObject* hud) {
    AIManager* ai = World::get().find_first<AIManager>();
    Transform* t = hud->transform();
    GameObject* holder = GameObject::Create("Mission_System", t);
    auto* ms = holder->AddComponent<Mission_System>();
    ms->mission_Info_List = contract_table();
    // Links the two ways: the manager learns of the board, and the board copies the manager's
    // indicator as it is now. An indicator set on the manager later would not reach the board.
    // Without a manager the board is still built, but has no indicator.
    if (ai) {
        ai->missionSystem = ms;
        ms->waypoint_Indicator = ai->waypoint_Indicator;
    }
    Ref<Mission_System> board = ms;

    // The contracts button under the weapon buttons, clear of the driving view button; its cool-down is a strip
    // along its foot.
    Button* open = menu_button("Contracts_Button", t, "Contracts", {1, 1}, {-520, -240}, {220, 80});
    Image* fill = make_image("Fill", open->transform(), kAccent);
    fill->fillMethod = Image::FillMethod::Horizontal;
    // The strip lies on top of the button, so it must let clicks through to it.
    fill->raycastTarget = false;
    place(fill->gameObject(), {0.5f, 0}, {0, 9}, {196, 9});
    ms->mission_Button_Img = fill;

    GameObject* panel = make_panel("Contract_Board", t, Color{0, 0, 0, 0.55f});
    Image* card = make_image("Card", panel->transform(), kPanel);
    place(card->gameObject(), {0.5f, 0.5f}, {0, 0}, {1100, 720});
    Transform* c = card->transform();
    ms->Title = label("Title", c, "", 60, {0, 270}, {1000, 90}, kAccent);
    ms->Description = label("Description", c, "", 36, {0, 120}, {1000, 180});
    ms->Hint = label("Hint", c, "", 30, {0, -30}, {1000, 100}, kHintColor);
    Text* reward = label("Reward", c, "", 40, {0, -130}, {1000, 60}, Color::rgba8(120, 255, 120));
    Button* start = menu_button("StartMission_Button", c, "Start", {0.5f, 0.5f}, {-170, -260}, {300, 100});
    Button* close = menu_button("Close_Board", c, "Close", {0.5f, 0.5f}, {170, -260}, {300, 100});
    // The open handler below reads this button's active state to tell whether a contract is on
    // offer.
    ms->StartMission_Button = start->gameObject();
    Ref<GameObject> p = panel;
    Ref<Text> rewardRef = reward;
    // The reward is written at each opening, before the panel shows, so it follows the contract
    // the board holds at that moment.
    on_click(open, ms, [board, p, rewardRef] {
        // The reward shown is the board's contract; past the last one there is none.
        if (rewardRef && board)
            rewardRef->text = board->StartMission_Button && board->StartMission_Button->activeSelf()
                                  ? "Reward: $" + std::to_string(board->RewardMoney)
                                  : "";
        if (p) p->SetActive(true);
    });
    // The panel closes before the contract starts, so whatever Start_Mission brings up is not
    // covered by it.
    on_click(start, ms, [board, p] {
        if (p) p->SetActive(false);
        if (board) board->Start_Mission();
    });
    on_click(close, ms, [p] {
        if (p) p->SetActive(false);
    });
    // Hidden only after its buttons are wired. The open button sits outside the panel, so it can
    // still be clicked.
    panel->SetActive(false);

    // The running contract's line, under the wanted stars.
    GameObject* popup = GameObject::Create("ShortDescription_PopUp", t);
    place(popup, {0.5f, 1}, {0, -250}, {640, 64});
    Image* back = make_image("Back", popup->transform(), kPanel);
    back->raycastTarget = false;
    stretch(back->gameObject());
    Text* line = make_text("ShortDescription", popup->transform(), "", 32, kAccent);
    stretch(line->gameObject(), 6);
    ms->shortDescription = line;
    ms->ShortDescription_PopUp = popup;
    popup->SetActive(false);

    // banner() fills these through its reference parameter, so each is read only after its own
    // call.
    Text* rewardLine = nullptr;
    Text* reasonLine = nullptr;
    ms->MissionCompleted_PopUp = banner("MissionCompleted_PopUp", t, "Mission Completed", Color::rgba8(120, 255, 120), rewardLine);
    ms->rewardMoney_Text = rewardLine;
    ms->Mission_Failed_PopUp = banner("Mission_Failed_PopUp", t, "Mission Failed", Color::rgba8(255, 90, 80), reasonLine);
    ms->failed_Reason_Text = reasonLine;
}

} // namespace content
