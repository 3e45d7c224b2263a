// The garbage truck's job on a street: the collect bar, the load gauge and its full cues, the dump and its pay,
// the piles re-placed in the player's city, loads kept per truck, entries while wanted and the announcement.
#include <string>
#include <vector>

#include "NpcTestScene.h"
#include "content/GarbageJob.h"
#include "content/UiBuild.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/Image.h"
#include "game/frame/Player_Stats.h"
#include "game/frame/PopUp_Text.h"
#include "game/frame/Waypoint_Indicator.h"
#include "game/jobs/Garbage_CollectionSystem.h"
#include "game/jobs/Garbage_Vehicle.h"

using namespace engine;

namespace {

// Pile points at these x; the first kBig in the big city.
const std::vector<float> kPoints = {0, 10, 20, 200, 210, 220};
// Indexes 0 to 2 are the big city at x 0 to 20, and indexes 3 to 5 the small city from x 200 up.
// The tests tell the cities apart by comparing a pile's x with kPoints[kBig], which is 200.
constexpr int kBig = 3;
// One pile fewer than the five that fill a truck, so a full load needs at least one collected pile
// to be put back first.
constexpr int kPool = 4;
constexpr int kTwoSeconds = 120;   // frames of 1/60 s

// Two trucks share one collection system, six pile points and two dump yards. The tests call the
// trucks' trigger methods by hand instead of driving into the volumes, so the number of frames
// stood at a pile or yard is exact.
struct GarbageJobTest : NpcTestScene {
    Garbage_CollectionSystem* sys = nullptr;
    std::vector<Garbage_Vehicle*> trucks;

    void SetUp() override {
        NpcTestScene::SetUp();
        SaveFile::reload();
        // These pointers are static and outlive a test, so they are cleared before the scene is
        // built and cannot lead to components of an earlier scene.
        PopUp_Text::Instance = nullptr;
        Player_Stats::Instance = nullptr;
        make(300, [this] {
            GameObject* hud = content::make_canvas("HUD", 10);
            auto* popup = GameObject::Create("PopUp_Text", hud->transform())->AddComponent<PopUp_Text>();
            popup->rewardText = content::make_text("Reward", hud->transform(), "");
            popup->warningText = content::make_text("Warning", hud->transform(), "");
            auto* wi = GameObject::Create("Waypoint_Indicator")->AddComponent<Waypoint_Indicator>();
            wi->player = player->transform();
            // Starts switched off, so that a later enabled state proves a full load turned it on.
            wi->enabled = false;
            ai->waypoint_Indicator = wi;
            player->AddComponent<Player_Stats>();

            GameObject* root = GameObject::Create("Garbage_CollectionSystem");
            sys = root->AddComponent<Garbage_CollectionSystem>();
            // Entering a truck has to enable the system; the first test checks exactly that.
            sys->enabled = false;
            // The points become the first children of the system in the order of kPoints, so child
            // index and point index agree. The last test relies on this when it addresses the big
            // city's points by child index.
            for (float x : kPoints) GameObject::Create("Point", root->transform())->transform()->set_position({x, 0, 3});
            sys->total_No_Of_Points = int(kPoints.size());
            sys->noOf_BigCity_Points = kBig;
            sys->Max_activePoints = kPool;
            sys->garbagePrefab = content::garbage_pile_template();
            sys->garbageBar = content::make_image("Gauge", hud->transform(), Color::green());
            sys->collectingBar = content::make_image("Bar", hud->transform(), Color::white());
            // The order of creation matters: cue() finds these by child index, "Full" at 0 and
            // "Dump" at 1.
            for (const char* c : {"Full", "Dump"}) GameObject::Create(c, sys->garbageBar->transform())->SetActive(false);
            GameObject::Create("Collecting", sys->collectingBar->transform())->SetActive(false);
            sys->Garbage_UI = GameObject::Create("Garbage_UI", hud->transform());
            sys->Garbage_UI->SetActive(false);
            GameObject* yards = GameObject::Create("DumpYard");
            // Child 0 at x 50 is the yard expected for the big city and child 1 at x 250 the one
            // for the small city. yard() and the waypoint checks depend on this order.
            for (float x : {50.f, 250.f}) {
                GameObject* y = GameObject::Create("Yard", yards->transform());
                y->tag = "dest_point";
                y->transform()->set_position({x, 0, 8});
                y->AddComponent<BoxCollider>()->isTrigger = true;
            }
            // The parent is switched off rather than the single yards, because the tests read its
            // activeSelf to see whether dumping is open.
            yards->SetActive(false);
            sys->dumpYard = yards->transform();
            sys->waypoint_Indicator = wi;
            sys->collectParticle = GameObject::Create("Puff")->AddComponent<ParticleSystem>();
            ai->garbage_CollectionSystem = sys;
            for (int k = 0; k < 2; ++k) {
                auto* t = GameObject::Create("Truck")->AddComponent<Garbage_Vehicle>();
                auto* speaker = t->gameObject()->AddComponent<AudioSource>();
                // A clip of 0.5 s and a play_Interval of 1 give the 1.5 s period that the
                // announcement test counts in frames.
                speaker->clip = clip("announce", 0.5);
                // Set to true on purpose: the announcement test expects it to be false after
                // entry, since the repeats come from a schedule and not from a looping source.
                speaker->loop = true;
                t->anouncement = speaker;
                t->play_Interval = 1;
                trucks.push_back(t);
            }
        });
    }
    void TearDown() override {
        // The time scale is global and the announcement test sets it to 0, so it is put back
        // before the next test runs.
        Time::setTimeScale(1);
        NpcTestScene::TearDown();
    }

