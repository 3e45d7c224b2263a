// The food and package jobs on a street: rates and pay, counters and lines, drops kept in the city of the order,
// package types by source, the last leg's pay, whole jobs through the frame, getting out during the fades, late
// job scenes, the contract reset, and the points of the game's job scenes.
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "JobTestScene.h"
#include "content/DeliveryJobs.h"
#include "engine/physics/Rigidbody.h"
#include "game/jobs/Food_Delivery_System.h"
#include "game/jobs/Food_Vehicle.h"
#include "game/jobs/Package_Delivery_System.h"
#include "game/jobs/Package_Vehicle.h"
#include "game/jobs/Taxi_Vehicle.h"

using namespace engine;

namespace {

// A set of points is given by x coordinates, with those of the big city first. Sources {0, 10, 20}
// with a count of 2 put 0 and 10 in the big city and 20 in the small one.
struct Points {
    std::vector<float> sources;
    int bigSources;
    std::vector<float> drops;
    int bigDrops;
};

// Entering a vehicle means enabling its component, which loads the registered job scene; the
// scene's builder creates the system and the vehicle binds to it. Tests that need no vehicle call
// build_system directly and drive the system by hand.
struct DeliveryJobTest : JobTestScene {
    Food_Vehicle* van = nullptr;
    Package_Vehicle* truck = nullptr;
    // The scene builders read these static sets when a scene loads, not when it is registered. A
    // test may therefore change them before entering a vehicle, but has to put them back, as they
    // outlive the test.
    static inline Points foodPoints{{0, 10, 20}, 2, {150, 160, 170, -150, -160}, 3};
    static inline Points packagePoints{{0, 10, 20}, 2, {130, -125.5f}, 1};

    // The street with a van and a truck (both off); the truck's holder has one model a package type.
    void make_street() {
        make_job_street([this] {
            GameObject* v = GameObject::Create("Van");
            v->transform()->set_position({0, 0.5f, 8});
            van = v->AddComponent<Food_Vehicle>();
            // The vehicle starts disabled, so that enabling it later acts as the player getting
            // in.
            van->enabled = false;
            GameObject* t = GameObject::Create("Truck");
            t->transform()->set_position({0, 0.5f, 12});
            truck = t->AddComponent<Package_Vehicle>();
            GameObject* holder = GameObject::Create("PackageParent", t->transform());
            // The position under the holder is the package type, so child 0 is the model of type
            // 0. All six start hidden and one is shown while it is being carried.
            for (int i = 0; i < 6; ++i) GameObject::Create("Package", holder->transform())->SetActive(false);
            truck->PackageParent = holder->transform();
            truck->enabled = false;
        });
    }

    static void make_set(Transform* parent, const std::vector<float>& xs) {
        for (float x : xs) {
            GameObject* p = GameObject::Create("Point", parent);
            p->tag = "dest_point";
            p->transform()->set_position({x, 0, 5});
            // The trigger is 6 wide and 3 high, with its centre raised by 1.5 so that it stands on
            // the ground. Points 10 apart leave a gap of 4 between their boxes, so a vehicle
            // cannot be inside two at once by standing in one.
            auto* box = p->AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->size = {6, 3, 6};
            box->center = {0, 1.5f, 0};
            // Points stay off until a job picks one as its target; tests later check that an
            // unused point is off again.
            p->SetActive(false);
        }
    }

    // A job system with source and drop points along the road at these x.
    template <class System>
    static System* build_system(const Points& pts) {
        GameObject* root = GameObject::Create("System");
        auto* sys = root->AddComponent<System>();
        GameObject* sources = GameObject::Create("Sources", root->transform());
        GameObject* drops = GameObject::Create("Drops", root->transform());
        // Children are created in the order of the list, so the child index equals the index in
        // Points. The city checks depend on that.
        make_set(sources->transform(), pts.sources);
        make_set(drops->transform(), pts.drops);
        sys->sourcePoints = sources->transform();
        sys->noOf_sourcePoint = int(pts.sources.size());
        sys->noOf_BigCity_sourcePoint = pts.bigSources;
        sys->deliveryPoints = drops->transform();
        sys->noOf_deliveryPoint = int(pts.drops.size());
        // Only the food system has this field. The constexpr test drops the line when the template
        // is built for packages, where it would not compile.
        if constexpr (std::is_same_v<System, Food_Delivery_System>) sys->noOf_BigCity_deliveryPoint = pts.bigDrops;
        // At 120 the big city's drops, 150 and up, are far enough from its sources at 0 and 10,
        // the nearest pair being 140 apart. The small city's drops are at least 170 from the
        // source at 20.
        sys->minRide_Dist = 120;
        GameObject* marker = GameObject::Create("Marker");
        marker->SetActive(false);
        sys->destination_Particles = marker->transform();
        return sys;
    }

