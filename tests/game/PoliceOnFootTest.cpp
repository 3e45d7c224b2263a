// The police on foot from their real templates on a street: the fighter's draws, takeover range, strikes and
// the token; the gunman's shots, volume and sight; the bullet's hits; officers leaving with the wanted level;
// and the player's health taking armed strikes.
#include <gtest/gtest.h>

#include <string>

#include "NpcTestScene.h"
#include "content/PoliceUnits.h"
#include "engine/anim/Rig.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/player/Player_Health.h"
#include "game/police/AI_Mele.h"
#include "game/police/AI_Police.h"
#include "game/police/AI_Shooter.h"
#include "game/police/Bullet.h"
#include "game/police/E_HitBox.h"
#include "game/vehicles/AIVehicle.h"

using namespace engine;

namespace {

// Counts objects that are live at this moment. Empty slots, objects already marked for destruction
// and inactive ones are skipped, so a bullet spent during the last frame no longer counts even if
// it is still listed.
size_t count_named(const std::string& name) {
    size_t n = 0;
    for (const auto& obj : World::get().objects())
        if (obj && !obj->destroying() && obj->activeInHierarchy() && obj->name == name) ++n;
    return n;
}

// Call street() first: it fills `health` and gives the registry its bullet and aim source, which
// the officers and the bullet tests read. Then officer() places a unit and hold() or frames() runs
// time. Tests with a table of cases call SetUp and TearDown themselves, so no case inherits the
// health, officers or bullets of the one before.
struct PoliceTest : NpcTestScene {
    Player_Health* health = nullptr;

    // The street with a solid player (capsule tagged "Player" carrying its health) and the registry's bullet.
    void street() {
        make(60, [this] {
            auto* cap = player->AddComponent<CapsuleCollider>();
            // Half of the 1.8 height, so the capsule runs from the player's origin at the feet up
            // to 1.8, and the aim root at 1.4 lies inside it.
            cap->center = {0, 0.9f, 0};
            cap->radius = 0.3f;
            cap->height = 1.8f;
            player->layer = 12;
            health = player->AddComponent<Player_Health>();
            ai->bullet = content::bullet_template();
            GameObject* root = GameObject::Create("PlayerCameraRoot", player->transform());
            root->transform()->set_localPosition({0, 1.4f, 0});
            // A single source of weight 1. The gunman test expects each aim constraint to hold
            // exactly this one target.
            ai->aimSources = {{root->transform(), 1}};
        });
    }
    // An officer at `x` along the sidewalk (the player is at 0), with `setup` before its first frame.
    template <class F>
    GameObject* officer(bool gunman, float x, F setup) {
        GameObject* go = Instantiate(content::police_template(gunman), {x, 0.15f, 1.5f}, Quaternion::identity());
        // Runs after Instantiate has returned, so it can override what creating the officer has
        // already switched on, and before the next frame, so the first update sees the changed
        // values.
        setup(go);
        return go;
    }
    // Holds the player still and the wanted level on, so officers stay.
    void hold(int n) {
        for (int i = 0; i < n; ++i) {
            // Set again before each frame instead of once, so the wanted level holds through the
            // whole wait even if a frame clears the flag.
            ai->testingWanted = true;
            frames(1);
        }
    }
};

TEST_F(PoliceTest, TheFighterDrawsItsStrikePeriodInWholeTenths) {
    street();
    for (int seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
        // Seeding before the officer exists makes its draws repeatable. Eight seeds give eight
        // separate draws to hold against the limits.
        Random::InitState(uint32_t(seed));
        GameObject* go = officer(false, 40, [](GameObject*) {});
        hold(1);
        auto* m = go->GetComponent<AI_Mele>();
        EXPECT_GE(m->attackCD, 0.1f - 1e-6f);
        EXPECT_LE(m->attackCD, 0.4f + 1e-6f);
        // Scaled by ten, the period must lie on a whole number: 0.3 gives 3 and passes, while 0.25
        // gives 2.5, which is 0.5 away from its rounded value and fails.
        EXPECT_NEAR(m->attackCD * 10, std::round(m->attackCD * 10), 1e-4);
        // The time between destinations is held to its range only; it need not fall on whole
        // tenths.
        EXPECT_GE(m->newDestinationCD_time, 0.7f - 1e-6f);
        EXPECT_LE(m->newDestinationCD_time, 1.4f + 1e-6f);
        Destroy(go);
    }
}

TEST_F(PoliceTest, OutsideItsRangeTheFighterStaysAPedestrianLimpingIfInjured) {
    struct Case {
        float x, aggro;
        bool injured;
        bool hostile;
    };
    // The first two officers stand at 5, outside a range of 4, and differ only in the injury. The
    // third stands at 3, inside the range, and must turn hostile.
    const Case cases[] = {{5, 4, false, false}, {5, 4, true, false}, {3, 4, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.x) + (c.injured ? " injured" : ""));
        SetUp();
        street();
        // Placed, the officer has already taken over; handed back, it is switched on again at this range.
        GameObject* go = officer(false, c.x, [&](GameObject* o) {
            auto* m = o->GetComponent<AI_Mele>();
            // Switched off first, so that the range and the injury are in place before the fighter
            // decides again whether to take over.
            m->EnemyModeOFF();
            m->aggroRange = c.aggro;
            o->GetComponent<AI_Health>()->injured = c.injured;
            o->GetComponent<AI_Health>()->NPC_Mode = false;
            // Has to come last: enabling the fighter is what starts the new decision, and it must
            // find the values set above.
            m->enabled = true;
        });
        hold(2);
        auto* m = go->GetComponent<AI_Mele>();
        EXPECT_EQ(m->enabled, c.hostile);
        // The fighter and the pedestrian are two brains on one body, so exactly one of them may be
        // enabled. The icon goes with the fighter.
        EXPECT_EQ(go->GetComponent<AI_Pedestrian>()->enabled, !c.hostile);
        EXPECT_EQ(go->transform()->Find("EnemyIcon")->gameObject()->activeSelf(), c.hostile);
        if (!c.hostile) {
            EXPECT_EQ(go->GetComponent<Animator>()->GetBool("injured"), c.injured);
        }
        TearDown();
    }
}

