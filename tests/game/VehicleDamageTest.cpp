// Vehicle damage as the player meets it: the shared health bar, smoke at low health, one blast that leaves a
// wreck and takes the player out of the car first, the kill rule, repair with and without kits, and loose parts
// knocked off on the side of the hit.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/frame/Player_Stats.h"
#include "game/player/DriveVehicle.h"
#include "game/population/AIManager.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/DetachObjects.h"
#include "game/vehicles/VehicleControl.h"

using namespace engine;

namespace {

// Sets up one car by hand beside the manager, health bar, warning icon and player that vehicle
// damage touches. Tests call the damage, blast and repair methods of AIVehicle directly, and the
// loose-part methods of VehicleControl, then read the results from the bar, the icon, the kill
// count and the parts. Destruction and unparenting take effect in a frame, so frames() has to run
// before a test can see them. Until then a blown-up car is still a valid object, and several tests
// rely on that.
struct VehicleDamageTest : ::testing::Test {
    AIManager* ai = nullptr;
    Image* bar = nullptr;
    GameObject* icon = nullptr;
    Player_Stats* stats = nullptr;
    GameObject* carObj = nullptr;
    AIVehicle* car = nullptr;
    VehicleControl* vc = nullptr;
    int wrecks = 0;

    void SetUp() override {
        World::reset();
        // Everything up to end_build is created and wired as one batch, so the manager, the player
        // and the car know each other when the first frame runs.
        World::get().begin_build();
        GameObject* mgr = GameObject::Create("AIManager");
        ai = mgr->AddComponent<AIManager>();
        ai->intro_On = true;
        // An empty template is enough, since the tests only count smoke effects.
        ai->Vehicle_Smoke_Effect = Template{"Smoke", [](GameObject&) {}};
        bar = GameObject::Create("Bar")->AddComponent<Image>();
        icon = GameObject::Create("Icon", bar->transform());
        icon->SetActive(false);
        ai->vehicleHealth_Bar = bar;
        GameObject* player = GameObject::Create("Player");
        stats = player->AddComponent<Player_Stats>();
        // The repair kit has to be the third entry: the repair code looks for it at index 2, and
        // the two blank entries fill the places before it.
        stats->MISC = {MISC_Info{}, MISC_Info{}, MISC_Info{1, "repair", 10, ""}};
        ai->player = player->transform();
        player->AddComponent<DriveVehicle>();

        carObj = GameObject::Create("Car");
        carObj->AddComponent<BoxCollider>()->size = {2, 1, 4};
        // This world has no ground, so a body that isn't kinematic would fall away while the
        // frames run.
        carObj->AddComponent<Rigidbody>()->isKinematic = true;
        car = carObj->AddComponent<AIVehicle>();
        car->smokePos = GameObject::Create("SmokePos", carObj->transform())->transform();
        // Stands in for the wreck and counts how often one is built, which shows whether a blast
        // ran twice.
        car->dummyCar = Template{"Wreck", [this](GameObject&) { ++wrecks; }};
        vc = carObj->AddComponent<VehicleControl>();
        World::get().end_build();
        frames(1);
    }
    void TearDown() override { World::reset(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) World::get().frame(0.02f);
    }

