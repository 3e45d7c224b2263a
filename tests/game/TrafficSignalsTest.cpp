// Traffic signals: the two-direction timer with its yellow phase, the four-way phase tables second by second,
// the first phase and its delay, a head's lamps and stop volumes per status, and the hand switch of the sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/traffic/TFShiftHand2.h"
#include "game/traffic/TrafficLight.h"
#include "game/traffic/TrafficLights.h"
#include "game/traffic/TrafficLights2.h"
#include "game/traffic/Traffic_Signals.h"

using namespace engine;

namespace {

// Drives the signal components by hand-built junctions and compares what they switch on with
// expected sequences. The timer of the two-direction signal and the start delays run through world
// frames, while the four-way controllers are ticked by direct calls, so each call counts as one
// second and no start-up draw disturbs the chosen phase. Sequences are stored as runs of a code
// and its number of ticks, which pins both the order and the length of the phases. Active flags of
// plain objects stand for lamps and stop volumes.
struct TrafficSignals : ::testing::Test {
    void SetUp() override { World::reset(); }
    void TearDown() override { World::reset(); }

    static GameObject* object(const std::string& name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent);
    }
    // Gives the head all six objects as its children, so each lamp and stop volume has its own
    // active flag to read.
    static TrafficLight* head(const std::string& name) {
        GameObject* o = object(name);
        auto* h = o->AddComponent<TrafficLight>();
        h->Red = object("Red", o->transform());
        h->Yellow = object("Yellow", o->transform());
        h->Green = object("Green", o->transform());
        h->Pedestrians = object("Pedestrians", o->transform());
        h->StopCollider = object("Stop", o->transform());
        h->StopPedestrianCollider = object("StopPedestrian", o->transform());
        return h;
    }
    // The digit a head shows: 1 red, 2 yellow, 3 green, 4 pedestrians; 0 when none or several are lit.
    static int shown(const TrafficLight& h) {
        // The order of this array makes the digit: index 0 is red and gives 1, index 3 is
        // pedestrians and gives 4.
        const GameObject* lamps[] = {h.Red.get(), h.Yellow.get(), h.Green.get(), h.Pedestrians.get()};
        int digit = 0;
        for (int i = 0; i < 4; ++i)
            if (lamps[i]->activeSelf()) digit = digit == 0 ? i + 1 : -1;
        // A second lit lamp turns the digit to -1 and a third keeps it there, so red with green
        // reads as 0 and not as either colour.
        return digit < 0 ? 0 : digit;
    }
};