    void register_scenes() {
        // Registering creates nothing yet; a system appears when a vehicle asks for its scene.
        // Tests of late loading and unloading rely on that.
        SceneManager::Register(21, Food_Delivery_System::kSceneName, [] { build_system<Food_Delivery_System>(foodPoints); });
        SceneManager::Register(22, Package_Delivery_System::kSceneName,
                               [] { build_system<Package_Delivery_System>(packagePoints); });
    }

    // The load needs some frames before the system registers with ai. Null is returned if it has
    // not, so callers that depend on it assert first.
    Food_Delivery_System* enter_van() {
        van->enabled = true;
        frames(3);
        return ai->food_Delivery_System.get();
    }
    Package_Delivery_System* enter_truck() {
        truck->enabled = true;
        frames(3);
        return ai->package_Delivery_System.get();
    }

    // Gives the child's index, or -1 when the transform is null or belongs to another set, so an
    // upper bound alone would let a missing target pass.
    static int index_in(const Ref<Transform>& set, const Transform* t) {
        for (int k = 0; k < set->childCount(); ++k)
            if (set->GetChild(k) == t) return k;
        return -1;
    }
    std::string count() const { return ai->FoodDeliveryCount->text; }
    GameObject* package(int type) const { return truck->PackageParent->GetChild(type)->gameObject(); }