    // Gives null until the pool has been filled by the first entry, so a test must start a truck
    // before it uses a pile.
    GameObject* pile(int i) const { return sys->garbagePrefab_POOL[size_t(i)].get(); }
    // The collider is dereferenced without a check, so the object passed in must carry a
    // BoxCollider.
    Collider& trigger_of(GameObject* o) const { return *o->GetComponent<BoxCollider>(); }
    Collider& yard(int i) const { return trigger_of(sys->dumpYard->GetChild(i)->gameObject()); }
    // Reads the child's own flag, so the answer does not depend on whether the bar or the HUD
    // above it is active.
    bool cue(const Ref<Image>& bar, int i) const { return bar->transform()->GetChild(i)->gameObject()->activeSelf(); }
    std::string reward() const { return PopUp_Text::Instance->rewardText->text; }

    // Stands `truck` in `other`'s volume for `n` frames, the stay reported every frame.
    void stand(Garbage_Vehicle* truck, Collider& other, int n) {
        // Entry is reported once before the first frame, and a stay follows after each frame, so n
        // frames give n stay calls. Leaving is not reported here; a caller that needs it calls
        // OnTriggerExit itself.
        truck->OnTriggerEnter(other);
        for (int i = 0; i < n; ++i) {
            frames(1);
            truck->OnTriggerStay(other);
        }
    }
    // Collects `n` piles of the pool, one after another, 2 s at each.
    void collect(Garbage_Vehicle* truck, int n) {
        for (int i = 0; i < n; ++i) {
            // The index wraps round the pool. Collecting five piles visits 0, 1, 2, 3 and then 0
            // again, and by then pile 0 is inactive and has to be respawned before the truck can
            // stand at it.
            GameObject* p = pile(i % kPool);
            if (!p->activeSelf()) sys->ReSpawn_Disabled_Garbages();
            // Two seconds are 120 frames; the extra one keeps a rounded sum of frame times just
            // under 2 s from leaving the pile uncollected.
            stand(truck, trigger_of(p), kTwoSeconds + 1);
            truck->OnTriggerExit(trigger_of(p));
        }
    }
};

TEST_F(GarbageJobTest, DefaultsAndThePoolFilledOnceAtTheFirstEntry) {
    // A bare system outside the scene, used just to read the default values. The one in the
    // fixture has had several of its fields overwritten.
    const Garbage_CollectionSystem defaults;
    EXPECT_EQ(defaults.maxGarbage, 5);
    EXPECT_EQ(defaults.costPerGarbage, 10);
    EXPECT_EQ(defaults.type_Of_Garbage, 3);
    EXPECT_TRUE(defaults.once);
    // The pool has its four slots before the first entry, but they are still empty.
    ASSERT_EQ(sys->garbagePrefab_POOL.size(), size_t(kPool));
    EXPECT_EQ(pile(0), nullptr);

    trucks[0]->Start__Vehicle();
    frames(1);
    EXPECT_TRUE(sys->enabled);
    EXPECT_TRUE(sys->Garbage_UI->activeSelf());
    EXPECT_FALSE(sys->once);
    // One up per pile placed, one down per load added, the empty load restored at entry included.
    EXPECT_EQ(sys->current_activePoints, kPool - 1);
    for (int i = 0; i < kPool; ++i) {
        ASSERT_NE(pile(i), nullptr);
        EXPECT_TRUE(pile(i)->CompareTag("garbage"));
        Transform* t = pile(i)->transform();
        int shown = 0;
        // Children 0 to 2 of a pile are its alternative models, and the sum of their active flags
        // must be 1. Child 3 is the marker, checked separately below.
        for (int m = 0; m < 3; ++m) shown += t->GetChild(m)->gameObject()->activeSelf();
        EXPECT_EQ(shown, 1) << "one model a pile";
        EXPECT_TRUE(t->GetChild(3)->gameObject()->activeSelf()) << "marker on while driving";
        EXPECT_LT(t->position().x, kPoints[kBig]) << "big city's points while the player is there";
    }
    // The pointer is kept so that the second entry can be shown to reuse the same object; equal
    // positions alone would not prove it.
    GameObject* first = pile(0);
    trucks[0]->Exit_Vehicle();
    EXPECT_FALSE(sys->enabled);
    EXPECT_FALSE(sys->Garbage_UI->activeSelf());
    EXPECT_FALSE(first->transform()->GetChild(3)->gameObject()->activeSelf());
    EXPECT_TRUE(first->activeSelf()) << "piles stay standing";
    trucks[0]->Start__Vehicle();
    EXPECT_EQ(pile(0), first) << "the pool is re-used";
}

TEST_F(GarbageJobTest, TheBarTakesTwoSecondsAndResetsOnLeaving) {
    struct Case {
        int stood;
        bool left;
        float load;
        float bar;
    };
    // 118 frames leave the bar at 118/120, about 0.98, with nothing loaded. 121 frames complete
    // it, so the load is 1 and the bar is back at 0. 60 frames followed by leaving give neither
    // load nor bar.
    const std::vector<Case> cases = {
        {kTwoSeconds - 2, false, 0, (kTwoSeconds - 2) / 120.f},
        {kTwoSeconds + 1, false, 1, 0},
        {kTwoSeconds / 2, true, 0, 0},
    };
    for (const Case& c : cases) {
        trucks[0]->Start__Vehicle();
        GameObject* p = pile(0);
        stand(trucks[0], trigger_of(p), c.stood);
        if (c.left) trucks[0]->OnTriggerExit(trigger_of(p));
        EXPECT_FLOAT_EQ(sys->currentGarbage, c.load) << c.stood;
        // The tolerance of 0.02 is a little over two frames of progress, one frame being 1/120 or
        // about 0.008.
        EXPECT_NEAR(sys->collectingBar->fillAmount, c.bar, 0.02f) << c.stood;
        EXPECT_EQ(cue(sys->collectingBar, 0), c.bar > 0) << c.stood;
        EXPECT_EQ(p->activeSelf(), c.load == 0) << c.stood;
        if (c.load > 0) {
            // The collected pile is inactive by now but keeps its position, so it can still be
            // compared with the place of the puff.
            EXPECT_EQ(sys->collectParticle->transform()->position(), p->transform()->position());
            EXPECT_TRUE(sys->collectParticle->isPlaying());
        }
        // Getting out comes first because it stores the system's load on the truck; clearing the
        // truck's load earlier would be overwritten. The respawn then stands pile 0 up again for
        // the next case.
        trucks[0]->Exit_Vehicle();
        trucks[0]->_currentGarbage = 0;
        sys->ReSpawn_Disabled_Garbages();
    }
    // After leaving halfway, the next stay starts from 0 again.
    trucks[0]->Start__Vehicle();
    // 60 frames and then 110 make 170, more than the 120 needed. If progress survived leaving, the
    // second stay would finish the pile and the load would be 1.
    stand(trucks[0], trigger_of(pile(1)), kTwoSeconds / 2);
    trucks[0]->OnTriggerExit(trigger_of(pile(1)));
    stand(trucks[0], trigger_of(pile(1)), kTwoSeconds - 10);
    EXPECT_EQ(sys->currentGarbage, 0);
}

TEST_F(GarbageJobTest, FivePilesFillTheTruckAndPointAtTheYardOfThePlayersCity) {
    for (bool big : {true, false}) {
        // Both rounds start in the big city and the city changes just before the fifth pile. The
        // yard is therefore shown to follow where the player is when the truck fills, not where
        // the job began.
        ai->P_In_BigCity = true;
        trucks[0]->Start__Vehicle();
        collect(trucks[0], 4);
        EXPECT_FALSE(sys->isFull);
        EXPECT_FALSE(sys->dumpYard->gameObject()->activeSelf());
        // Four of five piles, so 4 / 5 = 0.8.
        EXPECT_FLOAT_EQ(sys->garbageBar->fillAmount, 0.8f);
        ai->P_In_BigCity = big;
        collect(trucks[0], 1);
        EXPECT_TRUE(sys->isFull);
        EXPECT_FLOAT_EQ(sys->garbageBar->fillAmount, 1);
        EXPECT_TRUE(cue(sys->garbageBar, 0));
        EXPECT_TRUE(cue(sys->garbageBar, 1));
        EXPECT_TRUE(sys->dumpYard->gameObject()->activeSelf());
        EXPECT_TRUE(sys->waypoint_Indicator->enabled);
        EXPECT_EQ(sys->waypoint_Indicator->target.get(), sys->dumpYard->GetChild(big ? 0 : 1)) << big;

        // Full: piles no longer start the bar.
        GameObject* standing = nullptr;
        // The fifth collection respawned the pool and took pile 0 again, so other piles are still
        // standing and one of them can be offered to the full truck.
        for (int i = 0; i < kPool; ++i)
            if (pile(i)->activeSelf()) standing = pile(i);
        ASSERT_NE(standing, nullptr);
        trucks[0]->OnTriggerEnter(trigger_of(standing));
        EXPECT_FALSE(sys->isCollectingGarbage);
        trucks[0]->Exit_Vehicle();
        // Cleared after getting out, which stores the full load on the truck; otherwise the second
        // round would begin with five piles aboard.
        trucks[0]->_currentGarbage = 0;
        EXPECT_FALSE(sys->dumpYard->gameObject()->activeSelf());
        EXPECT_FALSE(sys->waypoint_Indicator->enabled);
    }
}

TEST_F(GarbageJobTest, TheDumpPaysTheLoadAndRePlacesCollectedPilesInThePlayersCity) {
    trucks[0]->Start__Vehicle();
    collect(trucks[0], 2);
    trucks[0]->OnTriggerEnter(yard(0));
    EXPECT_FALSE(sys->isCollectingGarbage) << "a partly loaded truck ignores the yard";
    // The count in collect() starts from 0 again, so piles 0, 1 and 2 are taken and pile 3 is left
    // standing. That gives the dump both kinds to deal with: three to re-place and one to leave
    // alone.
    collect(trucks[0], 3);
    ASSERT_TRUE(sys->isFull);
    // Positions and active flags are recorded before the dump, because afterwards all four piles
    // are active and the collected ones can no longer be told from the rest.
    const std::vector<float> before = {pile(0)->transform()->position().x, pile(1)->transform()->position().x,
                                       pile(2)->transform()->position().x, pile(3)->transform()->position().x};
    std::vector<bool> standing;
    for (int i = 0; i < kPool; ++i) standing.push_back(pile(i)->activeSelf());
    const int money = Player_Stats::Instance->money;
    // The player changes city after filling up, so the new places must come from the city at the
    // time of the dump. The small city's three points are just enough for the three collected
    // piles.
    ai->P_In_BigCity = false;
    stand(trucks[0], yard(1), kTwoSeconds + 1);
    // Five piles at the default cost of 10 pay 50. The sum is checked in memory, in the save file
    // and in the popup text.
    EXPECT_EQ(Player_Stats::Instance->money, money + 50);
    int saved = 0;
    EXPECT_TRUE(SaveFile::Load("money", saved));
    EXPECT_EQ(saved, money + 50);
    EXPECT_EQ(reward(), "+ 50");
    EXPECT_EQ(sys->currentGarbage, 0);
    EXPECT_FALSE(sys->isFull);
    EXPECT_EQ(sys->garbageBar->fillAmount, 0);
    EXPECT_FALSE(cue(sys->garbageBar, 0));
    EXPECT_FALSE(cue(sys->garbageBar, 1));
    EXPECT_EQ(sys->collectingBar->fillAmount, 0);
    EXPECT_FALSE(sys->dumpYard->gameObject()->activeSelf());
    EXPECT_FALSE(sys->waypoint_Indicator->enabled);
    for (int i = 0; i < kPool; ++i) {
        EXPECT_TRUE(pile(i)->activeSelf()) << i;
        if (standing[size_t(i)])
            EXPECT_EQ(pile(i)->transform()->position().x, before[size_t(i)]) << "not collected, not moved";
        else
            EXPECT_GE(pile(i)->transform()->position().x, kPoints[kBig]) << "re-placed in the small city";
    }
}

TEST_F(GarbageJobTest, EachTruckKeepsItsOwnLoad) {
    struct Step {
        int truck;
        int collect;
        float gauge;   // on getting in
    };
    // Truck 0 loads 3, so its gauge reads 3 / 5 = 0.6 on each return, even after truck 1 has been
    // used. Truck 1 begins at 0 and later shows 1 / 5 = 0.2. Steps that collect nothing are there
    // to read the gauge.
    const std::vector<Step> steps = {{0, 3, 0}, {0, 0, 0.6f}, {1, 1, 0}, {0, 0, 0.6f}, {1, 0, 0.2f}};
    for (const Step& s : steps) {
        Garbage_Vehicle* t = trucks[size_t(s.truck)];
        t->Start__Vehicle();
        EXPECT_FLOAT_EQ(sys->garbageBar->fillAmount, s.gauge) << s.truck;
        collect(t, s.collect);
        t->Exit_Vehicle();
        EXPECT_FALSE(t->playerIsDrivingThis);
        // The system holds the load of one truck at a time. Getting out moves it to the truck and
        // leaves 0 behind, so the next truck does not inherit it.
        EXPECT_EQ(sys->currentGarbage, 0);
    }
    EXPECT_FLOAT_EQ(trucks[0]->_currentGarbage, 3);
    EXPECT_FLOAT_EQ(trucks[1]->_currentGarbage, 1);
}

TEST_F(GarbageJobTest, GettingInWhileWantedStartsNothingAndGettingOutKeepsTheLoad) {
    trucks[0]->Start__Vehicle();
    collect(trucks[0], 3);
    trucks[0]->Exit_Vehicle();
    ai->isWanted = true;
    trucks[0]->Start__Vehicle();
    EXPECT_FALSE(trucks[0]->playerIsDrivingThis);
    EXPECT_FALSE(sys->Garbage_UI->activeSelf());
    EXPECT_FALSE(trucks[0]->is_invoking("Play_Announcement"));
    // This exit follows an entry that was refused, so the system still holds 0. Storing that value
    // would wipe the three piles kept on the truck.
    trucks[0]->Exit_Vehicle();
    EXPECT_FLOAT_EQ(trucks[0]->_currentGarbage, 3);
    ai->isWanted = false;
    trucks[0]->Start__Vehicle();
    EXPECT_FLOAT_EQ(sys->garbageBar->fillAmount, 0.6f);
}

TEST_F(GarbageJobTest, TheAnnouncementRepeatsOnceAScheduleAndPausesWithTheGame) {
    auto announced = [this] {
        int n = 0;
        for (const PlayRecord& r : played()) n += r.clip == "announce";
        return n;
    };
    // In, out and in again: one schedule, first after 4 s, then every 0.5 + 1 s.
    trucks[0]->Start__Vehicle();
    // Half a second passes before the first exit. A schedule surviving it would fire 3.5 s after
    // the second entry, inside the 3.9 s that must stay silent.
    frames(30);
    trucks[0]->Exit_Vehicle();
    trucks[0]->Start__Vehicle();
    EXPECT_FALSE(trucks[0]->anouncement->loop);
    // 234 frames reach 3.9 s and the next 12 reach 4.1 s, either side of the first announcement at
    // 4 s. Another 91 frames end at about 5.6 s, just after the second at 5.5 s.
    frames(int(3.9f * 60));
    EXPECT_EQ(announced(), 0);
    frames(12);
    EXPECT_EQ(announced(), 1);
    frames(int(1.5f * 60) + 1);
    EXPECT_EQ(announced(), 2);

    // The second announcement began about 0.1 s ago and lasts 0.5 s, so the speaker is still in
    // the middle of its clip and there is something to pause.
    Time::setTimeScale(0);
    frames(1);
    EXPECT_TRUE(trucks[0]->anouncement->isPaused());
    Time::setTimeScale(1);
    frames(1);
    EXPECT_FALSE(trucks[0]->anouncement->isPaused());
    EXPECT_TRUE(trucks[0]->anouncement->isPlaying());

    trucks[0]->Exit_Vehicle();
    forget_played();
    // The next announcement would have been due at 7 s, well inside these four seconds, so silence
    // shows that the schedule is gone.
    frames(4 * 60);
    EXPECT_EQ(announced(), 0) << "cancelled on getting out";
}

TEST_F(GarbageJobTest, PayIsTheLoadTimesTheCostTruncated) {
    struct Case {
        float load, cost;
        int pay;
    };
    // The fraction is cut off, not rounded: 2.5 * 3 = 7.5 pays 7, and 3 * 0.99 = 2.97 pays 2.
    for (const Case& c : std::vector<Case>{{5, 10, 50}, {2.5f, 3, 7}, {0, 10, 0}, {3, 0.99f, 2}})
        EXPECT_EQ(Garbage_CollectionSystem::Pay(c.load, c.cost), c.pay) << c.load << " " << c.cost;
}

TEST_F(GarbageJobTest, SettingUpPilesStopsWhenNoPointIsFree) {
    // An inactive point counts as free and is activated when a pile takes it. Three free points
    // face a pool of four, so three piles are placed, the fourth finds no point, and the method
    // logs this and stops instead of searching on.
    for (int i = 0; i < kBig; ++i) sys->transform()->GetChild(i)->gameObject()->SetActive(false);
    sys->SetUp_Garbages();
    EXPECT_EQ(sys->current_activePoints, kBig) << "each point of the big city once";
    for (int i = 0; i < kBig; ++i) EXPECT_TRUE(sys->transform()->GetChild(i)->gameObject()->activeSelf());
    EXPECT_TRUE(Log::contains("no free pile point"));
}

} // namespace
