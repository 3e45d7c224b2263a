// Police and military vehicles from their real templates on a flat test ground: stopping by a player on foot
// and letting the officers out by the back door, the five sensors, the drive and its speed cap, backing up when
// stuck, the ram, re-placement near the player, and everything gone when the level clears.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "SoundTestScene.h"
#include "content/CarBuild.h"
#include "content/PoliceCars.h"
#include "content/PoliceUnits.h"
#include "content/SoundBanks.h"
#include "content/world/WorldNav.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/police/AI_Police.h"
#include "game/police/AI_Shooter.h"
#include "game/police/Police_Car.h"
#include "game/population/AIManager.h"
#include "game/population/AI_Health.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/DetachObjects.h"
#include "game/vehicles/VehicleControl.h"

using namespace engine;

namespace {

constexpr float kGround = 600;

struct PoliceCarTest : SoundTestScene {
    AIManager* ai = nullptr;
    GameObject* player = nullptr;
    GameObject* ground = nullptr;

    void SetUp() override {
        SoundTestScene::SetUp();
        Random::InitState(3);
        AIManager::Instance = nullptr;
    }

    // Flat ground (a road on the navigation mesh when `road`), tilted by `slope` degrees about x; the player on
    // foot at the origin.
    void make(bool road = true, float slope = 0) {
        World::get().begin_build();
        world::register_nav_areas();
        content::build_sound_hub();
        ground = GameObject::Create("Ground");
        ground->tag = "Terrain";
        ground->transform()->set_rotation(Quaternion::Euler(slope, 0, 0));
        ground->transform()->set_position(ground->transform()->rotation() * Vector3{0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {kGround, 1, kGround};
        if (road) {
            auto g = std::make_shared<NavGeometry>();
            const float r = 150;
            g->add({{-r, 0, -r}, {-r, 0, r}, {r, 0, r}, {r, 0, -r}}, {0, 1, 2, 0, 2, 3}, world::kRoadNavArea);
            GameObject::Create("Road")->AddComponent<NavMeshSurface>()->set_geometry(g);
        }
        player = GameObject::Create("Player");
        player->tag = "Player";
        auto* cap = player->AddComponent<CapsuleCollider>();
        cap->center = {0, 0.9f, 0};
        cap->radius = 0.3f;
        cap->height = 1.8f;
        ai = GameObject::Create("AIManager")->AddComponent<AIManager>();
        ai->player = player->transform();
        ai->generateNPC = false;
        ai->intro_On = false;
        ai->road_AreaMask = 1 << world::kRoadNavArea;
        ai->policeLayer = 1 << content::kPoliceLayer;
        World::get().end_build();
        frames(2);
        ai->isWanted = true;
        ai->isMostWanted = true;   // no cool-down while a test runs
    }
    // A unit placed at `at` facing `yaw`, its wheels settled on the ground.
    Police_Car* car(Vector3 at, float yaw = 0, bool military = false) {
        GameObject* go = Instantiate(content::police_vehicle_template(military), at, Quaternion::Euler(0, yaw, 0));
        return go->GetComponent<Police_Car>();
    }
    static std::vector<GameObject*> live(const char* name) {
        std::vector<GameObject*> out;
        for (const auto& obj : World::get().objects())
            if (obj && !obj->destroying() && obj->name == name) out.push_back(obj.get());
        return out;
    }
    static float seconds(float s) { return s / kDt; }
};

TEST_F(PoliceCarTest, OnFootNearbyTheCarStopsOpensTheBackDoorAndLetsTwoGunmenOut) {
    make();
    Police_Car* pc = car({0, 0.2f, -15});
    ASSERT_NE(pc, nullptr);
    const int cap = ai->maxNPC;
    frames(1);
    EXPECT_TRUE(pc->isBraking);
    EXPECT_TRUE(pc->policeAreInside);
    AI_Police* officers[] = {pc->police_1.get(), pc->police_2.get()};
    for (AI_Police* p : officers) {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Anim->currentStateName(0), "Sit");
        EXPECT_TRUE(p->transform()->IsChildOf(pc->transform()));
    }
    // The door starts opening once stopped for 2 s, and is open about 0.4 s later.
    int opened = -1, started = -1;
    for (int f = 0; f < 200 && opened < 0; ++f) {
        frames(1);
        if (started < 0 && pc->backDoor->localRotation() != Quaternion::identity()) started = f;
        if (pc->policeAreGettingOut) opened = f;
    }
    ASSERT_GE(started, 0);
    ASSERT_GE(opened, 0);
    EXPECT_NEAR(started * kDt, 2, 0.05f);
    EXPECT_NEAR((opened - started) * kDt, 0.4f, 0.05f);
    for (AI_Police* p : officers) EXPECT_TRUE(p->gettingOut);
    // First toward the jump point at 1 unit a second (once the get-out has taken over from the seat).
    AI_Police* first = officers[0];
    frames(8);
    Vector3 before = first->transform()->position();
    frames(6);
    EXPECT_NEAR(Vector3::Distance(before, first->transform()->position()), 6 * kDt, 0.02f);
    while (first->Anim->GetCurrentAnimatorStateInfo(0).normalizedTime <= AI_Police::kWalkOutAfter + 0.02f) frames(1);
    before = first->transform()->position();
    frames(6);
    EXPECT_NEAR(Vector3::Distance(before, first->transform()->position()), 3 * 6 * kDt, 0.05f);
    // The animation's end hands them over: unparented gunmen on foot; the car parks and drops its back step.
    frames(int(seconds(2.5f)));
    for (AI_Police* p : officers) {
        EXPECT_FALSE(p->gettingOut);
        EXPECT_EQ(p->transform()->parent(), nullptr);
        EXPECT_TRUE(p->GetComponent<AI_Shooter>()->enabled);
        EXPECT_TRUE(p->GetComponent<AI_Health>()->enabled);
        EXPECT_TRUE(p->GetComponent<CapsuleCollider>()->enabled);
    }
    EXPECT_FALSE(pc->policeAreInside);
    EXPECT_TRUE(pc->parked);
    EXPECT_TRUE(pc->enabled);
    auto* vc = pc->GetComponent<VehicleControl>();
    ASSERT_EQ(vc->tempDetachs.size(), 1u);
    EXPECT_EQ(vc->tempDetachs[0].get(), vc->backDetachs[1].get());
    EXPECT_EQ(ai->maxNPC, cap);
}

TEST_F(PoliceCarTest, NoDoorOnASlopeAndNoStopForADrivingPlayer) {
    struct Case {
        const char* name;
        float slope;
        bool driving;
        bool braking;
    };
    for (const Case c : {Case{"12 degree slope", 12, false, true}, Case{"player driving", 0, true, false}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        make(true, c.slope);
        // On the slope's surface, 15 behind the player, facing him.
        Vector3 at = ground->transform()->rotation() * Vector3{0, 0.3f, -15};
        GameObject* go = Instantiate(content::police_vehicle_template(false), at, ground->transform()->rotation());
        Police_Car* pc = go->GetComponent<Police_Car>();
        ai->playerIsDriving = c.driving;
        go->GetComponent<Rigidbody>()->isKinematic = true;   // held where it is on the slope
        frames(int(seconds(3)));
        EXPECT_EQ(pc->isBraking, c.braking);
        EXPECT_EQ(pc->backDoor->localRotation(), Quaternion::identity());
        EXPECT_FALSE(pc->policeAreGettingOut);
        TearDown();
    }
}

struct Obstacle {
    const char* name;
    Vector3 at;      // in the car's frame
    Vector3 size;
    float yaw;       // of the obstacle relative to the car
    const char* tag;
    bool avoiding;
    float steer;     // in units of maxSteerAngle
};

TEST_F(PoliceCarTest, SensorsSteerAwayByTheirWeightsAndIgnoreTerrainAndThePlayer) {
    // The sensor origins of the police car, from the template.
    make(false);
    Police_Car* probe = car({0, 0.2f, 100});
    frames(1);
    const Vector3 fr = probe->transform()->InverseTransformPoint(probe->frontRight->position());
    const Vector3 mr = probe->transform()->InverseTransformPoint(probe->middleRight->position());
    const float a = probe->frontSensorAngle * Mathf::Deg2Rad, m = probe->middleSensorAngle * Mathf::Deg2Rad;
    const Vector3 small{0.3f, 1, 0.3f};
    const Obstacle cases[] = {
        {"right corner ahead", fr + Vector3{0, 0, 1.5f}, small, 0, nullptr, true, -1},
        {"right corner, angled", fr + Vector3{std::sin(a), 0, std::cos(a)} * 2, small, 0, nullptr, true, -0.5f},
        {"right side, angled", mr + Vector3{std::sin(m), 0, std::cos(m)} * 2, small, 0, nullptr, true, -0.5f},
        {"left corner ahead", Vector3{-fr.x, fr.y, fr.z + 1.5f}, small, 0, nullptr, true, 1},
        {"left corner, angled", Vector3{-fr.x - std::sin(a) * 2, fr.y, fr.z + std::cos(a) * 2}, small, 0, nullptr,
         true, 0.5f},
        {"left side, angled", Vector3{-mr.x - std::sin(m) * 2, mr.y, mr.z + std::cos(m) * 2}, small, 0, nullptr, true,
         0.5f},
        {"terrain ahead right", fr + Vector3{0, 0, 1.5f}, small, 0, "Terrain", false, 0},
        {"player ahead left", Vector3{-fr.x, fr.y, fr.z + 1.5f}, small, 0, "Player", false, 0},
        // Both corners cancel; the centre ray reads the wall's normal in the car's frame.
        {"wall facing left", Vector3{0, fr.y, fr.z + 1.5f}, {6, 1, 0.2f}, 20, nullptr, true, -1},
        {"wall facing right", Vector3{0, fr.y, fr.z + 1.5f}, {6, 1, 0.2f}, -20, nullptr, true, 1},
    };
    for (float heading : {0.f, 180.f, 90.f}) {
        for (const Obstacle& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " heading " + std::to_string(int(heading)));
            SetUp();
            make(false);
            const Quaternion turn = Quaternion::Euler(0, heading, 0);
            const Vector3 origin{0, 0.2f, 0};
            Police_Car* pc = car(origin, heading);
            // The player far ahead: steering toward him is straight on.
            player->transform()->set_position(origin + turn * Vector3{0, 0, 100});
            GameObject* box = GameObject::Create("Obstacle");
            if (c.tag) box->tag = c.tag;
            box->transform()->set_position(origin + turn * c.at);
            box->transform()->set_rotation(turn * Quaternion::Euler(0, c.yaw, 0));
            box->AddComponent<BoxCollider>()->size = c.size;
            frames(3);
            EXPECT_EQ(pc->avoiding, c.avoiding);
            EXPECT_NEAR(pc->targetSteerAngle, c.avoiding ? c.steer * pc->maxSteerAngle : 0, 0.5f);
            TearDown();
        }
    }
}

TEST_F(PoliceCarTest, DrivesByTheFrontLeftWheelsSpeedWithNoTorqueFromItsCap) {
    make(false);
    Police_Car* pc = car({0, 0.2f, -250});
    player->transform()->set_position({0, 0, 150});
    pc->reSpawn_Dist = 1000;
    float top = 0;
    bool capped = false;
    for (int f = 0; f < int(seconds(25)); ++f) {
        frames(1);

        if (pc->currentSpeed >= pc->maxSpeed) {
            capped = true;
            EXPECT_EQ(pc->wheelFR->motorTorque, 0) << "at " << pc->currentSpeed;
        }
        top = std::max(top, pc->currentSpeed);
    }
    EXPECT_TRUE(capped);
    EXPECT_LT(top, pc->maxSpeed * 1.15f);
    // Read from the rolling wheel, cruising at the cap it is the body's own speed in km/h.
    EXPECT_NEAR(pc->currentSpeed, pc->GetComponent<Rigidbody>()->velocity().magnitude() * 3.6f, 0.1f * pc->maxSpeed);
}

TEST_F(PoliceCarTest, StuckThreeSecondsItBacksUpForThree) {
    make(false);
    Police_Car* pc = car({0, 0.2f, 0});
    player->transform()->set_position({0, 0, 60});
    // A heavy wall against the bumper.
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->set_position({0, 1, pc->frontCenter->position().z + 0.3f});
    wall->AddComponent<BoxCollider>()->size = {8, 2, 0.4f};
    int began = -1, ended = -1;
    for (int f = 0; f < int(seconds(8)) && ended < 0; ++f) {
        frames(1);
        if (began < 0 && pc->isReversing) began = f;
        if (began >= 0 && !pc->isReversing) ended = f;
    }
    ASSERT_GE(began, 0);
    ASSERT_GE(ended, 0);
    EXPECT_NEAR(began * kDt, pc->timeTo_Reverse, 0.1f);
    EXPECT_NEAR((ended - began) * kDt, pc->reverseTimer, 0.05f);
    // It went backward, away from the wall.
    EXPECT_LT(pc->transform()->position().z, -0.5f);
}

TEST_F(PoliceCarTest, ARamAboveSixtyTakesTheTokenCostsCrashDamageAndKnocksOffTheFacingSide) {
    make(false);
    GameObject* victim = Instantiate(content::car_templates()[0], {0, 0.2f, 30}, Quaternion::identity());
    // A motorbike stand-in: a vehicle without the car controller.
    GameObject* bike = GameObject::Create("Bike");
    bike->transform()->set_position({10, 0.5f, 30});
    bike->AddComponent<BoxCollider>()->size = {0.5f, 1, 2};
    bike->AddComponent<Rigidbody>()->isKinematic = true;
    auto* bikeHealth = bike->AddComponent<AIVehicle>();
    bikeHealth->vehicleStatus = VehicleStatus::EmptyOff;
    // The police car behind the victim.
    Police_Car* pc = car({0, 0.2f, 24});
    frames(1);
    auto* health = victim->GetComponent<AIVehicle>();
    auto* vc = victim->GetComponent<VehicleControl>();
    health->currentHealth = health->maxHealth;
    bikeHealth->currentHealth = bikeHealth->maxHealth;
    auto hit = [&](GameObject* other, float speed) {
        Collision c;
        c.collider = other->GetComponent<BoxCollider>();
        c.rigidbody = other->GetComponent<Rigidbody>();
        pc->currentSpeed = speed;
        pc->OnCollisionEnter(c);
    };
    hit(victim, 59);
    EXPECT_FLOAT_EQ(health->currentHealth, health->maxHealth);
    EXPECT_TRUE(ai->ai_once);
    hit(victim, 61);
    EXPECT_FALSE(ai->ai_once);
    EXPECT_FLOAT_EQ(health->currentHealth, health->maxHealth - health->crashDamage);
    ASSERT_EQ(vc->tempDetachs.size(), 1u);
    // The police car came from behind: a back part.
    const auto& back = vc->backDetachs;
    EXPECT_NE(std::find(back.begin(), back.end(), vc->tempDetachs[0]), back.end());
    // Within 3 s a second ram does nothing; after, the token is free again and a bike still loses health.
    hit(victim, 80);
    EXPECT_FLOAT_EQ(health->currentHealth, health->maxHealth - health->crashDamage);
    frames(int(seconds(3.2f)));
    EXPECT_TRUE(ai->ai_once);
    hit(bike, 80);
    EXPECT_FLOAT_EQ(bikeHealth->currentHealth, bikeHealth->maxHealth - bikeHealth->crashDamage);
}

TEST_F(PoliceCarTest, FarBehindItIsPutBackUnrepairedBlownUpItIsRepaired) {
    make();
    Police_Car* pc = car({0, 0.2f, -210});
    auto* health = pc->GetComponent<AIVehicle>();
    frames(1);
    health->currentHealth = 40;
    frames(2);
    const Vector3 at = pc->transform()->position();
    EXPECT_TRUE(pc->gameObject()->activeSelf());
    EXPECT_LT(Vector3::Distance(at, player->transform()->position()), 201);
    EXPECT_FLOAT_EQ(health->currentHealth, 40);
    // Blown up: a wreck where it was, the car itself back with full health.
    health->ReduceVehicle_Health(1000, false, false);
    EXPECT_TRUE(pc->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(health->currentHealth, health->maxHealth);
    EXPECT_EQ(live("Car Wreck").size(), 1u);
    // Parked after its officers left, a blown-up car is gone for good.
    pc->Exit_Police_Car();
    health->ReduceVehicle_Health(1000, false, false);
    frames(1);
    EXPECT_TRUE(live("PoliceCar").empty());
}

TEST_F(PoliceCarTest, TheLevelClearingRemovesEveryCarAndOfficerInOneFrame) {
    make(false);   // no road: a car sent back waits for a place
    const int cap = ai->maxNPC;
    Police_Car* chasing = car({0, 0.2f, -60});
    Police_Car* waiting = car({30, 0.2f, -60}, 0, true);
    Police_Car* stopped = car({0, 0.2f, -15});
    frames(1);
    EXPECT_EQ(ai->maxNPC, cap + 6);
    waiting->ReSpawnPolice_Car();
    EXPECT_FALSE(waiting->gameObject()->activeSelf());
    ASSERT_EQ(ai->waitingPoliceCars.size(), 1u);
    // Retried while wanted, on its own timer; still no place.
    frames(int(seconds(1)));
    EXPECT_EQ(ai->waitingPoliceCars.size(), 1u);
    // The stopped car's officers get out and are on foot.
    frames(int(seconds(6)));
    EXPECT_TRUE(stopped->parked);
    (void)chasing;
    ai->isMostWanted = false;
    ai->Reset_Wanted();
    frames(1);
    EXPECT_TRUE(live("PoliceCar").empty());
    EXPECT_TRUE(live("MilitaryVehicle").empty());
    EXPECT_TRUE(live("Police_1").empty());
    EXPECT_TRUE(live("Police_2").empty());
    EXPECT_TRUE(ai->waitingPoliceCars.empty());
    EXPECT_EQ(ai->maxNPC, cap);
    EXPECT_EQ(cap, 15);
}

} // namespace