TEST_F(TrafficSignals, TwoDirectionsTakeTurnsWithAYellowPhaseBetween) {
    GameObject* o = object("Junction");
    auto* s = o->AddComponent<Traffic_Signals>();
    s->Stop_1 = object("Stop 1");
    s->Stop_2 = object("Stop 2");
    for (Ref<Transform>* light : {&s->Light_1, &s->Light_2}) {
        GameObject* l = object("Light");
        // The lamps are read back by child index, so they are created in the order of the digits
        // in the lit string.
        for (int i = 0; i < 5; ++i) object("Lamp " + std::to_string(i), l->transform());
        *light = l->transform();
    }
    // Second by second: 1 lets direction 2 drive, 2 direction 1; Y both stopped.
    const std::string expected = "1111111YYY2222222YYY1111111YYY2";
    std::string seen;
    // Looked at halfway through each second.
    for (int i = 0; i < 10; ++i) World::get().frame(0.05f);
    for (int second = 0; second < int(expected.size()); ++second) {
        if (second > 0)
            for (int i = 0; i < 20; ++i) World::get().frame(0.05f);
        const bool stop1 = s->Stop_1->activeSelf(), stop2 = s->Stop_2->activeSelf();
        std::string lit;
        for (int i = 0; i < 5; ++i) lit += s->Light_1->GetChild(i)->gameObject()->activeSelf() ? '1' : '0';
        EXPECT_EQ(lit, std::string(s->Light_2.get() ? lit : "")) << second;
        // During yellow both directions are held and only the last lamp is lit, whatever the
        // status says.
        if (s->yellow_ON) {
            seen += 'Y';
            EXPECT_TRUE(stop1 && stop2) << second;
            EXPECT_EQ(lit, "00001") << second;
        } else {
            // The status names the direction that is stopped: at 1 the volume Stop_1 is active and
            // Stop_2 is not.
            seen += char('0' + s->status);
            EXPECT_EQ(stop1, s->status == 1) << second;
            EXPECT_EQ(stop2, s->status == 2) << second;
            EXPECT_EQ(lit, s->status == 1 ? "01100" : "10010") << second;
        }
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(TrafficSignals, FourWayPhasesSecondBySecond) {
    GameObject* o = object("Junction");
    auto* c = o->AddComponent<TrafficLights2>();
    c->trafficLight_N = head("N");
    c->trafficLight_S = head("S");
    c->trafficLight_E = head("E");
    // No west head: it is skipped.
    c->status = 13;
    // Shows phase 13 at once, before the first tick; no frame is run, so Start cannot replace the
    // phase with a random one.
    c->EnabledObjects();
    // The code the heads show after each 1 s tick: 13 for 17 s, 12 for 5, 44 for 7, 31 for 17, 21 for 5, 44 for 7.
    std::vector<std::pair<int, int>> runs;
    int lastShown = -1;
    // One cycle is 17 + 5 + 7 + 17 + 5 + 7 = 58 ticks; ten more show that it wraps round to 13.
    for (int tick = 1; tick <= 58 + 10; ++tick) {
        c->TrafficLightTurn();
        // North gives the tens and east the units: north red with east green reads 13, north green
        // with east red reads 31.
        const int code = shown(*c->trafficLight_N) * 10 + shown(*c->trafficLight_E);
        EXPECT_EQ(shown(*c->trafficLight_S), shown(*c->trafficLight_N));
        // No code equals the initial -1, so the first tick opens a run and the list is not empty
        // when its last entry is counted up.
        if (code != lastShown) runs.push_back({code, 0});
        ++runs.back().second;
        lastShown = code;
        // Only green lets the cars through.
        for (const TrafficLight* h : {c->trafficLight_N.get(), c->trafficLight_E.get()})
            EXPECT_EQ(h->StopCollider->activeSelf(), shown(*h) != 3) << tick;
    }
    // The first run counts the 16 ticks after the start's own display of 13.
    const std::vector<std::pair<int, int>> expected{{13, 16}, {12, 5}, {44, 7}, {31, 17}, {21, 5}, {44, 7}, {13, 11}};
    EXPECT_EQ(runs, expected);
}

TEST_F(TrafficSignals, OlderFourWayControllerSwitchesWholeSets) {
    GameObject* o = object("Junction");
    auto* c = o->AddComponent<TrafficLights>();
    auto& t = c->tState;
    for (auto [slot, name] : std::initializer_list<std::pair<Ref<GameObject>*, const char*>>{
             {&t.t31, "31"}, {&t.t13, "13"}, {&t.t21, "21"}, {&t.t12, "12"}, {&t.t11, "11"},
             {&t.stop31, "stop31"}, {&t.stop13, "stop13"}})
        *slot = object(name);
    // The phase lives in the state struct here and is set before the objects are switched to match
    // it.
    t.status = 13;
    c->EnabledObjects();
    // The list starts with phase 13 at zero ticks, so the first tick can compare with it; 13 then
    // counts 10 ticks, one less than the 11 of 31, because the eleventh already moves on to 12.
    std::vector<std::pair<int, int>> runs{{13, 0}};
    // A whole cycle is 34 ticks. The start takes 33 to come back to 13, which leaves 6 of the 39
    // for the last run.
    for (int tick = 1; tick <= 34 + 5; ++tick) {
        c->Semaforo();
        if (t.status != runs.back().first) runs.push_back({t.status, 0});
        ++runs.back().second;
        const int s = t.status;
        EXPECT_EQ(t.t13->activeSelf(), s == 13);
        EXPECT_EQ(t.t31->activeSelf(), s == 31);
        EXPECT_EQ(t.t12->activeSelf(), s == 12);
        EXPECT_EQ(t.t21->activeSelf(), s == 21);
        // One object serves both pauses; the status differs because 41 leads to 31 and 14 leads to
        // 13.
        EXPECT_EQ(t.t11->activeSelf(), s == 14 || s == 41);
        // Each stop object is off only in the opposite phase, so in 12, 21, 14 and 41 both are on.
        EXPECT_EQ(t.stop13->activeSelf(), s != 31);
        EXPECT_EQ(t.stop31->activeSelf(), s != 13);
    }
    const std::vector<std::pair<int, int>> expected{{13, 10}, {12, 3}, {41, 3}, {31, 11}, {21, 3}, {14, 3}, {13, 6}};
    EXPECT_EQ(runs, expected);
}

TEST_F(TrafficSignals, TheFirstPhaseIsNorthSouthGreenFourTimesInSevenAndStartsWithinThreeSeconds) {
    // The fixed seed makes the draws the same on each run, so the share tested below cannot vary
    // by chance.
    Random::InitState(7);
    int northSouth = 0;
    const int n = 700;
    for (int i = 0; i < n; ++i) {
        auto* c = object("Junction")->AddComponent<TrafficLights2>();
        // Called directly, so the phase is read straight after the draw, before a tick can change
        // it.
        c->Start();
        ASSERT_TRUE(c->status == 31 || c->status == 13);
        northSouth += c->status == 31;
        EXPECT_TRUE(c->is_invoking("TrafficLightTurn"));
    }
    // Around 400 of the 700 draws are expected; the tolerance admits about 42 either way.
    EXPECT_NEAR(double(northSouth) / n, 4.0 / 7.0, 0.06);

    // The first tick comes after 0, 1, 2 or 3 whole seconds, then one every second.
    World::reset();
    Random::InitState(7);
    std::vector<TrafficLights2*> cs;
    // Forty controllers give each of the four possible delays a chance to turn up.
    for (int i = 0; i < 40; ++i) cs.push_back(object("Junction")->AddComponent<TrafficLights2>());
    World::get().frame(0.01f);  // they start
    std::vector<int> firstTick(cs.size(), -1);
    // 450 frames of 0.01 s cover 4.5 s, well past the longest delay of 3 s.
    for (int f = 1; f <= 450; ++f) {
        World::get().frame(0.01f);
        // Keeps just the first frame at which the counter has risen above zero; -1 marks a
        // controller that has not ticked yet.
        for (size_t i = 0; i < cs.size(); ++i)
            if (firstTick[i] < 0 && cs[i]->countTime > 0) firstTick[i] = f;
    }
    std::vector<int> delays;
    for (int f : firstTick) {
        ASSERT_GT(f, 0);
        // Rounds frames to the nearest second, so a tick a frame or so late still counts: 1 gives
        // 0 and 301 gives 3.
        delays.push_back((f + 50) / 100);
    }
    for (int d = 0; d <= 3; ++d) EXPECT_NE(std::find(delays.begin(), delays.end(), d), delays.end()) << d;
    for (int d : delays) EXPECT_LE(d, 3);
}

TEST_F(TrafficSignals, AHeadShowsOneLampAndStopsCarsUnlessGreen) {
    // Status 7 has no lamp: the head goes dark and both stop volumes stay on, so an unknown status
    // lets nobody through.
    const struct { const char* status; bool red, yellow, green, walk, carsStop, peopleStop; } cases[] = {
        {"1", true, false, false, false, true, true},  {"2", false, true, false, false, true, true},
        {"3", false, false, true, false, false, true}, {"4", false, false, false, true, true, false},
        {"7", false, false, false, false, true, true},
    };
    for (const auto& k : cases) {
        TrafficLight* h = head("Head");
        h->SetStatus(k.status);
        EXPECT_EQ(h->Red->activeSelf(), k.red) << k.status;
        EXPECT_EQ(h->Yellow->activeSelf(), k.yellow) << k.status;
        EXPECT_EQ(h->Green->activeSelf(), k.green) << k.status;
        EXPECT_EQ(h->Pedestrians->activeSelf(), k.walk) << k.status;
        EXPECT_EQ(h->StopCollider->activeSelf(), k.carsStop) << k.status;
        EXPECT_EQ(h->StopPedestrianCollider->activeSelf(), k.peopleStop) << k.status;
    }
}

TEST_F(TrafficSignals, TheHandSwitchShowsOneSet) {
    // The last two cases have no third set. Hand 2 then leaves the other two off, with nothing
    // shown in their place, and hand 1 works as usual.
    const struct { int hand; bool japan; bool right, left, third; } cases[] = {
        {0, true, true, false, false}, {1, true, false, true, false}, {2, true, false, false, true},
        {2, false, false, false, false}, {1, false, false, true, false},
    };
    for (const auto& k : cases) {
        World::reset();
        auto* shift = object("Junction")->AddComponent<TFShiftHand2>();
        shift->rightHandObjects = object("Right")->AddComponent<TrafficLights2>();
        shift->leftHandObjects = object("Left")->AddComponent<TrafficLights2>();
        if (k.japan) shift->leftHandObjectsJapan = object("Japan")->AddComponent<TrafficLights2>();
        shift->RightHand(k.hand);
        EXPECT_EQ(shift->rightHandObjects->gameObject()->activeSelf(), k.right) << k.hand;
        EXPECT_EQ(shift->leftHandObjects->gameObject()->activeSelf(), k.left) << k.hand;
        // The third slot is empty in these cases, so there is no object to read.
        if (k.japan) {
            EXPECT_EQ(shift->leftHandObjectsJapan->gameObject()->activeSelf(), k.third) << k.hand;
        }
    }
}

} // namespace
