// NPC health through the real pedestrian template: hit directions, melee and bullet hits, sounds, vehicle hits,
// death, corpses that take no more hits, and the timed rebirth into the population queue.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "NpcTestScene.h"
#include "engine/anim/HumanoidSkeleton.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/P_HitBox.h"
#include "game/police/AI_Mele.h"
#include "game/police/AI_Shooter.h"

using namespace engine;

namespace fake {

// Stands in for the taxi job's system: health reaches it by its name and operation only.
class Taxi_System : public Component {
public:
    // The count lets the taxi test demand exactly one cancel for a dead rider, where a flag could
    // not tell one call from two.
    int cancelled = 0;
    void Cancel_Ride() { ++cancelled; }
    // The string is what a lookup by name matches, so it has to stay as it is even if the C++
    // method is renamed.
    void reflect(Reflect& r) override { r.method("Cancel_Ride", &Taxi_System::Cancel_Ride); }
};

} // namespace fake

namespace {

using Side = AI_Health::HitSide;

TEST(AI_HealthDirection, TheSideOfTheHitPicksTheHurtAnimation) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float dir;
        Side side;
        int passive0, passive4, hostile0, hostile4;   // hurt_id for id_Hurt 0 and 4
    };
    // Both edges of the front sector, 135 and -135, belong to Front, while 134.9 already falls to
    // Left; 45 and -45 both belong to Back. Front is the one side where mode and id matter: with
    // id 0 a passive NPC gets 3 and a hostile one gets 0, the id itself, and with id 4 both get 4.
    // NaN matches no side and gives 0.
    const Case cases[] = {
        {180, Side::Front, 3, 4, 0, 4},  {135, Side::Front, 3, 4, 0, 4},  {-135, Side::Front, 3, 4, 0, 4},
        {134.9f, Side::Left, 2, 2, 2, 2}, {90, Side::Left, 2, 2, 2, 2},    {45, Side::Back, 1, 1, 1, 1},
        {0, Side::Back, 1, 1, 1, 1},      {-45, Side::Back, 1, 1, 1, 1},   {-90, Side::Right, 3, 3, 3, 3},
        {nan, Side::None, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AI_Health::SideOf(c.dir), c.side) << c.dir;
        EXPECT_EQ(AI_Health::HurtFor(c.side, true, 0), c.passive0) << c.dir;
        EXPECT_EQ(AI_Health::HurtFor(c.side, true, 4), c.passive4) << c.dir;
        EXPECT_EQ(AI_Health::HurtFor(c.side, false, 0), c.hostile0) << c.dir;
        EXPECT_EQ(AI_Health::HurtFor(c.side, false, 4), c.hostile4) << c.dir;
    }
}

struct AI_HealthTest : NpcTestScene {
    // Counts raises of both event lists, in order.
    std::vector<std::string> events;
    // Both callbacks append to one vector, so the order between the two lists is kept along with
    // the counts. Listening to a second NPC adds to the same vector, so a test that loops over
    // several has to clear it first.
    void listen(AI_Health* h) {
        h->Trigger_After_Hurt.add([this] { events.push_back("hurt"); });
        h->Give_Reward.add([this] { events.push_back("reward"); });
    }
    int raised(const std::string& what) const { return int(std::count(events.begin(), events.end(), what)); }

