// Rockets, grenades and remote bombs from the player's hand: the fuse, what the first contact does by kind,
// remote detonation, and what a blast does to what stands in its sphere; the dropped magazine.
#include <gtest/gtest.h>

#include <algorithm>

#include "CombatScene.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/Magazine.h"
#include "game/combat/Projectile.h"
#include "game/frame/SoundManager.h"
#include "game/population/AI_Health.h"
#include "game/vehicles/AIVehicle.h"

using namespace engine;

namespace {

// Call build() first, then equip a slot and fire. The helpers read the world afresh on each call
// and keep no list of their own, so they follow whatever was fired, stuck or blown up in between.
struct ProjectileTest : CombatScene {
    std::vector<Projectile*> flying() const {
        std::vector<Projectile*> out;
        // Projectiles marked for destruction are left out, so one that has just exploded counts as
        // gone at once.
        for (Projectile* p : World::get().find_all<Projectile>())
            if (!p->destroying()) out.push_back(p);
        return out;
    }
    int explosions() const {
        int n = 0;
        for (auto& o : World::get().objects())
            if (o && !o->destroying() && o->name == "Explosion") ++n;
        return n;
    }
    // A wall across the aim, `d` metres in front of the player.
    GameObject* wall(float d, const char* tag = "Untagged") {
        GameObject* w = GameObject::Create("Wall");
        w->tag = tag;
        // Raised by 1.5 and 30 high, the wall reaches far above the player, so a throw in an arc
        // cannot pass over it. With a thickness of 0.5 its near face is at `d` - 0.25.
        w->transform()->set_position(player->transform()->position() + player->transform()->forward() * d +
                                     Vector3{0, 1.5f, 0});
        w->transform()->set_rotation(player->transform()->rotation());
        w->AddComponent<BoxCollider>()->size = {6, 30, 0.5f};
        return w;
    }
    // Type 0 gives grenades with a fuse and type 1 remote bombs; both share slot 5. Five in the
    // clip are enough for the three bombs one test places.
    void throwables(int type) {
        wheel->Set_Equip(5);
        tps->grenadeType = type;
        gun(5)->current_Clip = 5;
    }
    // Frames until no projectile is left (or the limit), counted.
    int frames_until_gone(int limit) {
        // Returns the limit itself when something is still flying, so callers compare with a
        // smaller number to notice a projectile that never went off.
        int n = 0;
        while (!flying().empty() && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }
};

TEST_F(ProjectileTest, AGrenadeExplodesOnItsFuseWhateverItTouched) {
    build();
    throwables(0);
    tps->Shoot_Projectile();
    EXPECT_EQ(gun(5)->current_Clip, 4);
    // The grenade shown in the hand is hidden as the real one leaves.
    EXPECT_FALSE(gun(5)->missile->activeSelf());
    ASSERT_EQ(flying().size(), 1u);
    const int n = frames_until_gone(400);
    EXPECT_NEAR(n, 150, 2) << "2.5 s at 60 frames a second";
    EXPECT_EQ(explosions(), 1);
    EXPECT_FLOAT_EQ(VircamShake::Instance->intensity, Projectile::kShakeIntensity);
    EXPECT_FLOAT_EQ(VircamShake::Instance->fadeIN, 10);
    EXPECT_FLOAT_EQ(VircamShake::Instance->fadeOUT, 5);
}

TEST_F(ProjectileTest, ARocketExplodesAtItsFirstContact) {
    build();
    wheel->Set_Equip(2);
    // Exactly one rocket, so the second shot at the end of the test finds the launcher empty.
    gun(2)->current_Clip = 1;
    GameObject* w = wall(4);
    tps->hitPoint->set_position(w->transform()->position());
    frames(1);
    // Set a second time because the frame in between may have moved the aim point; the shot must
    // go toward the wall.
    tps->hitPoint->set_position(w->transform()->position());
    tps->Shoot_Projectile();
    const int n = frames_until_gone(400);
    EXPECT_LT(n, 60) << "well before its fuse";
    EXPECT_EQ(explosions(), 1);
    EXPECT_FALSE(gun(2)->missile->activeSelf());
    tps->Shoot_Projectile();
    EXPECT_TRUE(flying().empty()) << "an empty launcher fires nothing";
}

TEST_F(ProjectileTest, RemoteBombsStickWhereTheyLandAndGoOffTogetherOnCommand) {
    build();
    throwables(1);
    GameObject* w = wall(8);   // beyond the blasts' reach of the player
    auto* body = w->AddComponent<Rigidbody>();
    // Kinematic, so the bombs that hit the wall cannot push it, and it moves only when the test
    // moves it.
    body->isKinematic = true;
    for (int i = 0; i < 3; ++i) {
        // Aimed again for each bomb, since a frame runs after every throw and may move the aim
        // point.
        tps->hitPoint->set_position(w->transform()->position());
        tps->Shoot_Projectile();
        frames(1);
    }
    EXPECT_EQ(tps->remoteBombs.size(), 3u);
    EXPECT_TRUE(tps->bombRemote_Button->activeSelf());
    // More than three seconds, well past the 2.5 at which a grenade would have exploded.
    frames(200);
    ASSERT_EQ(flying().size(), 3u) << "no fuse on a remote bomb";
    for (Projectile* p : flying()) {
        EXPECT_EQ(p->transform()->parent(), w->transform()) << "stuck to what it hit";
        EXPECT_FALSE(p->once);
    }
    // The wall moves: the bombs go with it.
    const Vector3 before = flying()[0]->transform()->position();
    w->transform()->set_position(w->transform()->position() + Vector3{0, 0, 2});
    EXPECT_NEAR((flying()[0]->transform()->position() - before).magnitude(), 2, 1e-3f);
    // Clears the log of the throws and landings, so that only the sounds of the detonation are
    // counted below.
    forget_played();
    // A quiet source keeps the detonation's loudness below the mixer's ceiling, where it can be read.
    SoundManager::Instance->P_SFX_source->volume = 0.2f;
    tps->ExplodeRemoteBomb();
    const auto log = played();
    const auto bombs = std::count_if(log.begin(), log.end(), [](const PlayRecord& r) { return r.clip == "explosion_3"; });
    // Three bombs share one sound that grows louder with their number: 1 + 3 * 0.5 = 2.5 times the
    // source's 0.2, which gives 0.5.
    EXPECT_EQ(bombs, 1);
    for (const PlayRecord& r : log)
        if (r.clip == "explosion_3") {
            EXPECT_FLOAT_EQ(r.volume, 0.2f * 2.5f) << "1 + 0.5 for each bomb";
        }
    EXPECT_TRUE(tps->remoteBombs.empty());
    EXPECT_FALSE(tps->bombRemote_Button->activeSelf());
    // The bombs do not all go in the same frame; their explosions are spread over at most
    // kBombSpread seconds, with one frame more for rounding.
    EXPECT_LE(frames_until_gone(60), int(Shooter_Controller_3rd_Person::kBombSpread * 60) + 1);
    EXPECT_EQ(explosions(), 3);
    // With none placed the button only hides.
    tps->bombRemote_Button->SetActive(true);
    forget_played();
    tps->ExplodeRemoteBomb();
    EXPECT_FALSE(tps->bombRemote_Button->activeSelf());
    EXPECT_TRUE(played().empty());
}

TEST_F(ProjectileTest, ABlastBlowsUpVehiclesAndKillsThePlayerInItsSphere) {
    build();
    const Vector3 at = player->transform()->position() + Vector3{0, 0.3f, 8};
    // Without `health` the car is only a tagged box and the result is null. The blast has to pass
    // over such a car without failing.
    auto vehicle = [&](Vector3 p, bool health) {
        GameObject* v = GameObject::Create("Car");
        v->tag = "Vehicle";
        v->transform()->set_position(p);
        v->AddComponent<BoxCollider>()->size = {2, 1.5f, 4};
        return health ? v->AddComponent<AIVehicle>() : nullptr;
    };
    AIVehicle* near = vehicle(at + Vector3{3, 0, 0}, true);
    // An NPC behind a wall inside the sphere, and one whose two tagged colliders are both inside: hit twice.
    AI_Health* shielded = enemy(at + Vector3{0, -0.3f, 4})->AddComponent<AI_Health>();
    GameObject* w = wall(0);
    // Stands at 2 from the centre, between the blast and the NPC at 4, to show that cover does not
    // help.
    w->transform()->set_position(at + Vector3{0, 0, 2});
    GameObject* twin = enemy(at + Vector3{0, -0.3f, -3});
    GameObject* limb = GameObject::Create("Limb", twin->transform());
    // A second collider on the same NPC with the same tag. The blast counts colliders and not
    // characters, so this one takes the damage twice.
    limb->tag = "Enemy";
    limb->AddComponent<SphereCollider>()->radius = 0.2f;
    AI_Health* twice = twin->AddComponent<AI_Health>();
    // High enough to survive both hits, and set before the first frame so that the current health
    // starts from it.
    twice->MaxHealth = 30000;
    AI_Health* outside = enemy(at + Vector3{0, -0.3f, 12})->AddComponent<AI_Health>();
    AIVehicle* far = vehicle(at + Vector3{20, 0, 0}, true);
    vehicle(at + Vector3{-3, 0, 0}, false);   // no health: skipped
    frames(1);
    Projectile* p = Instantiate(gun(5)->projectile, at, Quaternion::identity())->GetComponent<Projectile>();
    ASSERT_NE(p, nullptr);
    // Kinematic, so gravity cannot move the centre and the distances given above stay exact.
    p->GetComponent<Rigidbody>()->isKinematic = true;
    // Made before the blast, because afterwards `near` points to a car that is removed at the end
    // of the frame.
    Ref<AIVehicle> nearRef(near);
    p->Explode();
    p->Explode();   // once only
    // The blown-up car goes at the end of the frame: read it before then.
    EXPECT_TRUE(near->once) << "blown up by the blast";
    EXPECT_FLOAT_EQ(near->currentHealth, near->maxHealth) << "the blast does not go through the damage";
    frames(1);
    EXPECT_FALSE(nearRef) << "a blown-up car that is neither traffic nor police is removed";
    EXPECT_TRUE(shielded->isDead) << "whatever lies between";
    // The loss is a plain subtraction of one hit. It also shows that the second Explode() call did
    // nothing, or it would be twice as large.
    EXPECT_FLOAT_EQ(shielded->currentHealth, 100 - Projectile::kBlastDamage);
    EXPECT_FLOAT_EQ(twice->currentHealth, 30000 - 2 * Projectile::kBlastDamage);
    EXPECT_FLOAT_EQ(outside->currentHealth, outside->MaxHealth);
    EXPECT_FALSE(far->once);
    EXPECT_EQ(explosions(), 1) << "the projectile's own effect; the car shows none of its own";
    // The centre lies 8 ahead of the player, out of reach. The player's own grenade below goes off
    // half a unit above the feet and does kill.
    EXPECT_FALSE(stats->isDead) << "the player stood outside the sphere";
    // The player's own grenade at their feet.
    Projectile* own = Instantiate(gun(5)->projectile, player->transform()->position() + Vector3{0, 0.5f, 0},
                                  Quaternion::identity())->GetComponent<Projectile>();
    own->GetComponent<Rigidbody>()->isKinematic = true;
    own->Explode();
    EXPECT_TRUE(stats->isDead);
}

TEST_F(ProjectileTest, TheBlastVectorThrowsUpAndToTheSides) {
    build();
    Projectile* p = Instantiate(gun(5)->projectile, {0, 50, 0}, Quaternion::identity())->GetComponent<Projectile>();
    const Vector3 j = p->jumpForce;
    ASSERT_LT(j.y, 0) << "the template's jump is negated into an upward throw";
    // The vector is random, so fifty draws are held against the limits instead of one against a
    // fixed value.
    for (int i = 0; i < 50; ++i) {
        const Vector3 v = p->BlastVector();
        EXPECT_LE(std::fabs(v.x), std::fabs(j.x));
        EXPECT_LE(std::fabs(v.z), std::fabs(j.z));
        // The upward part is the negated jump plus up to 1: a jump of -4 would throw with 4 to 5.
        // The sideways parts can point either way, up to the jump's own size.
        EXPECT_GE(v.y, -j.y);
        EXPECT_LE(v.y, -j.y + 1);
    }
}

TEST_F(ProjectileTest, AnUnloadedMagazineGoesAfterFiveSecondsAndAPropHidesItself) {
    build();
    wheel->Set_Equip(0);
    tps->Unload_Magazine();
    auto copies = [] {
        int n = 0;
        for (auto& o : World::get().objects())
            if (o && !o->destroying() && o->name == "Magazine") ++n;
        return n;
    };
    EXPECT_EQ(copies(), 1);
    // Five seconds are 300 frames: at 290 the copy must still be there, and 20 frames later, at
    // 310, it must be gone.
    frames(290);
    EXPECT_EQ(copies(), 1);
    frames(20);
    EXPECT_EQ(copies(), 0);
    // A prop under a holder: dropped, it falls free and hides again after its time, back under the holder.
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->set_position({0, 3, 0});
    GameObject* prop = GameObject::Create("Prop", holder->transform());
    auto* m = prop->AddComponent<Magazine>();
    // The body, collider and holder are wired by hand, as this prop does not come from a template.
    // Dropping it uses all three.
    m->rb = prop->AddComponent<Rigidbody>();
    m->collider = prop->AddComponent<BoxCollider>();
    m->Parent = holder->transform();
    m->Active_Magazine();
    EXPECT_EQ(prop->transform()->parent(), nullptr);
    frames(30);
    EXPECT_LT(prop->transform()->position().y, 3);
    // Together with the 30 frames of falling this makes 310, just past the five seconds.
    frames(280);
    EXPECT_FALSE(prop->activeSelf());
    EXPECT_EQ(prop->transform()->parent(), holder->transform());
    // Kinematic again, so that gravity does not pull the prop out of the holder when it is next
    // shown.
    EXPECT_TRUE(m->rb->isKinematic);
}

} // namespace