    // The food HUD panel with its counter.
    void add_food_panel() {
        // The panel is optional and is added by the tests that look at the counter or its
        // visibility. It starts hidden, so finding it visible shows that the job opened it.
        GameObject* panel = GameObject::Create("FoodDelivery_UI", hud->transform());
        ai->FoodDeliveryCount = content::make_text("FoodDeliveryCount", panel->transform(), "");
        ai->foodDelivery_UI = panel;
        panel->SetActive(false);
    }
};

// The systems are created bare, without build_system, so the values read are the components' own
// and not those of the test street.
TEST_F(DeliveryJobTest, DefaultsOfBothJobs) {
    make_street();
    const auto* food = GameObject::Create("Food")->AddComponent<Food_Delivery_System>();
    EXPECT_EQ(food->no_Of_packagesToDeliver, 2);
    EXPECT_FALSE(food->singleDelivery);
    EXPECT_EQ(food->PerDeliveryCost, 200);
    EXPECT_TRUE(food->playerInsideBigCity);
    const auto* package = GameObject::Create("Package")->AddComponent<Package_Delivery_System>();
    EXPECT_EQ(package->no_Of_packagesToDeliver, 2);
    EXPECT_TRUE(package->singleDelivery);
    EXPECT_FLOAT_EQ(package->ride_Distance, 50);
    EXPECT_FLOAT_EQ(package->costPerDist, 10);
    EXPECT_EQ(package->typeOf_Packages, 6);
}

TEST_F(DeliveryJobTest, FoodRatesAndDropsPerOrder) {
    struct Case {
        int cost, low, high;
    };
    // A cost of 200 gives rates from 200 to 299, so the top stops just short of one and a half
    // times the cost. For 2 and 1 that leaves no room to vary, and the cost itself comes out.
    for (const Case& c : {Case{200, 200, 299}, Case{2, 2, 2}, Case{1, 1, 1}}) {
        std::set<int> seen;
        // 2000 draws over 100 possible rates make a missing value very unlikely. The size check
        // then shows that there are no gaps between the lowest and the highest.
        for (int i = 0; i < 2000; ++i) seen.insert(Food_Delivery_System::Draw_Rate(c.cost));
        EXPECT_EQ(*seen.begin(), c.low) << c.cost;
        EXPECT_EQ(*seen.rbegin(), c.high) << c.cost;
        EXPECT_EQ(int(seen.size()), c.high - c.low + 1) << c.cost;
    }
    std::set<int> drops;
    // An order normally has two to four drops; the single-delivery flag fixes it at one.
    for (int i = 0; i < 200; ++i) drops.insert(Delivery_Job::Draw_Drops(false));
    EXPECT_EQ(drops, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(Delivery_Job::Draw_Drops(true), 1);
}

TEST_F(DeliveryJobTest, PackageTypesBySourceIndex) {
    struct Case {
        int index, bigSources;
        int low, high;
    };
    // Index 0 and index bigSources are the first sources of the two cities, and both give type 0.
    // Others draw from 1 to 5: with three big sources, index 3 is the small city's first and index
    // 4 an ordinary one. With no big sources, index 0 is first on both counts.
    const Case cases[] = {{0, 3, 0, 0}, {3, 3, 0, 0}, {1, 3, 1, 5}, {2, 3, 1, 5}, {4, 3, 1, 5}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 300; ++i) seen.insert(Package_Delivery_System::Draw_Package_Type(c.index, c.bigSources, 6));
        EXPECT_EQ(*seen.begin(), c.low) << c.index;
        EXPECT_EQ(*seen.rbegin(), c.high) << c.index;
    }
}

// A whole order runs through the buttons: accept, reach the source, start, then three drops. Pay
// comes once, after the last drop, and a new offer follows it directly.
TEST_F(DeliveryJobTest, AFoodOrderOfThreeDropsCountsShowsAndPaysThreeTimesOneRate) {
    register_scenes();
    make_street();
    add_food_panel();
    Food_Delivery_System* sys = enter_van();
    ASSERT_TRUE(sys);
    EXPECT_EQ(van->foodDelivery_System.get(), sys);
    EXPECT_EQ(reward(), "Food Delivery Active");
    EXPECT_EQ(caption(ai->Start_Button), "Start Delivery");
    EXPECT_EQ(caption(ai->End_Button), "Deliver Food");
    wait_offer();
    ASSERT_TRUE(visible(ai->Accept_Button));

    int paid = 0;
    // Sources, drops and rates are drawn at random, so the order is repeated six times to cover
    // more of the draws.
    for (int order = 0; order < 6; ++order) {
        ai->Accept_Service();
        // The drawn number is replaced after accepting, so that the texts and the pay below have a
        // known count to match.
        sys->no_Of_packagesToDeliver = 3;   // the order drawn at accept, shown as drawn
        EXPECT_TRUE(visible(ai->Cancel_Button));
        EXPECT_LT(index_in(sys->sourcePoints, sys->targetDestination.get()), 2);
        // Calling the arrival by hand stands in for driving into the trigger.
        sys->Reached_Dest_Point(true);
        EXPECT_TRUE(visible(ai->Start_Button));
        ai->Start_Service();
        EXPECT_FLOAT_EQ(curtain->alpha, 0) << "no fade";
        // Half a second gives the system time to find a drop beyond the minimum ride before the
        // delivery state is checked.
        frames(30);
        ASSERT_TRUE(sys->isDelivering);
        EXPECT_TRUE(visible(ai->foodDelivery_UI));
        EXPECT_FALSE(visible(ai->Cancel_Button));
        const int money = Player_Stats::Instance->money;
        for (int drop = 1; drop <= 3; ++drop) {
            const int at = index_in(sys->deliveryPoints, sys->targetDestination.get());
            EXPECT_GE(at, 0);
            EXPECT_LT(at, 3) << "in the big city";
            EXPECT_TRUE(sys->targetDestination->gameObject()->activeSelf());
            sys->Reached_Dest_Point(true);
            ASSERT_TRUE(visible(ai->End_Button));
            ai->End_Service();
            // The last drop is left out because its line is at once replaced by that of the new
            // offer.
            if (drop < 3) {
                EXPECT_EQ(reward(), "Food Delivereed " + std::to_string(drop) + "/3");
                EXPECT_EQ(count(), std::to_string(drop) + "/3");
                EXPECT_FALSE(visible(ai->End_Button));
            }
        }
        paid = Player_Stats::Instance->money - money;
        // Three drops at the lowest rate of 200 give 600, and at the highest of 299 they give 897.
        // A sum divisible by 3 agrees with one rate for the whole order instead of a new draw for
        // each drop.
        EXPECT_GE(paid, 600);
        EXPECT_LE(paid, 897);
        EXPECT_EQ(paid % 3, 0);
        EXPECT_EQ(reward(), "Food Delivery Active") << "the new offer's line follows the pay's";
        EXPECT_FALSE(visible(ai->foodDelivery_UI));
        EXPECT_FALSE(sys->isDelivering);
        EXPECT_FALSE(ai->waypoint_Indicator->enabled);
        int saved = -1;
        EXPECT_TRUE(SaveFile::Load("money", saved));
        // The money has to be in the save as soon as the order is paid, without waiting for
        // another event.
        EXPECT_EQ(saved, Player_Stats::Instance->money);
        // The next pass begins with Accept, so the new offer must have come up first.
        wait_offer();
        ASSERT_TRUE(visible(ai->Accept_Button));
    }
    // The pay line alone.
    const int before = Player_Stats::Instance->money;
    // Called directly, the payment is not followed by a new offer, so its own line stays and can
    // be read.
    sys->Reward_Fare_Money();
    EXPECT_EQ(reward(), "+ " + std::to_string(Player_Stats::Instance->money - before));
    // The counter at accept.
    ai->Accept_Service();
    EXPECT_EQ(count(), "0/" + std::to_string(sys->no_Of_packagesToDeliver));
}

// The city is fixed when the order is accepted. Driving into the other one afterwards must not
// change where the drops are drawn.
TEST_F(DeliveryJobTest, FoodDropsStayInTheCityOfTheOrder) {
    make_street();
    Food_Delivery_System* sys = build_system<Food_Delivery_System>(foodPoints);
    frames(1);
    struct Case {
        bool acceptedInBig;
        int from, to;   // drop indices
    };
    // The bounds are half-open: orders of the big city use drops 0 to 2, those of the small city 3
    // and 4.
    for (const Case& c : {Case{true, 0, 3}, Case{false, 3, 5}}) {
        for (int order = 0; order < 10; ++order) {
            ai->P_In_BigCity = c.acceptedInBig;
            sys->Accept_Package();
            const int source = index_in(sys->sourcePoints, sys->targetDestination.get());
            EXPECT_EQ(source < 2, c.acceptedInBig);
            // Four drops exceed the three or two points that a city has, so points must be used
            // again within an order rather than borrowed from the other city.
            sys->no_Of_packagesToDeliver = 4;
            sys->Start_Delivery();
            // The flag is turned over before the first drop is searched for, so a search that read
            // the current city would leave the expected range.
            ai->P_In_BigCity = !c.acceptedInBig;   // driven into the other city
            frames(20);
            for (int drop = 0; drop < 4; ++drop) {
                const int at = index_in(sys->deliveryPoints, sys->targetDestination.get());
                EXPECT_GE(at, c.from) << c.acceptedInBig;
                EXPECT_LT(at, c.to) << c.acceptedInBig;
                sys->Deliver_Package();
            }
        }
    }
}

TEST_F(DeliveryJobTest, AFoodDropDrawnAgainStaysOnAndShowsEndAtOnce) {
    register_scenes();
    // With a single drop in the big city, the next drop of the order has to be the same point
    // again.
    foodPoints = {{0, 10, 20}, 2, {150}, 1};
    make_street();
    add_food_panel();
    auto* body = van->gameObject()->AddComponent<Rigidbody>();
    // A kinematic body lets the test place the van by hand while it still sets off the trigger.
    body->isKinematic = true;
    van->gameObject()->AddComponent<BoxCollider>()->size = {2, 1.5f, 4.5f};
    Food_Delivery_System* sys = enter_van();
    // The scene has already been built from the short list, so the shared set is restored here,
    // ahead of any assertion that could end the test early.
    foodPoints = {{0, 10, 20}, 2, {150, 160, 170, -150, -160}, 3};
    wait_offer();
    ai->Accept_Service();
    sys->no_Of_packagesToDeliver = 3;
    sys->Start_Delivery();
    frames(2);
    Transform* drop = sys->targetDestination.get();
    // The van is put inside the drop's box and stays there, so no new entry into the trigger can
    // bring the button back later.
    van->transform()->set_position(drop->position() + Vector3{0, 0.8f, 0});
    frames(3);
    ASSERT_TRUE(visible(ai->End_Button));
    ai->End_Service();
    EXPECT_EQ(sys->targetDestination.get(), drop);
    // Finishing a drop switches its point off, but here the same point is the new target as well
    // and has to end up on.
    EXPECT_TRUE(drop->gameObject()->activeSelf());
    EXPECT_FALSE(visible(ai->End_Button));
    // End is hidden by the delivery and has to return within two frames, though the van never left
    // the box.
    frames(2);
    EXPECT_TRUE(visible(ai->End_Button)) << "still inside the same drop";
    EXPECT_EQ(count(), "1/3");
}

// Pay follows the distance of the last leg, not the sum. With drops at 130 and -125.5, any leg
// between drops is 255.5 long, so three drops pay 255.5 times 10 = 2555, while the first leg alone
// would give 1300 or 1255.
TEST_F(DeliveryJobTest, APackageJobPaysTheLastLegOnly) {
    make_street();
    auto* sys = build_system<Package_Delivery_System>(packagePoints);
    frames(1);
    // No truck is entered here, so the holder of the package models is bound by hand.
    sys->packageParent = truck->PackageParent;
    struct Case {
        int drops;
        int pay;   // the last leg times 10: from source 0 the first leg is 130 or 125.5, then 255.5 each
    };
    // The -1 means that the pay has to be worked out from the measured leg, since a single drop
    // may be either of the two points.
    for (const Case& c : {Case{1, -1}, Case{3, 2555}}) {
        ai->P_In_BigCity = true;
        // One big-city source leaves x = 0 as the only start, which fixes the length of the first
        // leg.
        sys->noOf_BigCity_sourcePoint = 1;
        sys->Accept_Package();
        sys->no_Of_packagesToDeliver = c.drops;
        sys->Start_theDelivery();
        float leg = 0;
        for (int drop = 0; drop < c.drops; ++drop) {
            frames(5);
            ASSERT_TRUE(sys->isDelivering);
            // The distance is read before the delivery, because the search for the next drop
            // replaces it. After the loop this holds the last leg.
            leg = sys->ride_Distance;
            EXPECT_GT(leg, 120);
            sys->Deliver_Package();
            if (drop + 1 < c.drops) {
                EXPECT_TRUE(sys->isSettingDestination) << "searches from this drop";
                sys->Deliver_Package();   // a press during the search is the same drop again
                EXPECT_EQ(sys->no_Of_packagesDeliverED, drop + 1);
            }
        }
        // The payment waits for the black of the fade, so the balance can still be read after the
        // last drop has been delivered.
        const int money = Player_Stats::Instance->money;
        fade_to_black();
        const int expected = c.pay >= 0 ? c.pay : Job_System::Fare(leg, 10);
        EXPECT_EQ(Player_Stats::Instance->money - money, expected) << c.drops;
        // One second lets the curtain clear before the next row starts a job with its own fade.
        frames(frames_for(1));
    }
    // The pay line, truncated.
    sys->ride_Distance = 123.99f;
    sys->Reward_Fare_Money();
    EXPECT_EQ(reward(), "+ 1239");
}

// Loading and unloading both take effect when the screen is black. The checks come in pairs, a few
// frames into a fade and then at black, to show that nothing changes early.
TEST_F(DeliveryJobTest, APackageIsLoadedAndUnloadedBehindFadesAndShowsInTheTruckMeanwhile) {
    register_scenes();
    make_street();
    Package_Delivery_System* sys = enter_truck();
    ASSERT_TRUE(sys);
    EXPECT_EQ(sys->packageParent.get(), truck->PackageParent.get());
    EXPECT_EQ(reward(), "Package Delivery Active");
    EXPECT_EQ(caption(ai->Start_Button), "Load Truck");
    EXPECT_EQ(caption(ai->End_Button), "Unload Truck");
    wait_offer();
    // The city is set before accepting, as the source is drawn at that moment. Source 2 is the
    // only one of the small city and also its first, so the package type must be 0.
    ai->P_In_BigCity = false;
    ai->Accept_Service();
    EXPECT_EQ(index_in(sys->sourcePoints, sys->targetDestination.get()), 2) << "the small city's only source";
    EXPECT_EQ(sys->currentPackageType, 0) << "the first of its city";
    EXPECT_EQ(sys->no_Of_packagesToDeliver, 1);
    sys->Reached_Dest_Point(true);
    ai->Start_Service();
    frames(5);
    EXPECT_GT(curtain->alpha, 0);
    EXPECT_FALSE(package(0)->activeSelf());
    EXPECT_TRUE(visible(ai->Start_Button)) << "until black";
    fade_to_black();
    EXPECT_TRUE(package(0)->activeSelf());
    frames(5);
    ASSERT_TRUE(sys->isDelivering);
    EXPECT_FALSE(visible(ai->Start_Button));
    const int money = Player_Stats::Instance->money;
    sys->Reached_Dest_Point(true);
    ai->End_Service();
    // Five frames into the unloading fade the screen is not black yet, so the balance must be
    // unchanged.
    frames(5);
    EXPECT_EQ(Player_Stats::Instance->money, money);
    fade_to_black();
    EXPECT_EQ(Player_Stats::Instance->money, money + Job_System::Fare(sys->ride_Distance, 10));
    EXPECT_FALSE(package(0)->activeSelf());
    EXPECT_FALSE(sys->isDelivering);
    wait_offer();
    EXPECT_TRUE(visible(ai->Accept_Button));
    frames(frames_for(1));
    EXPECT_FLOAT_EQ(curtain->alpha, 0);
}

// Getting out comes a few frames into a fade that still runs to black. What was waiting for the
// black, the load in one row and the pay in the other, must not happen any more, and the curtain
// still has to clear.
TEST_F(DeliveryJobTest, GettingOutDuringAPackageFadeCancelsWithoutLoadOrPay) {
    register_scenes();
    make_street();
    struct Case {
        bool unloading;   // else loading
    };
    for (const Case& c : {Case{false}, Case{true}}) {
        Package_Delivery_System* sys = enter_truck();
        ASSERT_TRUE(sys);
        wait_offer();
        ai->Accept_Service();
        // The type is noted now, so that the right model is checked after the job has been
        // cancelled.
        const int type = sys->currentPackageType;
        sys->Reached_Dest_Point(true);
        ai->Start_Service();
        if (c.unloading) {
            fade_to_black();
            frames(5);
            ASSERT_TRUE(sys->isDelivering);
            // The loading fade must be over before the unloading one starts, or getting out would
            // fall into the wrong fade.
            frames(frames_for(1));
            ai->End_Service();
        }
        frames(5);
        const int money = Player_Stats::Instance->money;
        truck->Exit__Vehicle();
        EXPECT_EQ(warning(), "Package Delivery Canceled");
        EXPECT_FALSE(package(type)->activeSelf());
        fade_to_black();
        frames(frames_for(1));
        EXPECT_FLOAT_EQ(curtain->alpha, 0) << "the curtain clears";
        EXPECT_FALSE(package(type)->activeSelf()) << c.unloading;
        EXPECT_FALSE(sys->isSettingDestination);
        EXPECT_FALSE(sys->isDelivering);
        EXPECT_EQ(Player_Stats::Instance->money, money) << c.unloading;
        wait_offer();
        EXPECT_FALSE(visible(ai->Accept_Button)) << "no offer after getting out";
        // Ten more seconds take the scene past its delayed unload. The next row then loads a new
        // system instead of meeting the old one.
        frames(frames_for(10));
        EXPECT_FALSE(SceneManager::IsLoaded(Package_Delivery_System::kSceneName));
        EXPECT_FALSE(ai->package_Delivery_System);
    }
}

// Leaving cancels the job but keeps the scene for a while. Getting in again before the unload has
// to reuse the same system and call the unload off.
TEST_F(DeliveryJobTest, GettingOutOfTheVanCancelsAndBackInBeforeTheUnloadOffersAgain) {
    register_scenes();
    make_street();
    add_food_panel();
    Food_Delivery_System* sys = enter_van();
    wait_offer();
    ai->Accept_Service();
    // Reaching the source is skipped and the delivery started directly, since only the state under
    // way matters here.
    sys->Start_Delivery();
    frames(5);
    ASSERT_TRUE(sys->isDelivering);
    const int money = Player_Stats::Instance->money;
    van->Exit__Vehicle();
    EXPECT_EQ(warning(), "Food Delivery Canceled");
    EXPECT_FALSE(van->enabled);
    EXPECT_FALSE(visible(ai->foodDelivery_UI));
    EXPECT_FALSE(ai->waypoint_Indicator->enabled);
    EXPECT_EQ(Player_Stats::Instance->money, money);
    // Five seconds are short of the unload delay, so the system is still there to come back to.
    frames(frames_for(5));
    van->enabled = true;   // back in: no reload, the Active line and a new offer
    EXPECT_EQ(reward(), "Food Delivery Active");
    EXPECT_FALSE(sys->is_invoking("UnloadService"));
    wait_offer();
    EXPECT_TRUE(visible(ai->Accept_Button));
    EXPECT_EQ(ai->food_Delivery_System.get(), sys);
}

// The vehicle is left in the same frame in which it asked for its scene, so the system arrives
// after its driver has gone. It must register but not bind, must offer nothing, even to a player
// now in a taxi, and must still unload itself.
TEST_F(DeliveryJobTest, ALateJobSceneBindsAndOffersOnlyForItsOwnEnabledVehicle) {
    register_scenes();
    make_street();
    struct Case {
        bool food;
        bool intoTaxi;   // else on foot
    };
    for (const Case& c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
        Service_Vehicle* vehicle = c.food ? static_cast<Service_Vehicle*>(van) : truck;
        vehicle->enabled = true;   // the load is under way
        if (c.food) van->Exit__Vehicle();
        else truck->Exit__Vehicle();
        if (c.intoTaxi) {
            GameObject* taxi = GameObject::Create("Taxi");
            taxi->AddComponent<Taxi_Vehicle>()->enabled = false;
            // Changing to type 0 with a taxi's transform makes another job the active one before
            // the late scene arrives.
            ai->ChangeServiceType(0, taxi->transform());
        }
        frames(3);
        const char* scene = c.food ? Food_Delivery_System::kSceneName : Package_Delivery_System::kSceneName;
        Delivery_Job* sys = c.food ? static_cast<Delivery_Job*>(ai->food_Delivery_System.get())
                                   : ai->package_Delivery_System.get();
        ASSERT_TRUE(sys) << "it registers";
        // The vehicle's own reference has to stay empty; binding to a vehicle that is off would
        // bring its job back to life.
        EXPECT_FALSE(c.food ? bool(van->foodDelivery_System) : bool(truck->packageDelivery_System));
        wait_offer();
        EXPECT_FALSE(visible(ai->Accept_Button)) << c.food << c.intoTaxi;
        frames(frames_for(10));
        EXPECT_FALSE(SceneManager::IsLoaded(scene)) << c.food << c.intoTaxi;
        frames(2);
    }
}

// Reset_Service is called directly, without a contract board, in the middle of a delivery. Points,
// marker, indicator, panel and package all have to go, and no new offer may follow while the
// player stays in the vehicle.
TEST_F(DeliveryJobTest, AContractStartResetsTheActiveDeliveryWithNoNewOffer) {
    register_scenes();
    make_street();
    add_food_panel();
    struct Case {
        bool food;
    };
    for (const Case& c : {Case{true}, Case{false}}) {
        Delivery_Job* sys = c.food ? static_cast<Delivery_Job*>(enter_van()) : enter_truck();
        ASSERT_TRUE(sys);
        wait_offer();
        ai->Accept_Service();
        // The source is kept because the target moves on to the drop once the delivery starts;
        // both points are checked afterwards.
        Transform* source = sys->targetDestination.get();
        sys->Reached_Dest_Point(true);
        ai->Start_Service();
        // Loading a package waits for black, while food starts without a fade.
        if (!c.food) fade_to_black();
        frames(5);
        ASSERT_TRUE(sys->isDelivering) << c.food;
        ai->Reset_Service();
        EXPECT_FALSE(sys->isDelivering);
        EXPECT_FALSE(sys->targetDestination->gameObject()->activeSelf());
        EXPECT_FALSE(source->gameObject()->activeSelf());
        EXPECT_FALSE(sys->destination_Particles->gameObject()->activeSelf());
        EXPECT_FALSE(ai->waypoint_Indicator->enabled);
        EXPECT_FALSE(visible(ai->foodDelivery_UI));
        if (!c.food) {
            EXPECT_FALSE(package(static_cast<Package_Delivery_System*>(sys)->currentPackageType)->activeSelf());
        }
        wait_offer();
        EXPECT_FALSE(visible(ai->Accept_Button)) << "no new offer";
        if (c.food) van->Exit__Vehicle();
        else truck->Exit__Vehicle();
        // Ten seconds after getting out the scene has had time to unload, so the next row starts
        // without the old system.
        frames(frames_for(10));
    }
}

// The first entry loads the scene and gets its offer even while wanted. A second entry finds the
// scene loaded and gets neither a line nor an offer, and the unload scheduled on leaving stays in
// force.
TEST_F(DeliveryJobTest, EntriesWhileWantedOfferOnlyWhenTheyLoadTheScene) {
    register_scenes();
    make_street();
    ai->isWanted = true;
    ai->isMostWanted = true;   // no cool-down
    Package_Delivery_System* sys = enter_truck();
    ASSERT_TRUE(sys) << "the entry that loads the scene";
    wait_offer();
    EXPECT_TRUE(visible(ai->Accept_Button));
    truck->Exit__Vehicle();
    frames(2);
    // The old line is cleared, so an empty text afterwards shows that the second entry wrote
    // nothing.
    PopUp_Text::Instance->rewardText->text.clear();
    truck->enabled = true;
    wait_offer();
    EXPECT_FALSE(visible(ai->Accept_Button));
    EXPECT_EQ(reward(), "");
    EXPECT_TRUE(sys->is_invoking("UnloadService"));
}

// A job needs a drop farther than the minimum ride from its starting point. This goes through the
// real point sets, without a scene, to show that each source has one among the drops that its job
// may use.
TEST(DeliveryPoints, SourcesAndDropsOfBothJobsHaveADropBeyondTheMinimumRide) {
    struct Case {
        const char* job;
        content::DeliveryPointSets sets;
        bool anyCity;   // drops of either city
    };
    const Case cases[] = {{"food", content::food_points(), false}, {"package", content::package_points(), true}};
    // The range is half-open, from lo up to but not including hi, and a drop exactly at the
    // minimum does not count.
    const auto far_drop = [](const world::Pose& from, const content::TaxiPoints& drops, int lo, int hi) {
        for (int k = lo; k < hi; ++k)
            if (Vector3::Distance(drops.points[size_t(k)].position, from.position) > content::kMinRideDistance) return true;
        return false;
    };
    for (const Case& c : cases) {
        const content::TaxiPoints& s = c.sets.sources;
        const content::TaxiPoints& d = c.sets.drops;
        // Both cities need at least one source and one drop; otherwise one of the ranges below
        // would be empty.
        ASSERT_GT(s.bigCity, 0) << c.job;
        ASSERT_LT(s.bigCity, int(s.points.size())) << c.job;
        ASSERT_GT(d.bigCity, 0) << c.job;
        ASSERT_LT(d.bigCity, int(d.points.size())) << c.job;
        const int all = int(d.points.size());
        for (int i = 0; i < int(s.points.size()); ++i) {
            const bool big = i < s.bigCity;
            // The condition covers the whole "or", so packages get all drops from 0. For food a
            // big source gets 0 up to bigCity, and a small one gets bigCity up to the end.
            const int lo = c.anyCity || big ? 0 : d.bigCity;
            const int hi = c.anyCity || !big ? all : d.bigCity;
            EXPECT_TRUE(far_drop(s.points[size_t(i)], d, lo, hi)) << c.job << " source " << i;
        }
        // Several package drops: each drop has a next one far enough.
        if (c.anyCity) {
            // A drop compared with itself is at distance 0, so it can never serve as its own next
            // one.
            for (const world::Pose& p : d.points) EXPECT_TRUE(far_drop(p, d, 0, all)) << c.job;
        }
        // No source on a drop.
        for (const world::Pose& p : s.points)
            for (const world::Pose& q : d.points) EXPECT_GT(Vector3::Distance(p.position, q.position), 1) << c.job;
    }
}

// Here the scenes are built by the game's own content code instead of build_system, so the points,
// tags and counts that the vehicles depend on are checked as they are played.
TEST_F(DeliveryJobTest, TheGamesJobScenesHoldInactiveTriggerPointsTaggedForTheVehicles) {
    make_street();
    content::build_food_delivery_scene();
    content::build_package_delivery_scene();
    frames(1);
    auto* food = World::get().find_first<Food_Delivery_System>();
    auto* package = World::get().find_first<Package_Delivery_System>();
    ASSERT_TRUE(food && package);
    EXPECT_FLOAT_EQ(food->minRide_Dist, 120);
    EXPECT_FLOAT_EQ(package->minRide_Dist, 120);
    EXPECT_EQ(package->typeOf_Packages, content::kPackageTypes);
    EXPECT_EQ(food->noOf_BigCity_deliveryPoint, content::food_points().drops.bigCity);
    for (Delivery_Job* sys : {static_cast<Delivery_Job*>(food), static_cast<Delivery_Job*>(package)}) {
        // The counts must equal the number of children, since indices are drawn from the counts: a
        // larger one could point past the last child, a smaller one would leave points unused.
        EXPECT_EQ(sys->sourcePoints->childCount(), sys->noOf_sourcePoint);
        EXPECT_EQ(sys->deliveryPoints->childCount(), sys->noOf_deliveryPoint);
        for (Transform* set : {sys->sourcePoints.get(), sys->deliveryPoints.get()})
            for (int k = 0; k < set->childCount(); ++k) {
                GameObject* p = set->GetChild(k)->gameObject();
                EXPECT_EQ(p->tag, "dest_point");
                EXPECT_FALSE(p->activeSelf());
                auto* box = p->GetComponent<BoxCollider>();
                ASSERT_TRUE(box);
                EXPECT_TRUE(box->isTrigger);
            }
        EXPECT_FALSE(sys->destination_Particles->gameObject()->activeSelf());
    }
}

} // namespace