TEST_F(PoliceTest, AtArmsLengthTheFighterStrikesOnlyWithTheToken) {
    for (bool token : {true, false}) {
        SCOPED_TRACE(token ? "token free" : "token held");
        SetUp();
        street();
        GameObject* go = officer(false, 0.8f, [](GameObject* o) {
            auto* m = o->GetComponent<AI_Mele>();
            m->testMode = true;
            m->FightMode = 0;
            m->EnemyMode_ON();
        });
        auto* m = go->GetComponent<AI_Mele>();
        auto* anim = go->GetComponent<Animator>();
        // -1 stands for no strike yet, so a strike in frame 0 can still be told from none at all.
        int strikes = 0, firstStrike = -1;
        std::string last;
        for (int f = 0; f < 180; ++f) {
            // Taken away before each frame, so the token stays held for the whole run whatever
            // else might hand it back.
            if (!token) ai->canAttack = false;
            // Put back each frame, so neither walking nor the push of an animation can change the
            // distance that the test is about.
            go->transform()->set_position({0.8f, 0.15f, 1.5f});
            hold(1);
            std::string state(anim->currentStateName(0));
            // Counts only the change into a punch: a punch that lasts twenty frames is one strike,
            // and so are two that follow each other without another state between them.
            if (state.rfind("Punch_", 0) == 0 && last.rfind("Punch_", 0) != 0) {
                ++strikes;
                if (firstStrike < 0) firstStrike = f;
            }
            last = state;
        }
        if (token) {
            EXPECT_GE(strikes, 1);
            // The first attempt comes once the period has passed.
            EXPECT_LE(firstStrike, int(m->attackCD * 60) + 12);
            // With a period of 0.2 the strike is due at frame 12, and the two limits accept frames
            // 11 to 24. The wider side leaves room for the animator to reach the punch state.
            EXPECT_GE(firstStrike, int(m->attackCD * 60) - 1);
        } else {
            EXPECT_EQ(strikes, 0);
            // The 180 frames are three seconds, far more than the longest period of 0.4. The timer
            // ran on past it, so it was the missing token that held the blow back.
            EXPECT_GT(m->timePassed, 2.5f);
        }
        TearDown();
    }
}

