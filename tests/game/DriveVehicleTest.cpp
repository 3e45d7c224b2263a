// Getting in and out of a car, step by step: the handle contact (held F or the get-in button, ignored once a
// sequence runs), the door steps a doorless car skips, the exit test's speed line, the switch between on-foot and
// driving components, and the thrown-out driver's removal.
#include <gtest/gtest.h>

#include "tests/game/DriveTestScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/player/CharacterComponents.h"
#include "game/player/DriveVehicle.h"
#include "game/population/AIManager.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/TrafficSystem.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/CarComponents.h"
#include "game/vehicles/GameControl.h"
#include "game/vehicles/MoveObject_UnderGround.h"
#include "game/vehicles/VehicleControl.h"

using namespace engine;

namespace {

// Builds a kinematic car with the parts a get-in uses and tests DriveVehicle against it. Some
// tests pass the handle contact in by hand; others use seated_at() to enter the sequence at a
// chosen step and run a few frames. The last two call CarComponents directly, for a thrown-out
// driver and for a car taken from traffic. This player is given no Animator, so the steps pass
// within a few frames.
struct DriveVehicleTest : DriveTestScene {
    GameObject* carObj = nullptr;
    AIVehicle* car = nullptr;
    CarComponents* parts = nullptr;
    Collider* handle = nullptr;
    int enters = 0, exits = 0;

