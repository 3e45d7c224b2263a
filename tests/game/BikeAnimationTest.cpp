// The rider on the motorbike: what the animator is fed each frame, and the hand and foot weights of the seated
// inverse-kinematics pass.
#include <gtest/gtest.h>

#include "content/BikeBuild.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/player/DriveVehicle.h"
#include "game/vehicles/AIVehicle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/BikeAnimation.h"
#include "game/vehicles/BikeComponents.h"
#include "game/vehicles/BikeControl_Bike.h"

using namespace engine;

namespace {

struct BikeAnimationTest : ::testing::Test {
    BikeAnimation* rider = nullptr;
    BikeControl_Bike* bike = nullptr;
    DriveVehicle* drive = nullptr;
    Transform* grip = nullptr;

    void SetUp() override {
        World::reset();
        // Nothing else advances the clock in these tests, since frames() calls Update itself, so
        // each step is exactly 0.02 s.
        Time::deltaTime = 0.02f;
        GameObject* player = GameObject::Create("Player");
        player->AddComponent<Animator>();
        drive = player->AddComponent<DriveVehicle>();
        rider = player->AddComponent<BikeAnimation>();
        rider->driveVehicle = drive;
        GameObject* b = Instantiate(content::motorbike_template(), {0, 0.05f, 0}, Quaternion::identity());
        bike = b->GetComponent<BikeControl_Bike>();
        grip = b->transform()->Find("MainBody/Handlebar/Grip_R");
        Transform* leftGrip = b->transform()->Find("MainBody/Handlebar/Grip_L");
        // The order is right hand, left hand, right foot, left foot, then the bike. The first four
        // have the same type, so a swapped pair would compile and place the wrong limb.
        rider->SetIKPoints(grip, leftGrip, b->transform()->Find("MainBody/FootRest_R"),
                           b->transform()->Find("MainBody/FootRest_L"), b);
        bike->AIVScript->vehicleStatus = VehicleStatus::Player;
        bike->enabled = false;   // its state is set by hand here
    }
    void TearDown() override { World::reset(); }
    // Updates the rider alone; the bike and the physics stand still, so the values set by a test
    // stay as they are.
    void frames(int n) {
        for (int i = 0; i < n; ++i) rider->Update();
    }
};

TEST_F(BikeAnimationTest, SetIKPointsTakesTheBikesController) {
    EXPECT_EQ(rider->BikeScript.get(), bike);
    EXPECT_EQ(rider->IKPoints.rightHand.get(), grip);
}

TEST_F(BikeAnimationTest, GroundedHoldsForAFifthOfASecondAfterTakeOff) {
    struct Case {
        int airFrames;
        bool grounded;
    };
    // 2 at 10 a second: ten frames of 0.02 s.
    for (const Case& c : {Case{7, true}, Case{9, true}, Case{10, false}, Case{15, false}}) {
        // One grounded frame fills the hold again, so a case does not begin with what the last one
        // used up.
        bike->grounded = true;
        frames(1);
        bike->grounded = false;
        frames(c.airFrames);
        EXPECT_EQ(rider->grounded, c.grounded) << c.airFrames;
    }
}

TEST_F(BikeAnimationTest, SpeedIsNegativeOnlyInReverseWithTheLatchAndLeanOnlyAboveFifty) {
    struct Case {
        int gear;
        bool backward;
        float speed;
        float expected;
    };
    // The minus sign needs gear 0 and Backward together: gear 0 without the latch, or the latch in
    // gear 1, leaves the speed positive.
    for (const Case& c : {Case{0, true, 8, -8}, Case{0, false, 8, 8}, Case{1, true, 8, 8}, Case{3, false, 60, 60}}) {
        bike->currentGear = c.gear;
        bike->Backward = c.backward;
        bike->speed = c.speed;
        frames(1);
        EXPECT_FLOAT_EQ(rider->speed, c.expected) << c.gear << c.backward;
    }
    bike->steer = 1;
    bike->grounded = true;
    bike->speed = 60;
    frames(1);
    EXPECT_FLOAT_EQ(rider->steer, 1);
    // At 60 the steer of 1 came through in full after one frame. Below fifty the lean has to be
    // gone within five frames, though the bike is still steering.
    bike->speed = 40;
    frames(5);
    EXPECT_NEAR(rider->steer, 0, 1e-5f);
    // Nothing is fed once the bike is no longer the player's.
    bike->AIVScript->vehicleStatus = VehicleStatus::EmptyOff;
    bike->speed = 99;
    frames(1);
    // 40 is the last value fed while the player had the bike; the 99 set after that must not
    // arrive.
    EXPECT_FLOAT_EQ(rider->speed, 40);
}

TEST_F(BikeAnimationTest, SeatedPassPlacesTheHandsAndFeetByTheBikesSpeed) {
    drive->playerBikeStatus = PlayerBikeStatus::Sit;
    Animator* a = rider->animator.get();
    // Before the drive mode comes on nothing is placed.
    rider->OnAnimatorIK(0);
    EXPECT_FLOAT_EQ(a->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0);
    EXPECT_FLOAT_EQ(rider->rightHandIK, 0);

    rider->DriveMode_On();
    struct Case {
        float speed;
        bool footUp;
    };
    // Each case starts the foot at 0.5. Above 3 it rises by 0.02 of what is left to 1, giving
    // 0.51; at 3 or below it loses a tenth, giving 0.45. The foot thus goes up slowly and comes
    // down faster, and 3 itself counts as slow.
    for (const Case& c : {Case{2.9f, false}, Case{3, false}, Case{3.1f, true}}) {
        rider->leftFootIK = 0.5f;
        rider->speed = c.speed;
        rider->OnAnimatorIK(0);
        EXPECT_EQ(rider->leftFootIK > 0.5f, c.footUp) << c.speed;
        EXPECT_NEAR(rider->leftFootIK, c.footUp ? 0.5f + 0.5f * 0.02f : 0.5f - 0.5f * 0.1f, 1e-5f) << c.speed;
    }
    EXPECT_FLOAT_EQ(a->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1);
    EXPECT_EQ(a->GetIKPosition(AvatarIKGoal::RightHand), grip->position());
    // Reversing: the right hand lets go at once.
    rider->speed = -2;
    rider->OnAnimatorIK(0);
    EXPECT_FLOAT_EQ(rider->rightHandIK, 0);
    // Each later pass eases it only a tenth back in before letting go again.
    rider->OnAnimatorIK(0);
    // The animator keeps the weight it was handed during the pass, a tenth of the way from 0 to 1,
    // while the field is back at 0 when the pass ends. Reading the field alone would miss that
    // brief weight.
    EXPECT_NEAR(a->GetIKPositionWeight(AvatarIKGoal::RightHand), 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(rider->rightHandIK, 0);

    rider->DriveMode_Off();
    EXPECT_FLOAT_EQ(rider->leftFootIK, 0);
    EXPECT_EQ(bike->AIVScript->vehicleStatus, VehicleStatus::EmptyOff);
    // Set again after DriveMode_Off, so that the 0 below is the work of ResetIK itself.
    rider->rightFootIK = 1;
    rider->ResetIK();
    EXPECT_FLOAT_EQ(rider->rightFootIK, 0);
}

} // namespace

namespace {

TEST(BikeComponentsTest, KnockedOffRiderFallsLooseAndIsGoneTenSecondsLater) {
    World::reset();
    GameObject* b = Instantiate(content::motorbike_template(), {0, 0.05f, 0}, Quaternion::identity());
    auto* parts = b->GetComponent<BikeComponents>();
    ASSERT_TRUE(parts && parts->handleTrigger && parts->sitPoint);
    // The handle sits three levels down, so the bike is its great-grandparent; its first child is the get-off point.
    EXPECT_EQ(parts->handleTrigger->parent()->parent()->parent(), b->transform());
    EXPECT_EQ(parts->handleTrigger->GetChild(0)->gameObject()->name, "GetOffPoint");
    // No rider: nothing happens.
    parts->KnockDriver();

    GameObject* rider = GameObject::Create("Rider", parts->sitPoint.get());
    rider->AddComponent<Animator>();
    auto* limb = rider->AddComponent<Rigidbody>();
    // Kinematic with its collider off is how the rider sits; KnockDriver has to reverse both
    // before the physics can take the body.
    limb->isKinematic = true;
    auto* box = rider->AddComponent<BoxCollider>();
    box->enabled = false;
    parts->driver = rider->transform();
    World::get().frame(0.02f);
    parts->KnockDriver();
    EXPECT_EQ(parts->driver.get(), nullptr);
    // Without a parent and without an animator, neither the bike nor a clip moves the body any
    // more.
    EXPECT_EQ(rider->transform()->parent(), nullptr);
    EXPECT_FALSE(rider->GetComponent<Animator>()->enabled);
    EXPECT_FALSE(limb->isKinematic);
    EXPECT_TRUE(box->enabled);
    Ref<GameObject> kept(rider);
    // 495 frames of 0.02 s are 9.9 seconds, when the body must still be there; ten more make 10.1,
    // when it must be gone. The Ref taken before shows the destruction without touching the dead
    // object.
    for (int i = 0; i < 495; ++i) World::get().frame(0.02f);
    EXPECT_TRUE(kept);
    for (int i = 0; i < 10; ++i) World::get().frame(0.02f);
    EXPECT_FALSE(kept);
    World::reset();
}

} // namespace