TEST_F(PoliceTest, TheGunmanFiresTwoSecondsAfterAimingThenWithinTwoMore) {
    struct Case {
        float x;
        float volume;
    };
    for (const Case& c : {Case{5, 1}, Case{8, 0.5f}}) {
        SCOPED_TRACE("at " + std::to_string(c.x));
        SetUp();
        street();
        GameObject* go = officer(true, c.x, [](GameObject* o) {
            auto* s = o->GetComponent<AI_Shooter>();
            // Both distances, 5 and 8, lie between the attack range of 1 and the shooting range of
            // 12, so the officer is hostile and shoots in both cases.
            s->shootRange = 12;
            s->attackRange = 1;
            s->aggroRange = 40;
        });
        auto* s = go->GetComponent<AI_Shooter>();
        std::vector<int> shots;
        // Shots are found through the timer: it grows from frame to frame and drops only when a
        // shot resets it. The small margin in the comparison keeps rounding from counting as a
        // drop.
        float lastPassed = 0;
        for (int f = 0; f < 600; ++f) {
            go->transform()->set_position({c.x, 0.15f, 1.5f});
            hold(1);
            // A shot resets the wait to a draw in [0, 2].
            if (s->timePassed + 1e-4f < lastPassed) shots.push_back(f);
            lastPassed = s->timePassed;
        }
        // Stops the test here, since shots[0] is read next. Three is certain to be reached: with
        // the first shot near frame 120 and gaps of at most 121, the third comes by about frame
        // 365 of 600.
        ASSERT_GE(shots.size(), 3u);
        EXPECT_NEAR(shots[0], 120, 3);
        // The longest wait is a reset to 0, two seconds or 120 frames, plus one frame for the step
        // in which the limit is passed.
        for (size_t i = 1; i < shots.size(); ++i) EXPECT_LE(shots[i] - shots[i - 1], 121);
        EXPECT_FLOAT_EQ(s->gunShot_Volume, c.volume);
        // A bullet may still be in the air or may already have hit, so either a live bullet or
        // lost health proves that something was fired.
        EXPECT_GE(count_named("Bullet") + size_t(100 - health->currentHealth), 1u);
        ASSERT_TRUE(s->Aim_Rig);
        EXPECT_FLOAT_EQ(s->Aim_Rig->weight, 1);
        // Both aim constraints took the registry's aim source at creation.
        for (int i = 0; i < 2; ++i) {
            auto* aim = s->Aim_Rig->transform()->GetChild(i)->gameObject()->GetComponent<AimConstraint>();
            // The size is asserted first because the next line reads element 0.
            ASSERT_EQ(aim->sourceObjects.size(), 1u);
            EXPECT_EQ(aim->sourceObjects[0].transform.get(), ai->aimSources[0].target.get());
        }
        // The gun is out and raised.
        auto* anim = go->GetComponent<Animator>();
        EXPECT_FLOAT_EQ(anim->GetLayerWeight(anim->GetLayerIndex(AI_Shooter::kGunLayer)), 1);
        EXPECT_EQ(anim->currentStateName(anim->GetLayerIndex(AI_Shooter::kGunLayer)), "Gun_Aim");
        EXPECT_TRUE(s->Weapons_Array[size_t(s->ID_Weapon)]->activeSelf());
        TearDown();
    }
}

TEST_F(PoliceTest, AfterAShotTheGunmanHoldsWithSightAndClosesInWithout) {
    for (bool wall : {false, true}) {
        SCOPED_TRACE(wall ? "behind a wall" : "in sight");
        SetUp();
        street();
        GameObject* go = officer(true, 5, [](GameObject* o) {
            auto* s = o->GetComponent<AI_Shooter>();
            s->shootRange = 12;
            s->attackRange = 1;
            s->aggroRange = 40;
        });
        if (wall) {
            GameObject* w = GameObject::Create("Wall");
            w->transform()->set_position({2.5f, 1, 1.5f});
            // Halfway between the officer at 5 and the player at 0. It covers heights from -1 to 3
            // and z from -1.5 to 4.5, so no straight line between the two passes over or around
            // it.
            w->AddComponent<BoxCollider>()->size = {0.3f, 4, 6};
        }
        hold(2);
        auto* s = go->GetComponent<AI_Shooter>();
        auto* agent = go->GetComponent<NavMeshAgent>();
        // Half of the shots look; a dozen make a look all but certain.
        for (int i = 0; i < 12; ++i) s->Shoot();
        // Twelve shots that each look with a chance of one half all miss the look once in 4096
        // runs. Seeing the player, the officer at 5 is already within 10 and stays; without sight
        // a distance of 1 makes him walk up.
        EXPECT_FLOAT_EQ(agent->stoppingDistance, wall ? 1.f : 10.f);
        TearDown();
    }
}