    void SetUp() override {
        reset_world();
        World::get().begin_build();
        make_driver({5, 0, 0});

        carObj = GameObject::Create("Car");
        carObj->AddComponent<BoxCollider>()->size = {2, 1, 4};
        // There is no ground in this scene, so the car must not fall.
        carObj->AddComponent<Rigidbody>()->isKinematic = true;
        car = carObj->AddComponent<AIVehicle>();
        car->vehicleStatus = VehicleStatus::EmptyOff;
        car->enterVehicle.add([this] { ++enters; });
        car->exitVehicle.add([this] { ++exits; });
        auto* vc = carObj->AddComponent<VehicleControl>();
        vc->enabled = false;
        // Has to be the car's first child: the component test expects child 0 as the minimap's
        // rotation source while driving.
        GameObject::Create("CameraPivot", carObj->transform());
        parts = carObj->AddComponent<CarComponents>();
        parts->vehicleControl = vc;
        Transform* handles = GameObject::Create("Handles", carObj->transform())->transform();
        GameObject* h = GameObject::Create("HandleTrigger", handles);
        h->tag = "HandleTrigger";
        h->transform()->set_localPosition({1.5f, 0, 0});
        auto* box = h->AddComponent<BoxCollider>();
        box->isTrigger = true;
        handle = box;
        parts->handleTrigger = h->transform();
        parts->sitPoint = GameObject::Create("SitPoint", carObj->transform())->transform();
        parts->door = GameObject::Create("Door", carObj->transform())->transform();
        parts->jump_Pos = GameObject::Create("JumpPoint", carObj->transform())->transform();
        World::get().end_build();
        frames(1);
    }
    // As a handle contact leaves them: the car taken, the sequence about to run `step`.
    void seated_at(PlayerCarStatus step) {
        // DriveVehicle's fields are filled by hand because no contact fills them here. The rider
        // hangs from the seat already, even for the door step. isDriving is left to the caller,
        // since Sit behaves differently with it on and off.
        drive->carComponents = parts;
        drive->m_AIVehicle = car;
        drive->m_VehicleControl = parts->vehicleControl;
        drive->handleTrigger = parts->handleTrigger;
        drive->sitPoint = parts->sitPoint;
        drive->door = parts->door;
        drive->JumpPos = parts->jump_Pos;
        player->transform()->SetParent(parts->sitPoint.get());
        drive->gettingOnCar = true;
        drive->playerCarStatus = step;
    }
};

TEST_F(DriveVehicleTest, AHeldFAtTheHandleStartsOneGetInAndLaterContactsAreIgnored) {
    drive->OnTriggerStay(*handle);
    EXPECT_TRUE(gc->getInVehicle->activeSelf()) << "the button shows while nothing is asked";
    EXPECT_FALSE(drive->gettingOnCar);
    hold_F(true);
    drive->OnTriggerStay(*handle);
    EXPECT_TRUE(drive->gettingOnCar);
    EXPECT_FALSE(gc->getInVehicle->activeSelf());
    EXPECT_TRUE(parts->vehicleControl->enabled);
    drive->OnTriggerStay(*handle);   // a second contact in the same frame, or a second handle
    EXPECT_EQ(enters, 1);
}

TEST_F(DriveVehicleTest, InTouchModeTheGetInWaitsForTheButton) {
    gc->controlMode = ControlMode::touch;
    // F stays down through both contacts, so the button press is what makes the difference between
    // them.
    hold_F(true);
    drive->OnTriggerStay(*handle);
    EXPECT_FALSE(drive->gettingOnCar) << "F means nothing on a touch screen";
    gc->GetInVehicle();
    drive->OnTriggerStay(*handle);
    EXPECT_TRUE(drive->gettingOnCar);
    EXPECT_EQ(enters, 1);
}

TEST_F(DriveVehicleTest, InKeyboardModeTheGetInButtonGetsInOnceToo) {
    ASSERT_EQ(gc->controlMode, ControlMode::simple);
    // The request is kept in the static GameControl::driving until a contact takes it, so F is
    // never pressed here. Left set, it would start a get-in at the next handle without being
    // asked.
    gc->GetInVehicle();
    drive->OnTriggerStay(*handle);
    EXPECT_TRUE(drive->gettingOnCar);
    EXPECT_EQ(enters, 1);
    EXPECT_FALSE(GameControl::driving) << "used up: the next door reached after leaving by F must wait";
}

TEST_F(DriveVehicleTest, ComponentsStatusSwitchesBothWays) {
    drive->m_AIVehicle = car;
    struct Case { bool onFoot; int layer; };
    // Driving comes first, so the second case has to undo it: the car goes to the player's layer
    // 12 and back to 0, and the minimap source moves from the car's first child to the player.
    for (const Case& c : {Case{false, kPlayerLayer}, Case{true, 0}}) {
        drive->ComponentsStatus(c.onFoot);
        EXPECT_EQ(capsule->enabled, c.onFoot);
        EXPECT_EQ(drive->repair_Kit->interactable, !c.onFoot);
        EXPECT_EQ(ai->playerIsDriving, !c.onFoot);
        EXPECT_EQ(carObj->layer, c.layer);
        Transform* source = c.onFoot ? player->transform() : carObj->transform()->GetChild(0);
        EXPECT_EQ(drive->miniMapRotationSource.get(), source);
    }
}

TEST_F(DriveVehicleTest, GettingOutAtTwentyIsAJump) {
    struct Case { float speed; PlayerCarStatus next; };
    // The limit itself belongs to the jump: 19.9 still steps out, 20 jumps.
    for (const Case& c : {Case{19.9f, PlayerCarStatus::OutCar}, Case{20, PlayerCarStatus::jumpCar}}) {
        seated_at(PlayerCarStatus::Sit);
        // Marks the seating as done; with it off, a Sit frame has to seat the rider, as the
        // doorless test shows.
        drive->isDriving = true;
        car->vehicleStatus = VehicleStatus::Player;
        car->vehicleSpeed = c.speed;
        // Both speeds use the same car, so the count is cleared here, and F and gettingOnCar are
        // reset at the end of the round.
        exits = 0;
        hold_F(true);
        frames(1);
        EXPECT_EQ(drive->playerCarStatus, c.next) << c.speed;
        EXPECT_EQ(car->vehicleStatus, VehicleStatus::EmptyOn) << c.speed;
        EXPECT_EQ(exits, 1) << c.speed;
        hold_F(false);
        drive->gettingOnCar = false;
    }
}

TEST_F(DriveVehicleTest, ADoorlessCarPassesTheDoorStepsWithoutTurningADoor) {
    // Type 0 has a door that must turn, type 3 has none. Both take the same path: one frame to
    // inCar, two more to Sit, and one in Sit to set isDriving.
    for (float type : {0.f, 3.f}) {
        parts->carType = type;
        parts->door->set_localRotation(Quaternion::identity());
        drive->isDriving = false;
        seated_at(PlayerCarStatus::OpenDoor);
        frames(1);
        // Equal rotations give a dot product of 1. The cut-off counts a turn of more than about
        // 0.16 degrees, so one frame of opening is enough to show.
        const bool turned = Quaternion::Dot(parts->door->localRotation(), Quaternion::identity()) < 0.999999f;
        EXPECT_EQ(turned, type == 0) << type;
        EXPECT_EQ(drive->playerCarStatus, PlayerCarStatus::inCar) << type;
        frames(2);
        EXPECT_EQ(drive->playerCarStatus, PlayerCarStatus::Sit) << type;
        frames(1);
        EXPECT_TRUE(drive->isDriving) << type;
        EXPECT_EQ(car->vehicleStatus, VehicleStatus::Player) << type;
        drive->gettingOnCar = false;
    }
}

TEST_F(DriveVehicleTest, AThrownOutDriverIsGoneEightSecondsLater) {
    World::get().begin_build();
    GameObject* man = GameObject::Create("Driver", parts->sitPoint.get());
    man->AddComponent<Rigidbody>()->isKinematic = true;
    auto* sink = man->AddComponent<MoveObject_UnderGround>();
    sink->Destroy_Object = true;
    sink->hasRagDoll = true;
    parts->driver = man->transform();
    World::get().end_build();
    frames(1);
    parts->KnockDriver();
    EXPECT_FALSE(parts->driver);
    EXPECT_EQ(man->transform()->parent(), nullptr);
    EXPECT_FALSE(man->GetComponent<Rigidbody>()->isKinematic);
    // These frames stop short of the eight seconds and the 20 after them reach 8.2, so the removal
    // is pinned to that gap.
    frames(390);   // 7.8 s
    EXPECT_NE(GameObject::Find("Driver"), nullptr);
    frames(20);
    EXPECT_EQ(GameObject::Find("Driver"), nullptr);
}

TEST_F(DriveVehicleTest, ATrafficCarTakenByThePlayerLeavesTheTrafficCount) {
    World::get().begin_build();
    auto* traffic = GameObject::Create("TrafficSystem")->AddComponent<TrafficSystem>();
    GameObject* pool = GameObject::Create("Pool");
    carObj->transform()->SetParent(pool->transform());
    auto* driver = carObj->AddComponent<TrafficCar>();
    parts->trafficCar = driver;
    parts->backLight = GameObject::Create("BackLight", carObj->transform());
    parts->backLight->SetActive(false);
    World::get().end_build();
    frames(1);
    // Set after the start-up frame, so 7 is what DriveMode_On() finds and 6 proves one removal.
    traffic->nVehicles = 7;
    // The empty action just keeps a repeating call pending; switching the component off and
    // cancelling that call are checked separately.
    driver->invoke_repeating("MoveCar", 0, 0.05f, [] {});
    parts->DriveMode_On();
    EXPECT_EQ(traffic->nVehicles, 6);
    EXPECT_FALSE(driver->enabled);
    EXPECT_FALSE(driver->is_invoking("MoveCar"));
    EXPECT_EQ(carObj->transform()->parent(), nullptr);
    EXPECT_TRUE(parts->backLight->activeSelf());
    EXPECT_TRUE(parts->vehicleControl->enabled);
    parts->DriveMode_On();   // a car already taken leaves the count once
    EXPECT_EQ(traffic->nVehicles, 6);
}

} // namespace