    // Adds a loose part as a child of the car. The hinge has to be complete before SetUp_Detach,
    // which takes it off the part again; the frame after it lets that removal finish.
    DetachObjects* part(const char* name, Vector3 at, bool hinged) {
        GameObject* o = GameObject::Create(name, carObj->transform());
        o->transform()->set_localPosition(at);
        o->AddComponent<BoxCollider>()->size = {0.5f, 0.1f, 0.5f};
        o->AddComponent<Rigidbody>()->mass = 20;
        auto* d = o->AddComponent<DetachObjects>();
        d->hinge_Detach = hinged;
        if (hinged) {
            auto* h = o->AddComponent<HingeJoint>();
            h->connectedBody = carObj->GetComponent<Rigidbody>();
            // High enough that the hinge doesn't give way by itself, so a test decides when it
            // breaks.
            h->breakForce = 1e9f;
        }
        d->SetUp_Detach();
        frames(1);
        return d;
    }
};

// The rows run in sequence on one car, from 100 to 20, 15 and 0. Smoke and the icon start at 20
// itself, and health of exactly 0 is already fatal. No frame runs in between, so the last row
// still hits the blown-up car and shows that `once` blocks a second blast.
TEST_F(VehicleDamageTest, ThePlayersCarSmokesWarnsAndBlowsUpOnce) {
    struct Step { float amount; float health; float fill; bool warning; int smoke; bool blown; };
    const Step steps[] = {
        {80, 20, 0.2f, true, 1, false},    // exactly 20: smoke and the warning icon
        {0, 20, 0.2f, true, 1, false},     // a refresh adds no smoke to a smoking car
        {5, 15, 0.15f, true, 2, false},    // a hit adds its own
        {15, 0, 0.15f, true, 2, true},     // exactly 0 blows up; the bar is left as it was
        {10, 0, 0.15f, true, 2, true},     // a wreck takes no more
    };
    for (const Step& s : steps) {
        car->ReduceVehicle_Health(s.amount, false, true);
        EXPECT_FLOAT_EQ(car->currentHealth, s.health) << s.amount;
        EXPECT_FLOAT_EQ(bar->fillAmount, s.fill) << s.amount;
        EXPECT_EQ(icon->activeSelf(), s.warning) << s.amount;
        EXPECT_EQ(car->smokeCount(), s.smoke) << s.amount;
        EXPECT_EQ(car->once, s.blown) << s.amount;
    }
    EXPECT_EQ(wrecks, 1);
    EXPECT_EQ(ai->bodyCount, 0) << "the player's own car counts no kill";
    // The car is removed only by a frame, so its fields could still be read above.
    frames(1);
    EXPECT_EQ(GameObject::Find("Car"), nullptr);
}

TEST_F(VehicleDamageTest, TheBarTurnsFromGreenToRed) {
    // Health of 20 out of 100 is a share of 0.2: green takes the share and red the rest, 0.8.
    car->ReduceVehicle_Health(80, false, true);
    EXPECT_NEAR(bar->color.r, 0.8f, 1e-5);
    EXPECT_NEAR(bar->color.g, 0.2f, 1e-5);
    EXPECT_EQ(bar->color.b, 0.f);
    EXPECT_EQ(bar->color.a, 1.f);
}

// With the last argument false, a real hit lowers the health but not the bar. A call with amount 0
// updates the bar whatever that argument is, here to 50 / 100 = 0.5. The icon stays hidden because
// 50 is above the limit of 20.
TEST_F(VehicleDamageTest, OtherVehiclesHitsLeaveTheBarAndARefreshMovesIt) {
    car->vehicleStatus = VehicleStatus::AI;
    car->ReduceVehicle_Health(50, false, false);
    EXPECT_EQ(bar->fillAmount, 1.f);
    car->ReduceVehicle_Health(0, false, false);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.5f);
    EXPECT_FALSE(icon->activeSelf());
}

// The first argument of VehicleBlast decides: false counts a kill for both statuses tried, and
// true counts none, even for a car driven by the AI.
TEST_F(VehicleDamageTest, AKillCountsOnlyWhenThePlayerIsNotTheCause) {
    struct Case { bool withPlayer; VehicleStatus status; int kills; };
    const Case cases[] = {{false, VehicleStatus::AI, 1}, {false, VehicleStatus::EmptyOff, 1},
                          {true, VehicleStatus::AI, 0}, {true, VehicleStatus::Player, 0}};
    for (const Case& c : cases) {
        ai->bodyCount = 0;
        // The blast before has set this and would block the next one. The same car serves all four
        // rows because no frame runs to remove it.
        car->once = false;
        car->vehicleStatus = c.status;
        car->VehicleBlast(c.withPlayer, true);
        EXPECT_EQ(ai->bodyCount, c.kills) << c.withPlayer << " " << int(c.status);
    }
}

