// The job buttons and the taxi job on a street: captions, dispatch, the fare, pickups and the destination search,
// a whole ride through the job's states, entries while wanted, and the ride moving on during a fade.
#include <string>
#include <vector>

#include "JobTestScene.h"
#include "content/TaxiJob.h"
#include "content/UiBuild.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/frame/Player_Stats.h"
#include "game/frame/PopUp_Text.h"
#include "game/frame/SceneLoader.h"
#include "game/frame/Waypoint_Indicator.h"
#include "game/jobs/Taxi_System.h"
#include "game/jobs/Taxi_Vehicle.h"

using namespace engine;

namespace fake {

// Stands in for a delivery job's system: reached by its class name and operations only.
class Food_Delivery_System : public Component {
public:
    // Records the operations in the order they arrive, so a test can compare both the calls and
    // their sequence.
    std::vector<std::string> calls;
    void Accept_Package() { calls.push_back("Accept_Package"); }
    void Cancel_Delivery() { calls.push_back("Cancel_Delivery"); }
    // The operations are published under these names, and a press reaches them by name, so a
    // changed string here would make the press find nothing.
    void reflect(Reflect& r) override {
        r.method("Accept_Package", &Food_Delivery_System::Accept_Package);
        r.method("Cancel_Delivery", &Food_Delivery_System::Cancel_Delivery);
    }
};

// Inherits the log and the published operations. Because it is also a Food_Delivery_System by
// inheritance, the case with only this one loaded and kind 1 shows that the lookup goes by the
// exact class name.
class Package_Delivery_System : public Food_Delivery_System {};

} // namespace fake

namespace {

struct TaxiJobTest : JobTestScene {
    Taxi_Vehicle* taxi = nullptr;

    // The street with one taxi (off).
    void make_street() {
        make_job_street([this] {
            GameObject* car = GameObject::Create("Taxi");
            car->transform()->set_position({0, 0.5f, 8});
            taxi = car->AddComponent<Taxi_Vehicle>();
            taxi->riderSitPoint = GameObject::Create("Seat", car->transform())->transform();
            // Enabling this component is how the tests get into the taxi, so it has to start off.
            taxi->enabled = false;
        });
    }

    // A taxi system with points along the road at these x; the first `big` in the big city.
    static void build_system(const std::vector<float>& xs, int big) {
        GameObject* root = GameObject::Create("Taxi_System");
        auto* sys = root->AddComponent<Taxi_System>();
        for (float x : xs) {
            GameObject* p = GameObject::Create("Point", root->transform());
            // The tag and the place under the system's root mark the point as one the system can
            // choose.
            p->tag = "dest_point";
            // Right toward the sidewalk at z 0-3.
            p->transform()->SetPositionAndRotation({x, 0, 5}, Quaternion::Euler(0, 90, 0));
            auto* box = p->AddComponent<BoxCollider>();
            box->isTrigger = true;
            // The trigger is 3 high and centred 1.5 up, so it stands on the ground. Being square
            // in plan it covers x +-3 and z 2 to 8 in spite of the quarter turn.
            box->size = {6, 3, 6};
            box->center = {0, 1.5f, 0};
            // Points start switched off; the system turns on the one it has chosen, and the tests
            // check for that.
            p->SetActive(false);
        }
        sys->noOfDestinations = int(xs.size());
        // Splits the children by index: those below this number are in the big city, the rest in
        // the other.
        sys->noOf_BigCity_sourcePoint = big;
        sys->minRide_Dist = 120;
        sys->NPCs_Rider = {content::npc_template("Rider", Color::white(), 0)};
        GameObject* marker = GameObject::Create("Marker");
        marker->SetActive(false);
        sys->destination_Particles = marker->transform();
    }
    // With a minimum ride of 120, each point has two valid destinations: from 50, for example, 200
    // is 150 away and 260 is 210 away, while 0 is too near.
    static inline std::vector<float> points = {0, 50, 200, 260};
    static inline int bigPoints = 2;
    void register_scene() {
        // The function runs at each load, so a scene that was unloaded comes back with a new
        // system and new points.
        SceneManager::Register(20, Taxi_System::kSceneName, [] { build_system(points, bigPoints); });
    }

