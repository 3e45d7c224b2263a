// The police helicopter and its turret: where it comes in, climbing past what blocks it, arming near the player,
// the turret's shot intervals, the loudspeaker with the game's pause, and leaving when the level clears.
#include <gtest/gtest.h>

#include <vector>

#include "SoundTestScene.h"
#include "content/PoliceHelicopter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/police/AI_Helicopter.h"
#include "game/police/Turret.h"
#include "game/population/AIManager.h"

using namespace engine;

namespace {

// A scene with nothing but a player and the AI manager; a test calls for the helicopter itself
// through arrive().
struct HelicopterTest : SoundTestScene {
    AIManager* ai = nullptr;
    GameObject* player = nullptr;

    void SetUp() override {
        SoundTestScene::SetUp();
        // A fixed seed makes the turret's random intervals the same on each run, so the range
        // checks cannot fail by chance.
        Random::InitState(5);
        AIManager::Instance = nullptr;
        World::get().begin_build();
        player = GameObject::Create("Player");
        player->tag = "Player";
        ai = GameObject::Create("AIManager")->AddComponent<AIManager>();
        ai->player = player->transform();
        ai->generateNPC = false;
        ai->intro_On = false;
        ai->helicopter = content::helicopter_template();
        World::get().end_build();
        frames(1);
        ai->isWanted = true;
        // Most wanted: no cool-down ends the level while the helicopter is watched.
        ai->isMostWanted = true;
    }
    void TearDown() override {
        // Restored here rather than in the test that changes it, because a failed assertion can
        // leave a test early with time stopped.
        Time::timeScale = 1;
        SoundTestScene::TearDown();
    }