    // An armed hitbox tagged as the player's, facing `yaw` degrees.
    P_HitBox* hitbox(const char* tag, float yaw, float damage = 20, int idHurt = 0) {
        // The box stays at the origin, since the side of a hit is taken from its rotation. hitOnce
        // keeps its default, and the tests that strike with a fresh box rely on that default being
        // armed.
        GameObject* go = GameObject::Create("Fist");
        go->tag = tag;
        go->transform()->set_rotation(Quaternion::Euler(0, yaw, 0));
        auto* col = go->AddComponent<BoxCollider>();
        col->isTrigger = true;
        auto* box = go->AddComponent<P_HitBox>();
        box->damage = damage;
        box->id_Hurt = idHurt;
        return box;
    }
    // Hands the collider straight to the trigger callback instead of waiting for the physics to
    // find an overlap. The hit has therefore landed when this returns, with no frame run and
    // wherever the box stands.
    static void strike(AI_Health* h, P_HitBox* box) {
        h->OnTriggerEnter(*box->gameObject()->GetComponent<BoxCollider>());
    }
    // Searching backwards from position 0 can match at the very start alone, so this is a prefix
    // test: clips that differ in what follows the prefix are counted together.
    int clips_played(const std::string& prefix) const {
        int n = 0;
        for (const PlayRecord& p : played())
            if (p.clip.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    // Takes the first matching record. Without a match it returns -1, which equals no expected
    // volume, so a clip that was not played fails the comparison.
    float volume_of(const std::string& prefix) const {
        for (const PlayRecord& p : played())
            if (p.clip.rfind(prefix, 0) == 0) return p.volume;
        return -1;
    }
};

TEST_F(AI_HealthTest, AnArmedPlayerHitboxStrikesOnceFromItsSide) {
    make();
    AI_Health* h = npc(2);
    struct Case {
        const char* tag;
        bool armed;
        float yaw;   // the NPC faces +z
        bool lands;
        int hurt;
        const char* line;
    };
    // A box turned by 180 points against the NPC, so the blow comes from the front; at 0 it points
    // the way the NPC faces and strikes the back. FRONT and RIGHT both give hurt 3 here, which is
    // why the logged side is checked as well as the id. The last two rows must not land: one box
    // is not armed, the other has another tag.
    const Case cases[] = {
        {"hitbox_P", true, 180, true, 3, "FRONT"}, {"hitbox_P", true, 0, true, 1, "BACK"},
        {"hitbox_P", true, 90, true, 2, "LEFT"},   {"hitbox_P", true, -90, true, 3, "RIGHT"},
        {"hitbox_P", false, 0, false, -1, ""},     {"hitbox_E", true, 0, false, -1, ""},
    };
    for (const Case& c : cases) {
        // One NPC takes all the blows, so its health is filled up for each case. No side yields
        // -1, so a hurt_id still at -1 shows that the box was ignored.
        h->currentHealth = h->MaxHealth;
        h->hurt_id = -1;
        // Taken before the strike, so that a side logged by an earlier case cannot satisfy the
        // search below.
        size_t from = Log::lines().size();
        P_HitBox* box = hitbox(c.tag, c.yaw);
        box->hitOnce = c.armed;
        strike(h, box);
        EXPECT_EQ(h->hurt_id, c.hurt) << c.yaw;
        EXPECT_FLOAT_EQ(h->currentHealth, c.lands ? 80.f : 100.f) << c.yaw;
        EXPECT_EQ(box->hitOnce, c.armed && !c.lands) << "disarmed once it has struck, another's box untouched";
        if (c.lands) {
            EXPECT_TRUE(Log::contains(c.line, from)) << c.line;
            EXPECT_EQ(h->temp_P_HitBox.get(), box);
            // For a melee hit hitPoint holds a push along the box's forward, not a place in the
            // world. The tolerance absorbs the rounding of a rotation built from Euler angles.
            Vector3 push = box->transform()->forward() * AI_Health::kMeleePush;
            EXPECT_LT(Vector3::Distance(h->hitPoint, push), 1e-3f);
        }
    }
}

TEST_F(AI_HealthTest, FromTheFrontAHostileNpcTakesTheAttacksOwnHurt) {
    make();
    AI_Health* h = npc(2);
    // False means hostile, and the attack's id 2 is taken as it is. Back in passive mode id 4 also
    // comes through, where id 0 would have become 3. The two hits leave 60 health, so death plays
    // no part.
    h->NPC_Mode = false;
    strike(h, hitbox("hitbox_P", 180, 20, 2));
    EXPECT_EQ(h->hurt_id, 2);
    h->NPC_Mode = true;
    strike(h, hitbox("hitbox_P", 180, 20, 4));
    EXPECT_EQ(h->hurt_id, 4);
}

TEST_F(AI_HealthTest, FiveMeleeHitsOfTwentyKillOnTheFifth) {
    make();
    AI_Health* h = npc(2);
    listen(h);
    // Health goes 100, 80, 60, 40, 20, 0, and reaching 0 is already death. After the fifth hit the
    // hurt count is 5 and not 6: the fatal blow raises the list once, like the others.
    for (int i = 1; i <= 5; ++i) {
        h->TakeDamage(20);
        EXPECT_EQ(h->isDead, i == 5) << i;
        EXPECT_EQ(raised("hurt"), i) << "one raise a melee hit, and one at death";
    }
    EXPECT_EQ(raised("reward"), 1);
    EXPECT_EQ(h->agent->areaMask, NavMesh::AllAreas) << "a struck NPC may leave the sidewalk";
}

TEST_F(AI_HealthTest, ASlapSoundsEveryTimeAndOtherHitsCryNowAndThen) {
    make();
    struct Case {
        float damage;
        float walkType;
        const char* hit;
        float volume;
        const char* voice;
        int minVoices, maxVoices;   // of 100 hits
    };
    // Damage 51 plays the slap at 0.6 together with a voice on each hit. Damage 20 plays the punch
    // at full volume and leaves the voice to chance, so the count is held to a wide band, 15 to 45
    // of 100, rather than to one number. A walkType of 0 gives the male voice, 1 the female.
    const Case cases[] = {
        {51, 0, "slap", 0.6f, "hurt_male", 100, 100},
        {20, 0, "punch", 1, "hurt_male", 15, 45},
        {20, 1, "punch", 1, "hurt_female", 15, 45},
    };
    for (const Case& c : cases) {
        AI_Health* h = npc(2, c.walkType);
        // A hundred hits of 51 take 5100, so a million health keeps the NPC alive; a death midway
        // would end the sounds and spoil the counts.
        h->MaxHealth = h->currentHealth = 1e6f;
        // Drops the records of the earlier cases; the punch and hurt_male prefixes occur in more
        // than one row.
        forget_played();
        for (int i = 0; i < 100; ++i) h->TakeDamage(c.damage);
        EXPECT_EQ(clips_played(c.hit), 100) << c.damage;
        EXPECT_FLOAT_EQ(volume_of(c.hit), c.volume) << c.damage;
        int voices = clips_played(c.voice);
        EXPECT_GE(voices, c.minVoices) << c.damage << " " << c.voice;
        EXPECT_LE(voices, c.maxVoices) << c.damage << " " << c.voice;
    }
}

TEST_F(AI_HealthTest, ANonLethalBulletMakesAFleeingNpcWalkInjured) {
    make();
    AI_Health* h = npc(2);
    listen(h);
    h->Take_BulletDamage(30, {0, 0, 50});
    EXPECT_TRUE(h->injured);
    EXPECT_FLOAT_EQ(h->currentHealth, 70);
    // No frame has run since the shot. A bullet has no hurt animation to wait for, so the reaction
    // follows inside the same call and raises the list a second time, where a melee hit raises it
    // once.
    EXPECT_EQ(raised("hurt"), 2) << "the hit, and the reaction to it";
    // 1 is the limping speed, already set although no frame has passed.
    EXPECT_FLOAT_EQ(h->agent->speed, 1);
    EXPECT_EQ(h->hitPoint, Vector3(0, 0, 50));
    EXPECT_EQ(h->agent->areaMask, NavMesh::AllAreas);
    EXPECT_FALSE(h->isDead);
}

TEST_F(AI_HealthTest, DeathRaisesTheHurtListThenTheRewardAndACorpseTakesNoMoreHits) {
    make();
    struct Case {
        const char* name;
        void (*kill)(AI_Health*);
    };
    // The three entry points must end in the same death. Each amount given is at least the full
    // 100 health, and the vehicle hit needs no amount.
    const Case cases[] = {
        {"run over at full health", [](AI_Health* h) { h->VehicleHit(); }},
        {"a blast", [](AI_Health* h) { h->Take_BulletDamage(10000, {0, 300, 0}); }},
        {"melee", [](AI_Health* h) { h->TakeDamage(100); }},
    };
    for (const Case& c : cases) {
        AI_Health* h = npc(2);
        // The corpses of earlier rounds still have listeners on this vector, so it starts empty
        // for each NPC.
        events.clear();
        listen(h);
        c.kill(h);
        EXPECT_TRUE(h->isDead) << c.name;
        // Comparing the whole vector checks the order and the counts at once. A lethal bullet
        // raises the hurt list once, unlike a wounding one, which raises it twice.
        EXPECT_EQ(events, (std::vector<std::string>{"hurt", "reward"})) << c.name;
        // The health at death is kept as the reference, so the three further hits are measured
        // against whatever the killing blow left.
        float health = h->currentHealth;
        h->Take_BulletDamage(10, {0, 0, 1});
        h->TakeDamage(10);
        h->VehicleHit();
        EXPECT_EQ(events.size(), 2u) << c.name << ": a corpse does not react";
        EXPECT_FLOAT_EQ(h->currentHealth, health) << c.name;
        // No frame has run since the kill, so capsule, agent and pedestrian are switched off
        // within the fatal call and not by a later timer.
        EXPECT_FALSE(h->capsule->enabled) << c.name;
        EXPECT_FALSE(h->agent->enabled) << c.name;
        EXPECT_FALSE(h->pedestrian->enabled) << c.name;
    }
    AI_Health* run_over = npc(4);
    run_over->VehicleHit();
    // A vehicle hit is given no direction; its push is straight up.
    EXPECT_EQ(run_over->hitPoint, Vector3(0, AI_Health::kRunOverLift, 0));
}

TEST_F(AI_HealthTest, APedestrianIsQueuedRestoredAfterSevenSecondsAndOthersAreDestroyed) {
    make();
    AI_Health* walker = npc(2);
    AI_Health* rider = npc(6);
    // With isPedestrian off the body is destroyed at the end of the sinking, where the walker's is
    // kept and queued.
    rider->pedestrian->isPedestrian = false;
    // A Ref turns false once its object is destroyed. The raw rider pointer dangles from then on,
    // so it is not used after the frames below.
    Ref<GameObject> riderObj(rider->gameObject());
    // Set by hand to cover both NPCs. The expected 1 at the end shows that queueing the walker
    // lowers the count and destroying the rider does not.
    ai->currentNPC = 2;
    walker->Take_BulletDamage(500, {0, 0, 1});
    rider->VehicleHit();
    // At 60 frames a second this stops at six seconds. The 70 frames further down bring the total
    // to 430, just past the 420 that make seven seconds.
    frames(60 * 6);
    EXPECT_TRUE(walker->gameObject()->activeSelf()) << "still lying or sinking";
    EXPECT_TRUE(riderObj);
    frames(60 + 10);
    EXPECT_FALSE(walker->gameObject()->activeSelf());
    EXPECT_FALSE(riderObj) << "not a pedestrian: destroyed after sinking";
    ASSERT_EQ(ai->temp_NPC_List.size(), 1u);
    EXPECT_EQ(ai->temp_NPC_List[0].get(), walker->transform());
    EXPECT_EQ(ai->currentNPC, 1);
    EXPECT_FALSE(walker->isDead);
    EXPECT_FALSE(walker->injured);
    EXPECT_FLOAT_EQ(walker->currentHealth, 100);
    EXPECT_TRUE(walker->canTaunt);
    // A hit widens the mask to AllAreas, so rebirth has to narrow it again, or the NPC would come
    // back free to leave the sidewalk.
    EXPECT_EQ(walker->agent->areaMask, 24);
    EXPECT_TRUE(walker->agent->enabled);
    EXPECT_TRUE(walker->capsule->enabled);
    EXPECT_TRUE(walker->pedestrian->enabled);
    // Runs one more second, because a rebirth that fired again would show up now as a second
    // entry.
    frames(60);
    EXPECT_EQ(ai->temp_NPC_List.size(), 1u) << "queued once";
}

TEST_F(AI_HealthTest, AStruckPedestrianPlaysTheHurtOfItsSideThenFleesAndTauntsOncePerLife) {
    make();
    AI_Health* h = npc(2);
    Animator* anim = h->Anim.get();
    int taunts = 0;
    // Three blows of 20 leave 40 health, so the NPC lives through the loop and stays within one
    // life.
    for (int strike_no = 0; strike_no < 3; ++strike_no) {
        forget_played();
        // A box at 90 degrees hits the left side, whose hurt id is 2, hence the state Hurt_2
        // below.
        strike(h, hitbox("hitbox_P", 90));
        frames(10);   // past the cross-fade
        EXPECT_EQ(std::string(anim->currentStateName(0)), "Hurt_2");
        EXPECT_FALSE(ai->canAttack) << "no NPC strikes while one is hurt";
        EXPECT_TRUE(anim->GetBool("isHurting"));
        // Caps the wait at 120 frames, two seconds, so a hurt state that never ends fails the
        // checks below instead of hanging the test.
        int n = 0;
        while (std::string(anim->currentStateName(0)).rfind("Hurt", 0) == 0 && n++ < 120) frames(1);
        // Leaves time for the reaction to the end of the animation before the flags are read.
        frames(2);
        EXPECT_TRUE(ai->canAttack);
        EXPECT_FALSE(anim->GetBool("isHurting"));
        EXPECT_TRUE(h->pedestrian->isFleeing) << "reacts when the hurt animation ends";
        EXPECT_FLOAT_EQ(h->agent->speed, h->pedestrian->runningSpeed);
        EXPECT_FALSE(h->canTaunt);
        // canTaunt goes false with the first reaction and comes back at rebirth, so the sum over
        // three strikes can reach 1 but not 2. A sum of 0 passes too, since the taunt is not
        // demanded.
        taunts += clips_played("taunt_male");
    }
    EXPECT_LE(taunts, 1) << "one taunt a life";
}

TEST_F(AI_HealthTest, ABulletPlaysNoHurtAnimation) {
    make();
    AI_Health* h = npc(2);
    h->Take_BulletDamage(20, {0, 0, 1});
    // Ten frames are enough for a melee hit to show its hurt state, so a bullet's would be visible
    // by now as well. The injured flag is set in its place.
    frames(10);
    EXPECT_EQ(std::string(h->Anim->currentStateName(0)).rfind("Hurt", 0), std::string::npos);
    EXPECT_TRUE(h->Anim->GetBool("injured"));
}

TEST_F(AI_HealthTest, DeathThrowsTheBodyLooseAndRebirthStiffensItAndStandsItAtRest) {
    make();
    AI_Health* h = npc(2);
    Transform* hips = h->pelvis.get();
    Rigidbody* pelvis = hips->gameObject()->GetComponent<Rigidbody>();
    const float standing = hips->position().y;
    // The skeleton's own offset is the reference, not the hips' present position, which an
    // animation may have moved.
    const Vector3 rest = HumanoidSkeleton::bone(HumanBodyBones::Hips).offset;
    EXPECT_TRUE(pelvis->isKinematic) << "the skeleton starts stiff";
    h->VehicleHit();
    // The animator has to be off while the body is loose, or its clips would keep writing bone
    // poses over what the physics does.
    EXPECT_FALSE(h->Anim->enabled);
    EXPECT_FALSE(pelvis->isKinematic);
    // An empty list would let the loops over the colliders pass without checking anything.
    ASSERT_FALSE(h->_Colliders.empty());
    for (const auto& c : h->_Colliders) EXPECT_TRUE(c->enabled);
    float highest = standing;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        highest = std::max(highest, hips->position().y);
    }
    EXPECT_GT(highest, standing + 1) << "thrown up by the car";
    // With the 60 frames above this makes 305, just over five seconds, by when the bodies are
    // kinematic again. The sinking is then measured from frame 305 to 365, and the last 70 frames
    // reach 435, past the rebirth at seven seconds.
    frames(60 * 4 + 5);
    EXPECT_TRUE(pelvis->isKinematic) << "stiff again before it sinks";
    for (const auto& c : h->_Colliders) EXPECT_FALSE(c->enabled);
    float before = hips->position().y;
    frames(60);
    EXPECT_NEAR(before - hips->position().y, 1, 0.1f) << "sinking at one unit a second";
    frames(70);
    ASSERT_FALSE(h->gameObject()->activeSelf());
    EXPECT_TRUE(h->Anim->enabled);
    // Stands in for the population queue placing the NPC again. The hips are compared before
    // another frame can animate them.
    h->gameObject()->SetActive(true);
    EXPECT_EQ(hips->localPosition(), rest) << "back on its feet once placed again";
}

TEST_F(AI_HealthTest, EachKindReactsInItsOwnWay) {
    make();
    using S = AI_Health::AI_State;
    struct Case {
        S kind;
        bool bullet;
        bool hostile;      // NPC_Mode false and its component on
        bool fleeing, limping;
    };
    // A fleeing kind reacts in two ways: a plain trigger makes it run, while a wounding bullet
    // makes it limp without the fleeing flag. Mele and Shooter react alike to both: NPC_Mode goes
    // false and the component of their own kind comes on.
    const Case cases[] = {
        {S::Flee, false, false, true, false}, {S::Flee, true, false, false, true},
        {S::Mele, false, true, false, false}, {S::Mele, true, true, false, false},
        {S::Shooter, false, true, false, false}, {S::Shooter, true, true, false, false},
    };
    for (const Case& c : cases) {
        AI_Mele* mele = nullptr;
        AI_Shooter* shooter = nullptr;
        // Both components are put on each NPC, whatever its kind, so the checks also show that the
        // one not belonging to it stays off. The lambda fills the two captured pointers before npc
        // returns.
        AI_Health* h = npc(2, 0, [&](AI_Health* n) {
            n->aI_State = c.kind;
            mele = n->gameObject()->AddComponent<AI_Mele>();
            shooter = n->gameObject()->AddComponent<AI_Shooter>();
            n->mele = mele;
            n->shooter = shooter;
        });
        // 10 damage of 100 wounds without killing, so the reaction is reached; a lethal shot would
        // end in death instead.
        if (c.bullet)
            h->Take_BulletDamage(10, {});
        else
            h->Trigger_NPC();
        frames(2);
        int k = int(c.kind);
        EXPECT_EQ(h->NPC_Mode, !c.hostile) << k << c.bullet;
        EXPECT_EQ(bool(mele->enabled), c.kind == S::Mele) << k << c.bullet;
        EXPECT_EQ(bool(shooter->enabled), c.kind == S::Shooter) << k << c.bullet;
        EXPECT_EQ(h->pedestrian->isFleeing, c.fleeing) << k << c.bullet;
        EXPECT_EQ(h->Anim->GetBool("injured"), c.limping) << k << c.bullet;
        EXPECT_EQ(h->agent->areaMask, NavMesh::AllAreas) << k << c.bullet;
    }
}

TEST_F(AI_HealthTest, RebirthHandsAHostileNpcBackOrKeepsAPoliceOfficerHostile) {
    make();
    using S = AI_Health::AI_State;
    struct Case {
        bool police;
        S kind;
        bool hostileAfter;
    };
    // Kind decides which component is used, and police decides whether it is on after rebirth:
    // civilians return passive with it off, officers return hostile with it on.
    const Case cases[] = {{false, S::Mele, false}, {false, S::Shooter, false}, {true, S::Mele, true},
                          {true, S::Shooter, true}};
    for (const Case& c : cases) {
        AI_Mele* mele = nullptr;
        AI_Shooter* shooter = nullptr;
        AI_Health* h = npc(2, 0, [&](AI_Health* n) {
            n->aI_State = c.kind;
            n->isPolice = c.police;
            mele = n->gameObject()->AddComponent<AI_Mele>();
            shooter = n->gameObject()->AddComponent<AI_Shooter>();
            n->mele = mele;
            n->shooter = shooter;
        });
        h->Trigger_NPC();
        // The queue keeps the NPCs of earlier cases, so growth by one is checked instead of a
        // fixed size.
        size_t queued = ai->temp_NPC_List.size();
        h->VehicleHit();
        // Checked straight after the hit and for officers too, whose component has to be on again
        // by the time they are queued.
        EXPECT_FALSE(mele->enabled || shooter->enabled) << "switched off at death";
        frames(60 * 7 + 10);
        ASSERT_FALSE(h->gameObject()->activeSelf());
        EXPECT_EQ(ai->temp_NPC_List.size(), queued + 1) << "queued once";
        // The two pointer types do not convert to each other, so one arm is cast to the common
        // base to give the conditional a type.
        Component* own = c.kind == S::Mele ? static_cast<Component*>(mele) : shooter;
        EXPECT_EQ(bool(own->enabled), c.hostileAfter) << c.police << int(c.kind);
        EXPECT_EQ(h->NPC_Mode, !c.hostileAfter) << c.police << int(c.kind);
        if (!c.police) {
            EXPECT_TRUE(h->pedestrian->enabled);
        }
    }
}

TEST_F(AI_HealthTest, AWaitingTaxiRiderWhoDiesCancelsTheRideAndIsDestroyed) {
    make();
    auto* taxi = GameObject::Create("_Taxi System")->AddComponent<fake::Taxi_System>();
    // WaitForTaxi makes the NPC the current rider and takes isPedestrian from it, which is why its
    // body is destroyed and the queue stays empty.
    AI_Health* h = npc(2, 0, [](AI_Health* n) { n->pedestrian->WaitForTaxi(); });
    Ref<GameObject> rider(h->gameObject());
    h->Take_BulletDamage(200, {});
    frames(60 * 7 + 10);
    EXPECT_FALSE(rider);
    EXPECT_EQ(taxi->cancelled, 1);
    EXPECT_TRUE(ai->temp_NPC_List.empty());
}

TEST_F(AI_HealthTest, AStrikeLandsThroughThePhysicsOnceASwing) {
    make();
    AI_Health* h = npc(2);
    // Like the player's fist: a trigger on a kinematic body, off until a strike.
    GameObject* fist = GameObject::Create("Fist");
    fist->tag = "hitbox_P";
    // 1.2 up and 0.2 behind the NPC, which faces +z, so the sphere overlaps its capsule as soon as
    // the fist is switched on.
    fist->transform()->set_position(h->transform()->position() + Vector3{0, 1.2f, -0.2f});
    fist->AddComponent<SphereCollider>()->isTrigger = true;
    fist->AddComponent<Rigidbody>()->isKinematic = true;
    auto* box = fist->AddComponent<P_HitBox>();
    box->damage = 15;
    fist->SetActive(false);
    frames(1);
    // The overlap lasts five frames, yet the first contact disarms the box, so one hit counts: 85
    // health after the first swing, 70 after the second. The test never sets hitOnce, so switching
    // the fist off and on has to arm it again.
    for (int swing = 1; swing <= 2; ++swing) {
        fist->SetActive(true);
        frames(5);
        fist->SetActive(false);
        frames(1);
        EXPECT_FLOAT_EQ(h->currentHealth, 100 - 15.f * float(swing)) << "one hit a swing";
    }
}

} // namespace