TEST_F(VehicleDamageTest, APlayerStillInTheCarLeavesItBeforeItGoes) {
    // Getting in: he sits under the car, which nobody drives yet, when a gunman's shot wrecks it.
    Transform* player = ai->player.get();
    // He hangs two levels below the car, so looking only at its direct children would miss him.
    player->SetParent(car->smokePos.get());
    car->vehicleStatus = VehicleStatus::EmptyOn;
    car->VehicleBlast(false, true);
    // Checked before the frame: the car takes its children with it, so the player has to be free
    // by the time it is removed.
    EXPECT_EQ(player->parent(), nullptr);
    EXPECT_EQ(ai->bodyCount, 1) << "the kill rule stands";
    frames(1);
    EXPECT_EQ(GameObject::Find("Car"), nullptr);
    EXPECT_NE(GameObject::Find("Player"), nullptr);
}

// Three outcomes: an undamaged car keeps the kit, a damaged car without a kit opens the shop, and
// one with a kit uses it up and is restored in full. Only health counts as damage; in the first
// row both parts hang loose at 100 health, and the kit is still not spent.
TEST_F(VehicleDamageTest, RepairNeedsAKitAndADamagedCar) {
    DetachObjects* front = part("Bonnet", {0, 1, 1.5f}, false);
    DetachObjects* back = part("Boot", {0, 1, -1.5f}, false);
    vc->frontDetachs = {front};
    vc->backDetachs = {back};
    struct Case { float damage; int kits; float health; int kitsAfter; bool shop; };
    const Case cases[] = {{0, 1, 100, 1, false}, {85, 0, 15, 0, true}, {85, 1, 100, 0, false}};
    for (const Case& c : cases) {
        car->currentHealth = 100;
        car->ReduceVehicle_Health(c.damage, false, true);
        // Knocks off the only part on each side, so that a repair has something to put back.
        vc->Activate_SpecificDetach(true, 0);
        vc->Activate_SpecificDetach(false, 0);
        frames(1);
        stats->MISC[2].itemCount = c.kits;
        stats->open_Specific_Item = false;
        car->RepairVehicle();
        EXPECT_FLOAT_EQ(car->currentHealth, c.health) << c.damage << " " << c.kits;
        EXPECT_EQ(stats->MISC[2].itemCount, c.kitsAfter) << c.damage << " " << c.kits;
        EXPECT_EQ(stats->open_Specific_Item, c.shop) << c.damage << " " << c.kits;
        if (c.shop) {
            // Both shop fields point to the repair kit's index in MISC.
            EXPECT_EQ(stats->_item, 2);
            EXPECT_EQ(stats->_current, 2);
        }
        // Only the last row gets here. A repair clears the smoke and the warning, fills the bar,
        // and returns the parts to the car at the place they were set up in.
        if (c.health == 100 && c.damage > 0) {
            EXPECT_EQ(car->smokeCount(), 0);
            EXPECT_FALSE(front->detach_ON);
            EXPECT_FALSE(back->detach_ON);
            EXPECT_EQ(front->transform()->parent(), carObj->transform());
            EXPECT_EQ(back->transform()->localPosition().z, -1.5f);
            EXPECT_EQ(bar->fillAmount, 1.f);
            EXPECT_FALSE(icon->activeSelf());
        }
        // The first two rows repair nothing, so their parts have to be put back before the next
        // row.
        vc->Reset_DetachObjects();
    }
}