namespace fake {

// Stands in for the contract board: found by its class name, read by its running flag.
class Mission_System : public Component {
public:
    bool missionStarted = false;
    // The field is published under the name by which the vehicles look it up, so this string has
    // to stay the same as the real board's. The separate namespace keeps the two classes of the
    // same name apart.
    void reflect(Reflect& r) override { r.field("missionStarted", missionStarted); }
};

} // namespace fake

namespace {

// A vehicle entered during a contract stays on only if it is marked as a tutorial one. Entered
// without a contract it stays on either way but loses the mark, so a contract that starts later
// switches it off.
TEST_F(DeliveryJobTest, WhileAContractRunsOnlyATutorialVehicleKeepsItsJob) {
    register_scenes();
    make_street();
    auto* board = GameObject::Create("Board")->AddComponent<fake::Mission_System>();
    struct Case {
        bool contract, tutorial;
        bool staysOn, tutorialAfter;
    };
    const Case cases[] = {{true, false, false, false}, {true, true, true, true}, {false, true, true, false},
                          {false, false, true, false}};
    for (const Case& c : cases) {
        board->missionStarted = c.contract;
        for (Service_Vehicle* v : {static_cast<Service_Vehicle*>(van), static_cast<Service_Vehicle*>(truck)}) {
            v->isTutorialVehicle = c.tutorial;
            v->enabled = true;
            // The decision is read after two frames, which gives the vehicle time to look up the
            // board and react.
            frames(2);
            EXPECT_EQ(bool(v->enabled), c.staysOn) << c.contract << c.tutorial;
            EXPECT_EQ(v->isTutorialVehicle, c.tutorialAfter) << c.contract << c.tutorial;
            if (v->enabled) {
                // A contract starting while on switches an ordinary vehicle off on its next frame.
                board->missionStarted = true;
                frames(1);
                // The mark left after entering decides this too: the tutorial vehicle keeps
                // running, while the one whose mark was cleared goes off.
                EXPECT_EQ(bool(v->enabled), c.tutorialAfter) << c.contract << c.tutorial;
                // The flag goes back to the row's own value, so that the truck is tested under the
                // same condition as the van.
                board->missionStarted = c.contract;
            }
            if (van == v) van->Exit__Vehicle();
            else truck->Exit__Vehicle();
            v->enabled = false;
            frames(1);
        }
    }
}

} // namespace
