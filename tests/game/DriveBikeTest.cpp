// Getting on and off the player's motorbike, step by step: the handle's bike branch, walking to the handle and
// onto the seat, the exit test (F, speed 20, a crash), getting off at the handle's first child, the jump-off to
// the side of the steer, and swimming away from a sunken bike.
#include <gtest/gtest.h>

#include "tests/game/DriveTestScene.h"

#include <cmath>
#include <vector>

#include "content/BikeBuild.h"
#include "content/PlayerBuild.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidSkeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/Button.h"
#include "game/player/CharacterComponents.h"
#include "game/player/DriveVehicle.h"
#include "game/player/RagDoll.h"
#include "game/population/AIManager.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/BikeAnimation.h"
#include "game/vehicles/BikeComponents.h"
#include "game/vehicles/BikeControl_Bike.h"
#include "game/vehicles/GameControl.h"

using namespace engine;

namespace {

// Puts a rigged player and a settled motorbike into a fresh world and takes DriveVehicle's bike
// sequence through it. climb() makes the handle contact by hand and steps the world until the seat
// is reached, get_on() adds riding time, and ride_at() sets the speed just before the frame under
// test. The enter and exit counts survive a repeated SetUp(), so a test that rebuilds the scene
// has to clear the count it reads.
struct DriveBikeTest : DriveTestScene {
    BikeAnimation* rider = nullptr;
    RagDoll* rag = nullptr;
    Rigidbody* hips = nullptr;
    GameObject* bikeObj = nullptr;
    AIVehicle* bike = nullptr;
    BikeControl_Bike* control = nullptr;
    BikeComponents* parts = nullptr;
    Collider* handle = nullptr;
    int enters = 0, exits = 0;