// Each side has a single part, so the random choice has only one possible result and the test can
// check the side alone.
TEST_F(VehicleDamageTest, AHitDetachesAPartOnTheHittersSide) {
    DetachObjects* front = part("Bonnet", {0, 1, 1.5f}, false);
    DetachObjects* back = part("Boot", {0, 1, -1.5f}, false);
    vc->frontDetachs = {front};
    vc->backDetachs = {back};
    GameObject* hitter = GameObject::Create("Hitter");
    // The car stands at the origin facing +z, so the sign of z decides. A z of 0, whether directly
    // beside the car or at its centre, counts as the back.
    struct Case { Vector3 at; bool frontLoose; };
    const Case cases[] = {{{0, 0, 5}, true}, {{0, 0, -5}, false}, {{5, 0, 0}, false}, {{0, 0, 0}, false}};
    for (const Case& c : cases) {
        hitter->transform()->set_position(c.at);
        vc->ActivateRandomDetach(hitter->transform());
        EXPECT_EQ(front->detach_ON, c.frontLoose) << c.at.x << "," << c.at.z;
        EXPECT_EQ(back->detach_ON, !c.frontLoose) << c.at.x << "," << c.at.z;
        vc->Reset_DetachObjects();
        // The list holds the parts that are loose at the moment, so a reset has to empty it as
        // well.
        EXPECT_TRUE(vc->tempDetachs.empty());
    }
}

// Compares the two ways a part comes off. One without a hinge leaves the car soon after
// activation. A hinged one gets its joint back, stays a child of the car and swings as a free body
// until that joint is gone.
TEST_F(VehicleDamageTest, AHingedPartFallsOnlyWhenItsHingeBreaks) {
    DetachObjects* hinged = part("Bonnet", {0, 1, 1.5f}, true);
    DetachObjects* loose = part("Bumper", {0, 0.3f, 2.1f}, false);
    EXPECT_EQ(hinged->GetComponent<HingeJoint>(), nullptr) << "the set-up removes the authored hinge";
    hinged->ActivateDetach();
    loose->ActivateDetach();
    frames(2);
    EXPECT_EQ(loose->transform()->parent(), nullptr);
    EXPECT_EQ(hinged->transform()->parent(), carObj->transform()) << "dangling on its hinge";
    EXPECT_FALSE(hinged->GetComponent<Rigidbody>()->isKinematic);
    Destroy(hinged->GetComponent<HingeJoint>());   // as the physics does when the hinge breaks
    frames(2);
    EXPECT_EQ(hinged->transform()->parent(), nullptr);
}

TEST_F(VehicleDamageTest, ASpecificDetachOutsideTheListDetachesNothing) {
    DetachObjects* back = part("Boot", {0, 1, -1.5f}, false);
    vc->backDetachs = {back};
    // The list has one entry, so 0 is the only valid index; these try below it, just past it and
    // far past it. The front list is empty, so even 0 is out of range there.
    for (int index : {-1, 1, 7}) vc->Activate_SpecificDetach(false, index);
    vc->Activate_SpecificDetach(true, 0);
    EXPECT_FALSE(back->detach_ON);
    EXPECT_TRUE(vc->tempDetachs.empty());
}

TEST_F(VehicleDamageTest, APaintPastTheColoursIsChosenAtRandom) {
    World::get().begin_build();
    GameObject* o = GameObject::Create("Painted");
    auto* body = o->AddComponent<MeshRenderer>();
    auto* v = o->AddComponent<AIVehicle>();
    v->meshRenderer = {body};
    v->materialList = {Color::rgba8(1, 2, 3), Color::rgba8(4, 5, 6)};
    // With two colours the valid choices are 0 and 1. The choice is made after this value is set,
    // so it has to be in place before end_build.
    v->selectedMaterial = 5;
    World::get().end_build();
    frames(1);
    // The result is random, so the test accepts either colour and checks that the body matches the
    // index chosen. These are ASSERTs because the last line uses the index on the list, and a bad
    // one must stop the test first.
    ASSERT_GE(v->selectedMaterial, 0);
    ASSERT_LT(v->selectedMaterial, 2);
    EXPECT_EQ(body->color, v->materialList[size_t(v->selectedMaterial)]);
}

} // namespace