    // In the taxi: the first entry loads the job scene and its system offers at its start.
    Taxi_System* enter() {
        // Switching the component on starts the load; the frames after it let the scene arrive and
        // the system register and bind. The result is null if no system has registered by then.
        taxi->enabled = true;
        frames(3);
        return ai->taxi_System.get();
    }
};

TEST_F(TaxiJobTest, CaptionsFollowTheJobKindOnEachButtonsFirstChild) {
    make_street();
    struct Case {
        int type;
        const char *accept, *start, *end;
    };
    // Kinds 0 and 1 have their own captions, and 7 shows that a number beyond 2 gets the same ones
    // as 2.
    const Case cases[] = {{0, "Accept Ride", "Start Ride", "End Ride"},
                          {1, "Accept Delivery", "Start Delivery", "Deliver Food"},
                          {2, "Accept Delivery", "Load Truck", "Unload Truck"},
                          {7, "Accept Delivery", "Load Truck", "Unload Truck"}};
    for (const Case& c : cases) {
        ai->ChangeServiceType(c.type, taxi->transform());
        EXPECT_EQ(ai->active_Service_vehicleType, c.type);
        EXPECT_EQ(ai->currentServiceVehicle.get(), taxi->transform());
        EXPECT_EQ(caption(ai->Accept_Button), c.accept) << c.type;
        EXPECT_EQ(caption(ai->Start_Button), c.start) << c.type;
        EXPECT_EQ(caption(ai->End_Button), c.end) << c.type;
        EXPECT_EQ(caption(ai->Cancel_Button), "Cancel");
    }
}

TEST_F(TaxiJobTest, PressesGoToTheActiveKindsSystemOrNowhere) {
    make_street();
    using Calls = std::vector<std::string>;
    const Calls both = {"Accept_Package", "Cancel_Delivery"};
    struct Case {
        int type;
        bool food, package;   // which systems are loaded
        Calls foodCalls, packageCalls;
    };
    // Presses for kind 1 go to the food system, and those for 2 and 7 to the package system. If
    // the system wanted is not loaded, the press is lost rather than passed to the other one, and
    // kind 0 reaches neither of them.
    const Case cases[] = {
        {1, true, true, both, {}}, {2, true, true, {}, both},   {7, true, false, {}, {}},
        {1, false, true, {}, {}},  {0, true, true, {}, {}},     {7, true, true, {}, both},
    };
    for (const Case& c : cases) {
        auto* food = c.food ? GameObject::Create("Food")->AddComponent<fake::Food_Delivery_System>() : nullptr;
        auto* package = c.package ? GameObject::Create("Package")->AddComponent<fake::Package_Delivery_System>() : nullptr;
        frames(1);
        ai->active_Service_vehicleType = c.type;
        // Shown first so that the check below means something: a press hides the button even when
        // no system receives it.
        ai->Accept_Button->SetActive(true);
        ai->Accept_Service();
        ai->Cancel_Service();
        EXPECT_FALSE(visible(ai->Accept_Button)) << c.type;
        if (food) {
            EXPECT_EQ(food->calls, c.foodCalls) << c.type;
        }
        if (package) {
            EXPECT_EQ(package->calls, c.packageCalls) << c.type;
        }
        // Both systems must be gone before the next case, or its lookup could find one that the
        // case says is not loaded; the frame after this completes the destruction.
        if (food) Destroy(food->gameObject());
        if (package) Destroy(package->gameObject());
        frames(1);
    }
}

TEST_F(TaxiJobTest, TheFareIsDistanceTimesCostTruncatedPaidSavedAndShown) {
    make_street();
    build_system(points, bigPoints);
    frames(1);
    Taxi_System* sys = World::get().find_first<Taxi_System>();
    struct Case {
        float distance;
        int fare;
    };
    // At 10 per unit, 123.99 gives 1239.9 and pays 1239, and 0.09 gives 0.9 and pays 0: the
    // fraction is dropped, not rounded.
    const Case cases[] = {{123.99f, 1239}, {0.09f, 0}, {50, 500}};
    int money = Player_Stats::Instance->money;
    for (const Case& c : cases) {
        EXPECT_EQ(Taxi_System::Fare(c.distance, 10), c.fare) << c.distance;
        sys->ride_Distance = c.distance;
        sys->Reward_Fare_Money();
        // The payments add up over the cases, so the expected balance is carried along instead of
        // being reset.
        money += c.fare;
        EXPECT_EQ(Player_Stats::Instance->money, money);
        // Starts at a value that no balance here has, so a load that leaves it untouched also
        // fails the comparison.
        int saved = -1;
        EXPECT_TRUE(SaveFile::Load("money", saved));
        EXPECT_EQ(saved, money);
        // The message appears even for a fare of 0, as "+ 0".
        EXPECT_EQ(reward(), "+ " + std::to_string(c.fare));
    }
}

TEST_F(TaxiJobTest, AcceptPicksAPickupInThePlayersCityOnceRedrawingTheLastPoint) {
    make_street();
    // Three of the five points belong to the big city, so the valid indices are 0 to 2 there and 3
    // to 4 in the other city.
    build_system({0, 50, 200, 260, 330}, 3);
    frames(1);
    Taxi_System* sys = World::get().find_first<Taxi_System>();
    Transform* root = sys->transform();
    struct Case {
        bool big;
        int from, to;
    };
    for (const Case& c : {Case{true, 0, 3}, Case{false, 3, 5}}) {
        ai->P_In_BigCity = c.big;
        // The pick is random, so it is repeated to give an index outside the range a chance to
        // show up.
        for (int i = 0; i < 20; ++i) {
            sys->Accept_Ride();
            // Stays -1 if the target is not one of the system's children, which then fails the
            // lower bound.
            int index = -1;
            for (int k = 0; k < root->childCount(); ++k)
                if (root->GetChild(k) == sys->targetDestination.get()) index = k;
            EXPECT_GE(index, c.from);
            EXPECT_LT(index, c.to);
            EXPECT_TRUE(sys->targetDestination->gameObject()->activeSelf());
            EXPECT_EQ(sys->destination_Particles->position(), sys->targetDestination->position());
            EXPECT_TRUE(visible(ai->Cancel_Button));
            // The rider waits on the walkway, facing the road.
            Transform* rider = sys->current_Rider->transform();
            // The point's right side is -z after its quarter turn, so the rider stands 2.5 from
            // the point at z 2.5, on the sidewalk, and faces back along +z.
            EXPECT_LT(Vector3::Distance(rider->position(), sys->targetDestination->position() + Vector3{0, 0, -2.5f}),
                      0.01f);
            EXPECT_GT(Vector3::Dot(rider->forward(), Vector3{0, 0, 1}), 0.99f);
            EXPECT_TRUE(sys->current_Rider->GetComponent<AI_Health>()->isCurrentRider);
            // Ends the job so that the next round accepts from a clean state and draws again.
            sys->Cancel_Ride();
        }
    }
    // One point in range: the re-draw gives it again.
    sys->noOf_BigCity_sourcePoint = 1;
    ai->P_In_BigCity = true;
    sys->Accept_Ride();
    sys->Cancel_Ride();
    sys->Accept_Ride();
    EXPECT_EQ(sys->targetDestination.get(), root->GetChild(0));
}

TEST_F(TaxiJobTest, TheSearchWantsAPointStrictlyBeyondTheMinimumRide) {
    make_street();
    struct Case {
        float far;
        bool found;
    };
    // A destination exactly 120 away equals the minimum and is refused; 120.5 is accepted.
    for (const Case& c : {Case{120, false}, Case{120.5f, true}}) {
        build_system({0, c.far}, 2);
        frames(1);
        Taxi_System* sys = World::get().find_first<Taxi_System>();
        // Puts the system straight into the search, with point 0 as the pickup, and so skips
        // accepting, boarding and the fade.
        sys->targetDestination = sys->transform()->GetChild(0);
        sys->isSettingDestination = true;
        frames(40);
        EXPECT_EQ(sys->isRidingTaxi, c.found) << c.far;
        // A search that finds nothing does not give up: the flag stays set and no ride starts.
        EXPECT_EQ(sys->isSettingDestination, !c.found);
        if (c.found) {
            EXPECT_EQ(sys->targetDestination.get(), sys->transform()->GetChild(1));
            EXPECT_FLOAT_EQ(sys->ride_Distance, c.far);
        }
        // find_first must meet the new case's system, so the old one is destroyed and a frame is
        // run before the next is built.
        Destroy(sys->gameObject());
        frames(1);
    }
}

TEST_F(TaxiJobTest, ARideGoesThroughEachStateWithItsButtonsAndPoint) {
    register_scene();
    make_street();
    Taxi_System* sys = enter();
    ASSERT_TRUE(sys);
    EXPECT_EQ(taxi->taxi_System.get(), sys);
    EXPECT_EQ(sys->rider_SitPoint.get(), taxi->riderSitPoint.get());
    EXPECT_EQ(reward(), "Taxi Service Active");
    // offering: nothing for at least the shortest wait.
    frames(int(Job_System::kOfferWaitMin / kFrame) - 2);
    EXPECT_FALSE(visible(ai->Accept_Button));
    wait_offer();
    EXPECT_TRUE(visible(ai->Accept_Button)) << "offered";

    ai->Accept_Service();   // to pickup
    EXPECT_FALSE(visible(ai->Accept_Button));
    EXPECT_TRUE(visible(ai->Cancel_Button));
    EXPECT_TRUE(ai->waypoint_Indicator->enabled);
    EXPECT_EQ(ai->waypoint_Indicator->target.get(), sys->targetDestination.get());
    // Kept because targetDestination moves on to the destination once the search succeeds, and the
    // pickup must then be switched off.
    Transform* pickup = sys->targetDestination.get();
    // Reports the arrival directly instead of moving the car; the test that drives the taxi into
    // its point covers the trigger.
    sys->Reached_Dest_Point(true);
    EXPECT_TRUE(visible(ai->Start_Button));
    sys->Reached_Dest_Point(false);
    EXPECT_FALSE(visible(ai->Start_Button));
    sys->Reached_Dest_Point(true);

    ai->Start_Service();    // boarding
    // The press only starts the curtain. The rider is seated and the search begun at black, so
    // until then the job is unchanged and can still be cancelled.
    frames(2);
    EXPECT_GT(curtain->alpha, 0);
    EXPECT_FALSE(sys->isSettingDestination);
    EXPECT_TRUE(visible(ai->Cancel_Button));
    fade_to_black();        // searching, then riding
    // Held separately because the system lets go of its rider when the ride ends, and the checks
    // after that still need the object.
    GameObject* rider = sys->current_Rider.get();
    ASSERT_TRUE(rider);
    EXPECT_EQ(rider->transform()->parent(), taxi->riderSitPoint.get());
    // The rider's health component is off while seated and comes back on when the rider gets out.
    EXPECT_FALSE(rider->GetComponent<AI_Health>()->enabled);
    // The search runs over several frames after black, so the riding state is checked only after
    // some have passed.
    frames(40);
    EXPECT_TRUE(sys->isRidingTaxi);
    EXPECT_FALSE(visible(ai->Start_Button));
    EXPECT_FALSE(visible(ai->Cancel_Button));
    EXPECT_FALSE(pickup->gameObject()->activeSelf());
    EXPECT_TRUE(sys->targetDestination->gameObject()->activeSelf());
    EXPECT_GT(sys->ride_Distance, 120);
    sys->Reached_Dest_Point(true);
    EXPECT_TRUE(visible(ai->End_Button));

    const int money = Player_Stats::Instance->money;
    // Worked out from the ride's own distance before the press, so it can be compared with the
    // money paid at black.
    const int fare = Taxi_System::Fare(sys->ride_Distance, sys->costPerDist);
    ai->End_Service();      // alighting
    frames(2);
    // The press alone neither ends the ride nor pays; both wait for black.
    EXPECT_TRUE(sys->isRidingTaxi);
    fade_to_black();        // offering again
    EXPECT_EQ(Player_Stats::Instance->money, money + fare);
    EXPECT_FALSE(sys->isRidingTaxi);
    EXPECT_FALSE(visible(ai->End_Button));
    EXPECT_FALSE(ai->waypoint_Indicator->enabled);
    EXPECT_FALSE(sys->current_Rider);
    EXPECT_EQ(rider->transform()->parent(), nullptr);
    EXPECT_TRUE(rider->GetComponent<AI_Health>()->enabled) << "walks on";
    wait_offer();
    EXPECT_TRUE(visible(ai->Accept_Button));

    taxi->Exit__Vehicle();  // idle
    EXPECT_EQ(warning(), "Taxi Service Canceled");
    EXPECT_FALSE(taxi->enabled);
    frames(1);
    EXPECT_TRUE(rider) << "the former rider stays in the city";
    // Getting out does not unload the scene at once. It goes after a delay of at most 10 s, and
    // the reference to the system empties with it.
    EXPECT_TRUE(SceneManager::IsLoaded(Taxi_System::kSceneName));
    frames(frames_for(10));
    EXPECT_FALSE(SceneManager::IsLoaded(Taxi_System::kSceneName));
    EXPECT_FALSE(ai->taxi_System);
}

TEST_F(TaxiJobTest, EntriesWhileWantedOfferOnlyWhenTheyLoadTheScene) {
    register_scene();
    make_street();
    ai->isWanted = true;
    ai->isMostWanted = true;   // no cool-down
    Taxi_System* sys = enter();
    ASSERT_TRUE(sys) << "the entry that loads the scene";
    wait_offer();
    EXPECT_TRUE(visible(ai->Accept_Button));
    taxi->Exit__Vehicle();
    frames(2);
    // The button and the reward text are cleared so that nothing left from the first entry can
    // pass for a new offer.
    ai->Accept_Button->SetActive(false);
    PopUp_Text::Instance->rewardText->text.clear();
    // The exit has already scheduled the unload. Entering again while wanted neither offers a job
    // nor calls off that unload, so it is still pending after the wait.
    taxi->enabled = true;   // back in, scene still loaded
    wait_offer();
    EXPECT_FALSE(visible(ai->Accept_Button));
    EXPECT_EQ(reward(), "");
    EXPECT_TRUE(sys->is_invoking("UnloadService")) << "nothing cancelled the unload";
}

TEST_F(TaxiJobTest, AFadeActsOnlyOnTheRideItBeganWith) {
    register_scene();
    make_street();
    struct Case {
        bool alighting;   // else boarding
    };
    // Both fades are tried in the same world, so the second case also shows that the taxi can be
    // entered again after the first was abandoned.
    for (const Case& c : {Case{false}, Case{true}}) {
        Taxi_System* sys = enter();
        ASSERT_TRUE(sys);
        wait_offer();
        ai->Accept_Service();
        sys->Reached_Dest_Point(true);
        if (c.alighting) {
            ai->Start_Service();
            fade_to_black();
            // Gives the search time to turn the boarding into a ride, because only a ride under
            // way can be ended.
            frames(60);
            ASSERT_TRUE(sys->isRidingTaxi);
            frames(frames_for(1));
            sys->Reached_Dest_Point(true);
            ai->End_Service();
        } else {
            ai->Start_Service();
        }
        frames(5);
        ai->Start_Service();    // a second press during the fade is ignored
        ai->End_Service();
        // Read before getting out, so a fare paid by the abandoned alighting fade would show as a
        // difference.
        const int money = Player_Stats::Instance->money;
        // The fade goes on to black and clears, but its action belongs to a ride that is over: no
        // fare is paid, no search starts and no rider is seated.
        taxi->Exit__Vehicle();  // out before black
        fade_to_black();
        frames(frames_for(1));
        EXPECT_EQ(curtain->alpha, 0) << "the curtain clears";
        EXPECT_EQ(Player_Stats::Instance->money, money) << c.alighting;
        EXPECT_FALSE(sys->isSettingDestination);
        EXPECT_FALSE(sys->current_Rider);
        wait_offer();
        EXPECT_FALSE(visible(ai->Accept_Button)) << "no offer after getting out";
        EXPECT_EQ(warning(), "Taxi Service Canceled");
    }
}

TEST_F(TaxiJobTest, StartWithADeadRiderCancelsWithoutAFade) {
    register_scene();
    make_street();
    Taxi_System* sys = enter();
    wait_offer();
    ai->Accept_Service();
    GameObject* rider = sys->current_Rider.get();
    // Set directly, so the rider is still the current one when Start is pressed and it is the
    // press that has to notice the death.
    rider->GetComponent<AI_Health>()->isDead = true;
    ai->Start_Service();
    frames(2);
    EXPECT_EQ(curtain->alpha, 0);
    EXPECT_FALSE(sys->fadePending());
    EXPECT_FALSE(sys->current_Rider);
    EXPECT_FALSE(visible(ai->Cancel_Button));
    // The player is still in the taxi, so the cancelled job leads to a new offer after the usual
    // wait.
    wait_offer();
    EXPECT_TRUE(visible(ai->Accept_Button));
}

TEST_F(TaxiJobTest, TheSceneArrivingAfterThePlayerMovedOnNeitherBindsNorOffers) {
    register_scene();
    make_street();
    struct Case {
        bool other;   // into another job vehicle, else on foot
    };
    for (const Case& c : {Case{false}, Case{true}}) {
        // Entering and leaving happen with no frame between them, so the scene arrives when the
        // player is no longer in the taxi.
        taxi->enabled = true;   // the load is under way
        taxi->Exit__Vehicle();
        // Makes another vehicle the current one under kind 1, so the late system must not take
        // that for its taxi.
        if (c.other) ai->ChangeServiceType(1, GameObject::Create("Van")->transform());
        frames(3);
        Taxi_System* sys = ai->taxi_System.get();
        // The system still makes itself known to the controller, but the taxi does not get hold of
        // it and no offer follows.
        ASSERT_TRUE(sys) << "it registers";
        EXPECT_FALSE(taxi->taxi_System);
        wait_offer();
        EXPECT_FALSE(visible(ai->Accept_Button)) << c.other;
        // Nobody enters, so the scene goes again by itself. The second case needs that, since its
        // entry has to start a load of its own.
        frames(frames_for(10));
        EXPECT_FALSE(SceneManager::IsLoaded(Taxi_System::kSceneName)) << c.other;
        frames(2);
    }
}

TEST_F(TaxiJobTest, TheTaxiDrivingIntoItsActivePointShowsStart) {
    register_scene();
    make_street();
    auto* body = taxi->gameObject()->AddComponent<Rigidbody>();
    // Kinematic, so the taxi stays where the test puts it while its collider can still set off the
    // point's trigger.
    body->isKinematic = true;
    taxi->gameObject()->AddComponent<BoxCollider>()->size = {2, 1.5f, 4.5f};
    Taxi_System* sys = enter();
    wait_offer();
    ai->Accept_Service();
    Transform* pickup = sys->targetDestination.get();
    // Raised by 0.8, the 1.5 high box spans 0.05 to 1.55: inside the trigger and clear of the
    // ground.
    taxi->transform()->set_position(pickup->position() + Vector3{0, 0.8f, 0});
    frames(3);
    EXPECT_TRUE(visible(ai->Start_Button));
    // 40 further along z puts the car's near end at z 42.75, well past the trigger's edge at 8, so
    // leaving must hide the button again.
    taxi->transform()->set_position(pickup->position() + Vector3{0, 0.8f, 40});
    frames(3);
    EXPECT_FALSE(visible(ai->Start_Button));
}

TEST(TaxiPoints, EveryPointHasADestinationBeyondTheMinimumRide) {
    const content::TaxiPoints pts = content::taxi_points();
    // Together with the next check this gives each city at least one point, so a pickup can be
    // drawn in either.
    ASSERT_GT(pts.bigCity, 0);
    ASSERT_LT(pts.bigCity, int(pts.points.size()));
    for (size_t i = 0; i < pts.points.size(); ++i) {
        bool beyond = false;
        // The point is also compared with itself, which is harmless: a distance of 0 is never
        // beyond the minimum. The comparison is strict like the search's, as a pickup without such
        // a point would leave the search running.
        for (const world::Pose& q : pts.points)
            beyond = beyond || Vector3::Distance(q.position, pts.points[i].position) > content::kMinRideDistance;
        EXPECT_TRUE(beyond) << "point " << i;
    }
}

} // namespace