TEST_F(PoliceTest, ABulletHurtsThePlayerOrTheCarHeDrivesAndNothingElse) {
    struct Case {
        const char* what;
        const char* tag;           // of the car in the path (none: the player himself)
        VehicleStatus status;
        float playerLoss, carLoss;
    };
    // The status decides, not the tag: the driven car loses 7 under either tag, and the parked one
    // loses nothing although it is tagged like the first.
    const Case cases[] = {
        {"the player on foot", nullptr, VehicleStatus::Player, 15, 0},
        {"the car he drives", "Vehicle", VehicleStatus::Player, 0, 7},
        {"his car tagged Player", "Player", VehicleStatus::Player, 0, 7},
        {"a parked car", "Vehicle", VehicleStatus::EmptyOff, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        street();
        AIVehicle* car = nullptr;
        // Without a tag there is no car, `car` stays null and the bullet's way to the player is
        // free.
        if (c.tag) {
            GameObject* body = GameObject::Create("Car");
            body->tag = c.tag;
            body->transform()->set_position({4, 1, 1.5f});
            // The box spans x from 3.5 to 4.5 and heights from 0 to 2, right across the bullet's
            // line at height 1, so the player behind it is shielded.
            body->AddComponent<BoxCollider>()->size = {1, 2, 4};
            car = body->AddComponent<AIVehicle>();
            car->vehicleStatus = c.status;
        }
        frames(1);
        GameObject* b = Instantiate(ai->bullet, {10, 1, 1.5f}, Quaternion::LookRotation({-1, 0, 0}));
        b->GetComponent<Bullet>()->damage = 15;
        frames(10);
        // Holds for the parked car too: the bullet is used up by what it hits even when it does no
        // damage.
        EXPECT_EQ(count_named("Bullet"), 0u);
        EXPECT_FLOAT_EQ(100 - health->currentHealth, c.playerLoss);
        if (car) {
            EXPECT_FLOAT_EQ(car->maxHealth - car->currentHealth, c.carLoss);
        }
        if (c.playerLoss > 0) {
            // Pushed back along the bullet's path.
            EXPECT_NEAR(health->hitPoint.x, 250, 1e-3);
            EXPECT_NEAR(health->hitPoint.z, 0, 1e-3);
        }
        TearDown();
    }
}

TEST_F(PoliceTest, ABulletThatMeetsNothingIsGoneAfterFourSeconds) {
    street();
    // Fired straight up from height 30, so nothing stands in its way and only its lifetime can end
    // it.
    Instantiate(ai->bullet, {0, 30, 0}, Quaternion::LookRotation({0, 1, 0}));
    // 239 frames are just short of four seconds at 60 a second. The three frames after the check
    // bring it to 242, just beyond.
    frames(239);
    EXPECT_EQ(count_named("Bullet"), 1u);
    frames(3);
    EXPECT_EQ(count_named("Bullet"), 0u);
}

TEST_F(PoliceTest, OfficersWidenThePedestrianCapAndLeaveWithTheWantedLevel) {
    street();
    ai->isWanted = true;
    GameObject* a = officer(false, 30, [](GameObject*) {});
    GameObject* b = officer(true, 40, [](GameObject*) {});
    frames(1);
    // Two above the 15 that returns once both have left: each officer, fighter or gunman, makes
    // room for one more.
    EXPECT_EQ(ai->maxNPC, 17);
    // Taken while both officers are alive. The raw pointers would dangle after the reset, but a
    // Ref turns false when its object is gone.
    Ref<GameObject> ra(a), rb(b);
    ai->Reset_Wanted();
    // Uses frames() and not hold(), which would set the wanted flag again and undo the reset.
    frames(1);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_EQ(ai->maxNPC, 15);
}

TEST_F(PoliceTest, ThePlayerTakesAnArmedStrikeOnceAndOnlyWhenItLands) {
    street();
    GameObject* box = GameObject::Create("Fist");
    box->tag = "hitbox_E";
    auto* col = box->AddComponent<BoxCollider>();
    col->isTrigger = true;
    auto* hb = box->AddComponent<E_HitBox>();
    hb->damage = 5;
    frames(1);
    // Called directly, so the result depends on the tag and the armed flag alone and not on
    // physics finding a contact.
    health->OnTriggerEnter(*col);
    EXPECT_FLOAT_EQ(health->currentHealth, 95);
    // hitOnce is true while a blow may still land. The first strike clears it, which is why the
    // second call costs nothing.
    EXPECT_FALSE(hb->hitOnce);
    health->OnTriggerEnter(*col);
    EXPECT_FLOAT_EQ(health->currentHealth, 95);
    // Switched on again for the next blow, it is armed again.
    box->SetActive(false);
    box->SetActive(true);
    EXPECT_TRUE(hb->hitOnce);
    box->tag = "Untagged";
    health->OnTriggerEnter(*col);
    EXPECT_FLOAT_EQ(health->currentHealth, 95);
    // A collider with another tag neither hurts nor uses up the blow, so the box stays armed.
    EXPECT_TRUE(hb->hitOnce);
}

TEST_F(PoliceTest, ASeatedOfficerJumpsDownSlowlyThenWalksOutAndTurnsGunman) {
    street();
    GameObject* out = GameObject::Create("Out");
    // The two points lie 30 to either side, so the sign of the movement in x tells which one he is
    // heading for, and neither is reached during the test.
    out->transform()->set_position({30, 0.15f, 1.5f});
    GameObject* jump = GameObject::Create("Jump");
    jump->transform()->set_position({-30, 0.15f, 1.5f});
    GameObject* car = GameObject::Create("Car");
    GameObject* go = officer(true, 0, [&](GameObject* o) {
        o->transform()->SetParent(car->transform());
        auto* p = o->GetComponent<AI_Police>();
        p->Anim = o->GetComponent<Animator>();
        p->out_Point = out->transform();
        p->jump_Point = jump->transform();
        // Seated: nothing but the get-out moves the body.
        o->GetComponent<AI_Shooter>()->EnemyModeOFF();
        o->GetComponent<AI_Pedestrian>()->enabled = false;
        o->GetComponent<NavMeshAgent>()->enabled = false;
        o->GetComponent<AI_Health>()->enabled = false;
        // The animator and both points are set before this. Sitting comes first, then getting out,
        // which starts from the seated pose.
        p->Sit_Inside_Car();
        p->StartGettingOut();
    });
    auto* p = go->GetComponent<AI_Police>();
    auto* anim = go->GetComponent<Animator>();
    EXPECT_TRUE(anim->GetBool("isAiming"));
    hold(1);
    EXPECT_EQ(anim->currentStateName(0), "Sit");
    // Toward the jump point at 1 unit a second until normalized time 0.3, then toward the out point at 3.
    float x0 = go->transform()->position().x;
    // Thirty frames are half a second: 0.5 toward the jump point at speed 1, and in the second
    // measurement 1.5 toward the out point at speed 3.
    hold(30);
    EXPECT_NEAR(go->transform()->position().x, x0 - 0.5f, 0.05f);
    while (anim->GetCurrentAnimatorStateInfo(0).normalizedTime <= 0.3f) hold(1);
    // One more frame past the threshold, so the measurement starts when the movement has already
    // turned toward the out point.
    hold(1);
    x0 = go->transform()->position().x;
    hold(30);
    EXPECT_NEAR(go->transform()->position().x, x0 + 1.5f, 0.1f);
    // Ends the ride: the officer leaves the car's hierarchy, and the gunman, agent and health that
    // were switched off in the setup come back on.
    p->TriggerPolice();
    EXPECT_FALSE(p->gettingOut);
    EXPECT_EQ(go->transform()->parent(), nullptr);
    EXPECT_TRUE(go->GetComponent<AI_Shooter>()->enabled);
    EXPECT_TRUE(go->GetComponent<NavMeshAgent>()->enabled);
    EXPECT_TRUE(go->GetComponent<AI_Health>()->enabled);
}

} // namespace