    static std::vector<AI_Helicopter*> helicopters() {
        std::vector<AI_Helicopter*> out;
        for (const auto& obj : World::get().objects())
            if (obj && !obj->destroying())
                if (auto* h = obj->GetComponent<AI_Helicopter>()) out.push_back(h);
        return out;
    }
    AI_Helicopter* arrive() {
        ai->Instantiate_Helicopter();
        auto all = helicopters();
        // Null when there is not exactly one helicopter, so a second one fails the caller's
        // assertion as surely as a missing one.
        return all.size() == 1 ? all[0] : nullptr;
    }
};

TEST_F(HelicopterTest, ComesInEastAtAFixedHeightWithItsPartsWired) {
    // The player stands away from the origin, which separates offsets from fixed values. x is 30 +
    // 400 = 430 and z is -90 + 130 = 40, but y is 70 and not 72, so the height ignores the
    // player's.
    player->transform()->set_position({30, 2, -90});
    AI_Helicopter* heli = arrive();
    ASSERT_NE(heli, nullptr);
    Vector3 at = heli->transform()->position();
    EXPECT_FLOAT_EQ(at.x, 430);
    EXPECT_FLOAT_EQ(at.y, 70);
    EXPECT_FLOAT_EQ(at.z, 40);
    ASSERT_TRUE(heli->turret);
    ASSERT_GT(heli->turret->transform()->childCount(), 0);
    Transform* barrel = heli->turret->transform()->GetChild(0);
    ASSERT_TRUE(heli->turret->trail_Origin);
    // Being below the barrel, the origin of the trail moves and turns along with it.
    EXPECT_TRUE(heli->turret->trail_Origin->IsChildOf(barrel));
    ASSERT_TRUE(heli->anouncement);
    EXPECT_TRUE(heli->anouncement->clip);
    // The speaker is ready but silent, as the helicopter arrives far from the player.
    EXPECT_FALSE(heli->anouncement->isPlaying());
}

TEST_F(HelicopterTest, ClimbsAtItsSmoothTimeWhileABoxIsAheadThenApproaches) {
    AI_Helicopter* heli = arrive();
    ASSERT_NE(heli, nullptr);
    frames(1);   // started: facing the player, to the west
    const Vector3 start = heli->transform()->position();
    // A tall wall just ahead, between the helicopter and the player.
    GameObject* wall = GameObject::Create("Wall");
    // Eight units to the west, the way the helicopter faces. The box is 20 high and centred on y
    // 70, so it spans 60 to 80 and blocks the arrival height.
    wall->transform()->set_position({start.x - 8, 70, start.z});
    wall->AddComponent<BoxCollider>()->size = {2, 20, 40};
    frames(60);
    Vector3 now = heli->transform()->position();
    // Over these 60 frames it gains smoothTime units of height, within 5 percent, while x and z
    // stay put: it climbs on the spot and does not push on into the wall.
    EXPECT_NEAR(now.y - start.y, heli->smoothTime, heli->smoothTime * 0.05f);
    EXPECT_NEAR(now.x, start.x, 1e-3f);
    EXPECT_NEAR(now.z, start.z, 1e-3f);
    // Clear of the wall's top it follows the player again.
    Destroy(wall);
    frames(120);
    EXPECT_LT(heli->transform()->position().x, start.x - 50);
}

TEST_F(HelicopterTest, ArmsOnlyWithinStopDistanceAndFiveKeepingTheTurretTimer) {
    AI_Helicopter* heli = arrive();
    ASSERT_NE(heli, nullptr);
    frames(1);
    Turret* turret = heli->turret.get();
    struct Case {
        float distance;
        bool armed;
    };
    const float s = heli->stopDistance;
    // The limit lies at stopDistance + 5, and the first two cases sit half a unit either side of
    // it. Armed and unarmed alternate, so each step has to change the state set by the one before.
    for (const Case c : {Case{s + 4.5f, true}, Case{s + 5.5f, false}, Case{s - 3, true}, Case{s + 40, false}}) {
        SCOPED_TRACE(c.distance);
        // Straight above, where the follow does not carry it closer within a frame.
        heli->transform()->set_position(player->transform()->position() + Vector3{0, c.distance, 0});
        // The offset matches the position just set and the velocity is zeroed, so the follow finds
        // the helicopter already in place and the distance under test holds for the frame.
        heli->_offset = {0, c.distance, 0};
        heli->_currentVelocity = {};
        frames(1);
        EXPECT_EQ(turret->canShoot, c.armed);
        if (!c.armed) {
            // Out of range the timer must stand still, neither running on nor starting over, so
            // the wait for the next shot resumes where it stopped.
            const float kept = turret->timer;
            frames(30);
            EXPECT_FLOAT_EQ(turret->timer, kept);
        }
    }
}

TEST_F(HelicopterTest, TurretIntervalsAreDrawnBetweenATenthAndHalfASecond) {
    // The turret is tested without a helicopter and is given a child to serve as its barrel.
    GameObject* gun = GameObject::Create("Gun");
    GameObject::Create("Barrel", gun->transform());
    auto* turret = gun->AddComponent<Turret>();
    frames(1);
    turret->canShoot = true;
    std::vector<float> drawn;
    float sinceShot = 0, lastInterval = turret->shootInterval;
    while (drawn.size() < 1000) {
        frames(1);
        sinceShot += kDt;
        // The timer is set to exactly 0 by a shot and grows in other frames, so the exact
        // comparison picks out the frames with a shot. The new interval has been drawn by then and
        // is read for the next round.
        if (turret->timer == 0) {
            // Each shot comes the frame its interval has passed.
            EXPECT_NEAR(sinceShot, lastInterval, kDt + 1e-4f);
            sinceShot = 0;
            lastInterval = turret->shootInterval;
            drawn.push_back(lastInterval);
        }
    }
    // Both start outside the range of 0.1 to 0.5 on the far side, so the first interval drawn
    // replaces them.
    float lo = 1, hi = 0;
    for (float d : drawn) {
        EXPECT_GE(d, Turret::kShortestInterval);
        EXPECT_LE(d, turret->shootIntervalTime);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    // With 1000 draws, some must fall within 0.02 of each end. This catches intervals that stay
    // inside the limits but use just part of the range.
    EXPECT_LT(lo, 0.12f);
    EXPECT_GT(hi, 0.48f);
}

TEST_F(HelicopterTest, AnnouncementRepeatsAndPausesWithGameTime) {
    AI_Helicopter* heli = arrive();
    ASSERT_NE(heli, nullptr);
    frames(1);
    // Ten units above the player is close enough for the loudspeaker. The offset is set to match,
    // so the helicopter stays there.
    heli->transform()->set_position(player->transform()->position() + Vector3{0, 10, 0});
    heli->_offset = {0, 10, 0};
    // The record is emptied just before the frame that starts the announcement, so the count of 1
    // below belongs to that frame.
    forget_played();
    frames(1);
    AudioSource* speaker = heli->anouncement.get();
    ASSERT_TRUE(speaker->isPlaying());
    auto announcements = [] {
        int n = 0;
        for (const auto& p : played())
            if (p.clip == "police_announcement") ++n;
        return n;
    };
    EXPECT_EQ(announcements(), 1);
    Time::timeScale = 0;
    frames(2);
    EXPECT_TRUE(speaker->isPaused());
    Time::timeScale = 1;
    frames(1);
    EXPECT_TRUE(speaker->isPlaying());
    EXPECT_FALSE(speaker->isPaused());
    // Once more after the clip and the gap between two.
    const float period = float(speaker->clip->length()) + heli->play_Interval;
    frames(int(period / kDt) + 5);
    EXPECT_EQ(announcements(), 2);
}

TEST_F(HelicopterTest, LeavesTheFrameTheLevelClearsAndOnlyALostOneIsReplaced) {
    AI_Helicopter* heli = arrive();
    ASSERT_NE(heli, nullptr);
    frames(1);
    ai->isWanted = false;
    // A single frame is allowed: the helicopter must leave at once and not fly off over time.
    frames(1);
    EXPECT_TRUE(helicopters().empty());
    // The next episode does not get it back.
    ai->isWanted = true;
    // Some 31 seconds of a new wanted episode pass, so a replacement that was merely delayed would
    // have time to show up.
    frames(int(31 / kDt));
    EXPECT_TRUE(helicopters().empty());

    heli = arrive();
    ASSERT_NE(heli, nullptr);
    const float after = heli->replaceAfter;
    ASSERT_GT(after, 0);
    // Destroyed while the player is still wanted, so this counts as a loss and starts the wait of
    // replaceAfter seconds.
    Destroy(heli->gameObject());
    // Stops one second short of the wait, and the two seconds that follow end one second past it.
    // The replacement must come in between, and exactly one of it.
    frames(int((after - 1) / kDt));
    EXPECT_TRUE(helicopters().empty());
    frames(int(2 / kDt));
    EXPECT_EQ(helicopters().size(), 1u);
}

} // namespace