    void SetUp() override {
        reset_world();
        World::get().begin_build();
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->set_position({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {400, 1, 400};
        make_driver({-3, 0, 0});
        rider = player->AddComponent<BikeAnimation>();
        rider->driveVehicle = drive;
        drive->bikeAnimation = rider;
        // The player's figure and animator, so each step lasts as long as its clip; the hips are the ragdoll.
        const auto bones = HumanoidSkeleton::Build(player->transform());
        Transform* pelvis = bones[size_t(HumanBodyBones::Hips)];
        pelvis->gameObject()->AddComponent<SphereCollider>()->radius = 0.2f;
        hips = pelvis->gameObject()->AddComponent<Rigidbody>();
        hips->mass = 10;
        player->AddComponent<Animator>()->runtimeAnimatorController = content::player_animator_controller();
        rag = player->AddComponent<RagDoll>();
        rag->boneRoot = pelvis;
        rag->_characterComponents = hub;
        drive->ragDoll = rag;
        World::get().end_build();

        bikeObj = Instantiate(content::motorbike_template(), {0, 0.05f, 0}, Quaternion::identity());
        bike = bikeObj->GetComponent<AIVehicle>();
        bike->enterVehicle.add([this] { ++enters; });
        bike->exitVehicle.add([this] { ++exits; });
        control = bikeObj->GetComponent<BikeControl_Bike>();
        parts = bikeObj->GetComponent<BikeComponents>();
        handle = parts->handleTrigger->gameObject()->GetComponent<Collider>();
        frames(50);   // settled on its springs
    }
    // Holds F at the handle, lets go, and runs the steps until the rider is about to sit; returns each step seen.
    std::vector<PlayerBikeStatus> climb() {
        // F is let go straight after the contact because the same key ends the ride once the rider
        // sits. The contact is passed in by hand, so the walk starts without a physics overlap at
        // the handle.
        hold_F(true);
        drive->OnTriggerStay(*handle);
        hold_F(false);
        std::vector<PlayerBikeStatus> seen{drive->playerBikeStatus};
        // At most 300 frames, 6 seconds. The loop stops on reaching Sit, before the frame that
        // sets isDriving, and a climb that stalls ends with a list that lacks Sit.
        for (int i = 0; i < 300 && drive->playerBikeStatus != PlayerBikeStatus::Sit; ++i) {
            frames(1);
            if (seen.back() != drive->playerBikeStatus) seen.push_back(drive->playerBikeStatus);
        }
        return seen;
    }
    // On the bike and riding long enough for the exit test to run.
    void get_on() {
        climb();
        frames(60);
    }
    // Rides at `speed` (game units), the body held there for the frame the exit test runs.
    void ride_at(float speed) {
        // Dividing by 2.7 gives the body's velocity: 30 becomes about 11.1 and 10 about 3.7, on
        // either side of the limit of 20, about 7.4. Physics can change it again, so call this
        // right before the frame that has to see it.
        control->myRigidbody->set_velocity(bikeObj->transform()->forward() * (speed / 2.7f));
    }
};

// The first contact comes without F and starts nothing; the same call with F held takes the bike.
TEST_F(DriveBikeTest, AHeldFAtTheBikesHandleTakesTheBikeOnceWithItsGripsAndRests) {
    ASSERT_TRUE(handle && handle->isTrigger);
    EXPECT_TRUE(handle->gameObject()->CompareTag("HandleTrigger"));
    EXPECT_EQ(handle->transform()->parent()->parent()->parent(), bikeObj->transform()) << "three levels down";
    drive->OnTriggerStay(*handle);
    EXPECT_TRUE(gc->getInVehicle->activeSelf());
    EXPECT_FALSE(drive->gettingOnBike);
    hold_F(true);
    drive->OnTriggerStay(*handle);
    drive->OnTriggerStay(*handle);   // a second contact in the same frame
    EXPECT_EQ(enters, 1);
    EXPECT_TRUE(drive->gettingOnBike);
    EXPECT_FALSE(drive->gettingOnCar);
    EXPECT_FALSE(gc->getInVehicle->activeSelf());
    EXPECT_TRUE(control->enabled);
    EXPECT_EQ(drive->m_BikeControl.get(), control);
    EXPECT_EQ(drive->JumpPos.get(), bikeObj->transform());
    EXPECT_EQ(drive->sitPoint.get(), parts->sitPoint.get());
    EXPECT_EQ(rider->BikeScript.get(), control);
    EXPECT_EQ(rider->IKPoints.rightHand.get(), parts->rightHand.get());
    EXPECT_EQ(rider->IKPoints.leftFoot.get(), parts->leftFoot.get());
}

// Idle comes first because climb() records the status right after the contact, when the sequence
// is already on but no step has been taken.
TEST_F(DriveBikeTest, GettingOnWalksToTheHandleAndSeatsTheRiderWhereTheClimbLeftHim) {
    const std::vector<PlayerBikeStatus> seen = climb();
    const std::vector<PlayerBikeStatus> steps{PlayerBikeStatus::Idle, PlayerBikeStatus::GettingOn, PlayerBikeStatus::Sit};
    EXPECT_EQ(seen, steps);
    EXPECT_EQ(player->transform()->parent(), parts->sitPoint.get());
    EXPECT_LT(player->transform()->localPosition().magnitude(), 0.05f) << "the climb ends on the seat";
    EXPECT_TRUE(rider->ikActive) << "the end of the climb switches the grips on";
    // About 0.036 from the seat point, inside the 0.05 allowed above but far beyond the 1e-5
    // below, so snapping him to the seat's origin in the next frame would fail the test.
    const Vector3 off{0.03f, 0, 0.02f};
    player->transform()->set_localPosition(off);
    frames(1);
    ASSERT_TRUE(drive->isDriving);
    EXPECT_LT(Vector3::Distance(player->transform()->localPosition(), off), 1e-5f) << "seated as he is";
    EXPECT_FALSE(capsule->enabled);
    EXPECT_TRUE(ai->playerIsDriving);
    EXPECT_EQ(bike->vehicleStatus, VehicleStatus::Player);
}

// The first row rides fast with neither cause and must stay seated; the others pair F and a crash
// with a speed of 10 and of 30. Either cause ends the ride, and the speed decides between stepping
// off and jumping.
TEST_F(DriveBikeTest, TheRideEndsOnFOrACrashAndIsAJumpFromTwenty) {
    struct Case { bool f; bool crashed; float speed; PlayerBikeStatus next; };
    const Case cases[] = {
        {false, false, 30, PlayerBikeStatus::Sit},
        {true, false, 10, PlayerBikeStatus::GettingOff},
        {true, false, 30, PlayerBikeStatus::JumpBike},
        {false, true, 10, PlayerBikeStatus::GettingOff},
        {false, true, 30, PlayerBikeStatus::JumpBike},
    };
    for (const Case& c : cases) {
        // A fresh world per case, because a finished ride leaves the player and the bike changed.
        SetUp();
        get_on();
        bike->vehicle_Crashed = c.crashed;
        GameControl::driving = true;
        exits = 0;
        hold_F(c.f);
        ride_at(c.speed);
        frames(1);
        EXPECT_EQ(drive->playerBikeStatus, c.next) << c.f << c.crashed << c.speed;
        const bool out = c.next != PlayerBikeStatus::Sit;
        EXPECT_EQ(exits, out ? 1 : 0) << c.f << c.crashed << c.speed;
        EXPECT_EQ(bike->vehicleStatus, out ? VehicleStatus::EmptyOn : VehicleStatus::Player) << c.speed;
        EXPECT_EQ(GameControl::driving, !out);
        hold_F(false);
    }
}

TEST_F(DriveBikeTest, GettingOffEndsAtTheHandlesFirstChildFacingItsWay) {
    get_on();
    bike->vehicle_Crashed = true;
    ride_at(0);
    // gettingOnBike stays true through the ride and the get-off, so its fall marks the end of the
    // whole sequence. The limit is 600 frames, 12 seconds.
    for (int i = 0; i < 600 && drive->gettingOnBike; ++i) frames(1);
    ASSERT_FALSE(drive->gettingOnBike);
    Transform* point = parts->handleTrigger->GetChild(0);
    EXPECT_LT(Vector3::Distance(player->transform()->position(), point->position()), 0.05f);
    const Vector3 heading = player->transform()->forward(), wanted = point->forward();
    // Both headings are flattened first, so a leaning bike does not count against him; 0.99 allows
    // about 8 degrees.
    EXPECT_GT(Vector3::Dot(Vector3{heading.x, 0, heading.z}.normalized(), Vector3{wanted.x, 0, wanted.z}.normalized()), 0.99f);
    EXPECT_EQ(player->transform()->parent(), nullptr);
    EXPECT_TRUE(capsule->enabled);
    EXPECT_FALSE(bike->vehicle_Crashed) << "the next ride lasts until asked";
    EXPECT_EQ(bike->vehicleStatus, VehicleStatus::EmptyOff);
    EXPECT_EQ(drive->playerBikeStatus, PlayerBikeStatus::Idle);
    EXPECT_EQ(control->wheels[1].collider->motorTorque, 0.f);
    EXPECT_EQ(bikeObj->layer, 0);
}

// A steer of -0.5 throws him left, 0.7 right, and a straight 0 also counts as right.
TEST_F(DriveBikeTest, AJumpOffThrowsTheRiderToTheSideTheBikeSteersTo) {
    struct Case { float steer; float side; };
    for (const Case& c : {Case{-0.5f, -1}, Case{0, 1}, Case{0.7f, 1}}) {
        SetUp();
        get_on();
        // Full grip weights beforehand, so the zero sum at the end shows that the jump released
        // both hands.
        rider->rightHandIK = rider->leftHandIK = 1;
        hold_F(true);
        ride_at(40);
        frames(1);
        hold_F(false);
        ASSERT_EQ(drive->playerBikeStatus, PlayerBikeStatus::JumpBike) << c.steer;
        control->enabled = false;   // the steer as the rider left it
        // Written after the frame that chose the jump and with the control off, so the next two
        // frames throw him by this value.
        control->steer = c.steer;
        frames(2);
        EXPECT_EQ(player->transform()->parent(), nullptr);
        EXPECT_EQ(rag->_currentState, RagDoll_State::Ragdoll);
        // Projecting on the bike's right axis drops the forward speed of about 14.8. With side -1,
        // a sideways speed of -3 gives 3 and passes, while +3 fails.
        const float along = Vector3::Dot(hips->velocity(), bikeObj->transform()->right());
        EXPECT_GT(along * c.side, 1) << c.steer;
        for (int i = 0; i < 500 && drive->gettingOnBike; ++i) frames(1);
        EXPECT_FALSE(drive->gettingOnBike) << c.steer;
        EXPECT_EQ(drive->playerBikeStatus, PlayerBikeStatus::Idle);
        EXPECT_EQ(rider->rightHandIK + rider->leftHandIK, 0.f);
        EXPECT_EQ(bike->vehicleStatus, VehicleStatus::EmptyOff);
        EXPECT_TRUE(capsule->enabled);
        EXPECT_FALSE(ai->playerIsDriving);
    }
}

TEST_F(DriveBikeTest, ABikeSunkUnderTheWaterLineIsSwumAwayFrom) {
    get_on();
    rider->rightHandIK = 1;
    // Kinematic, so neither gravity nor contact with the ground moves the bike from the depth set
    // next.
    control->myRigidbody->isKinematic = true;
    bikeObj->transform()->set_position({0, -7.5f, 0});
    frames(1);
    EXPECT_FALSE(drive->gettingOnBike);
    EXPECT_FALSE(drive->isDriving);
    const Vector3 at = player->transform()->position(), h = parts->handleTrigger->position();
    // Height comes from the constant, while x and z follow the handle; the handle's own height
    // would leave him down at the bike's depth.
    EXPECT_FLOAT_EQ(at.y, DriveVehicle::kSwimOutPlace);
    EXPECT_NEAR(at.x, h.x, 1e-4);
    EXPECT_NEAR(at.z, h.z, 1e-4);
    EXPECT_EQ(player->transform()->parent(), nullptr);
    EXPECT_FALSE(parts->handleTrigger->gameObject()->activeSelf()) << "the sunken bike offers no entry";
    EXPECT_FLOAT_EQ(control->myRigidbody->drag, 2.5f);
    EXPECT_EQ(control->wheels[1].collider->motorTorque, 0.f);
    EXPECT_EQ(rider->rightHandIK, 0.f);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(bike->vehicleStatus, VehicleStatus::EmptyOff);
}

TEST_F(DriveBikeTest, GettingOnASmokingBikeAddsNoSmoke) {
    ai->Vehicle_Smoke_Effect = Template{"Smoke", [](GameObject&) {}};
    bike->ReduceVehicle_Health(80, false, false);
    // One effect must exist before the ride, or the later count of 1 could come from getting on.
    ASSERT_EQ(bike->smokeCount(), 1);
    get_on();
    ASSERT_TRUE(drive->isDriving);
    EXPECT_EQ(bike->smokeCount(), 1) << "the get-on's bar refresh is no hit";
}

TEST_F(DriveBikeTest, ARiderStillOnTheBikeLeavesItBeforeItGoes) {
    get_on();
    bike->VehicleBlast(false, true);
    // Checked before a frame runs, so the release has to happen inside VehicleBlast() itself. A
    // rider still parented to the bike would be removed along with it.
    EXPECT_EQ(player->transform()->parent(), nullptr);
    EXPECT_FALSE(drive->gettingOnBike);
    EXPECT_FALSE(drive->isDriving);
    frames(1);
    EXPECT_NE(GameObject::Find("Player"), nullptr);
}

} // namespace
