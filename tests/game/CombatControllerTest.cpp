// The combat controller in the player's build: equipping each kind of weapon, the fire rule, the hit scan with
// aim assist and the crosshair, the nearest-enemy lock-on, shots that land on arrival, the dead frame, and the
// attack and reload hooks of the player's animator.
#include <gtest/gtest.h>

#include <algorithm>

#include "CombatScene.h"
#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Screen.h"
#include "game/combat/P_HitBox.h"
#include "game/population/AI_Health.h"
#include "game/vehicles/AIVehicle.h"

using namespace engine;

namespace {

struct CombatControllerTest : CombatScene {
    Animator* anim() const { return player->GetComponent<Animator>(); }
    // Where the screen centre's ray meets the world `d` metres out.
    Vector3 ahead(float d) const {
        Camera* cam = Camera::main();
        const Ray r = cam->ScreenPointToRay({Screen::width * 0.5f, Screen::height * 0.5f, 0});
        return r.GetPoint(d);
    }
    // An enemy standing so that the screen centre's ray passes through its chest.
    GameObject* enemy_ahead(float d) {
        Vector3 p = ahead(d);
        p.y -= 1.2f;
        return enemy(p);
    }
    int sounds(const std::string& clipName) const {
        const auto log = played();
        return int(std::count_if(log.begin(), log.end(), [&](const PlayRecord& r) { return r.clip == clipName; }));
    }
};

TEST_F(CombatControllerTest, EquipSetsTheModeTheAnimatorAndThePanelsForEachKindOfWeapon) {
    build();
    struct Case { int id; bool fight; float animId, fightMode; bool meleUI, shooterUI, melee; int keptGunId; };
    const Case cases[] = {
        {0, false, 0, 2, false, true, false, 0},
        {11, true, 11, 0, true, false, false, 0},    // fists leave the last gun id alone
        {4, false, 4, 2, false, true, false, 4},
        {12, true, 12, 1, true, false, true, 4},
        {5, false, 5, 2, false, true, false, 5},
        {2, false, 2, 2, false, true, false, 2},
    };
    for (const Case& c : cases) {
        wheel->Set_Equip(c.id);
        EXPECT_EQ(tps->fightMode, c.fight) << c.id;
        EXPECT_EQ(anim()->GetFloat("ID_Weapon"), c.animId) << c.id;
        EXPECT_EQ(anim()->GetFloat("fightMode"), c.fightMode) << c.id;
        EXPECT_EQ(tps->meleUI->activeSelf(), c.meleUI) << c.id;
        EXPECT_EQ(tps->shooterUI->activeSelf(), c.shooterUI) << c.id;
        EXPECT_EQ(tps->meleWeapon->activeSelf(), c.melee) << c.id;
        EXPECT_EQ(tps->ID_Weapon, c.keptGunId) << c.id;
        for (int g = 0; g <= 10; ++g)
            if (gun(g)) {
                EXPECT_EQ(gun(g)->gameObject()->activeSelf(), g == c.id) << c.id << " shows only its gun";
            }
        if (!c.fight) {
            EXPECT_EQ(tps->trail_Origin.get(), gun(c.id)->trail_Origin.get());
        }
    }
    // The sniper rifle: its zoom, its scope while aiming, no visible trail.
    wheel->Set_Equip(4);
    tps->SetAiming();
    EXPECT_EQ(tps->aimVirtualCamera->fieldOfView, tps->sniperZoom);
    EXPECT_EQ(tps->aimVirtualCamera->shoulderOffset.z, 2);
    EXPECT_TRUE(tps->ScopeView->activeSelf());
    EXPECT_FALSE(tps->trailRendererOn);
    EXPECT_FLOAT_EQ(tpc->current_Sensitivity, tps->scope_aimSensitivity);
    // Switching guns while aiming keeps aiming but takes the scope away.
    wheel->Set_Equip(0);
    EXPECT_TRUE(tpc->isAiming);
    EXPECT_FALSE(tps->ScopeView->activeSelf());
    EXPECT_TRUE(tps->trailRendererOn);
    EXPECT_EQ(tps->aimVirtualCamera->fieldOfView, tps->gunZoom);
    // Back to hand combat by the reset: fists, out of aim mode.
    tps->Reset_to_Hand_Combat();
    EXPECT_EQ(stats->weapon_Id, 11);
    EXPECT_FALSE(tpc->isAiming);
    EXPECT_TRUE(tps->fightMode);
}

TEST_F(CombatControllerTest, TheFireRuleShootsReloadsOrClicks) {
    build();
    struct Case { int id; int clip, reserve; bool grounded; bool shooting, reloads, clicks; };
    const Case cases[] = {
        {0, 10, 20, true, true, false, false},
        {0, 10, 20, false, false, false, false},   // airborne: nothing
        {0, 0, 20, true, false, true, false},      // empty clip with a reserve reloads
        {0, 0, 0, true, false, false, true},       // nothing left: the click
        {5, 0, 0, true, false, false, true},       // a projectile weapon never reloads from reserve
        {5, 2, 0, true, true, false, false},
    };
    for (const Case& c : cases) {
        wheel->Set_Equip(c.id);
        Gun* g = gun(c.id);
        g->current_Clip = c.clip;
        g->current_Ammo = c.reserve;
        tps->canPlayingNoAmmoSFX = true;
        anim()->ResetTrigger("reload");
        tps->ResetAiming();
        tps->isShooting = false;
        anim()->SetBool("isShooting", false);
        const Vector3 stand = player->transform()->position();
        if (!c.grounded) player->transform()->set_position(stand + Vector3{0, 3, 0});
        forget_played();
        Input::PostKey("P", true);
        frames(1);
        Input::PostKey("P", false);
        EXPECT_EQ(tps->isShooting, c.shooting) << c.id << " " << c.clip << " " << c.reserve << " " << c.grounded;
        EXPECT_EQ(anim()->GetBool("isShooting"), c.shooting);
        EXPECT_EQ(g->current_Clip > c.clip, c.reloads) << c.id << " " << c.clip << " " << c.reserve;
        EXPECT_EQ(sounds("gun_empty") > 0, c.clicks) << c.id << " " << c.clip << " " << c.reserve;
        if (c.grounded) {
            EXPECT_TRUE(tpc->isAiming) << "firing enters aim mode";
        }
        player->transform()->set_position(stand);
        frames(40);
    }
}

TEST_F(CombatControllerTest, TheEmptyClickSoundsAtMostTwiceASecond) {
    build();
    wheel->Set_Equip(0);
    gun(0)->current_Clip = 0;
    gun(0)->current_Ammo = 0;
    forget_played();
    Input::PostKey("P", true);
    frames(60);
    Input::PostKey("P", false);
    EXPECT_EQ(sounds("gun_empty"), 2);
}

TEST_F(CombatControllerTest, AimAssistServesOnlyAimedHitScanGunsWhenSwitchedOn) {
    build();
    struct Case { int id; bool aiming, assist, applies; };
    const Case cases[] = {
        {0, true, true, true},  {1, true, true, true},    {3, true, true, true},   {2, true, true, false},
        {4, true, true, false}, {5, true, true, false},   {0, false, true, false}, {0, true, false, false},
    };
    for (const Case& c : cases) {
        wheel->Set_Equip(c.id);
        tps->AimAssist = c.assist;
        if (c.aiming)
            tps->SetAiming();
        else
            tps->ResetAiming();
        EXPECT_EQ(tps->AimAssistApplies(), c.applies) << c.id << " " << c.aiming << " " << c.assist;
    }
}

TEST_F(CombatControllerTest, TheCrosshairTurnsRedOverAnEnemyOnlyWithAimAssistOn) {
    build();
    wheel->Set_Equip(0);
    frames(2);
    GameObject* target = enemy_ahead(12);
    frames(2);
    struct Case { bool assist; Color want; };
    for (const Case& c : {Case{true, Color{1, 0, 0, 1}}, Case{false, Color{1, 1, 1, 1}}}) {
        tps->AimAssist = c.assist;
        frames(1);
        EXPECT_TRUE(tps->crossHair->activeSelf());
        EXPECT_EQ(tps->crossHair_img->color, c.want) << c.assist;
        EXPECT_NEAR((tps->hitPoint->position() - target->transform()->position()).magnitude(), 1.2f, 0.6f);
    }
    // Aimed with assist: the crosshair goes and the marker sits over the enemy.
    tps->AimAssist = true;
    tps->SetAiming();
    frames(1);
    EXPECT_FALSE(tps->crossHair->activeSelf());
    EXPECT_TRUE(tps->debugAim->gameObject()->activeSelf());
    EXPECT_TRUE(tps->debugAimAssist->activeSelf());
}

TEST_F(CombatControllerTest, AShotLandsWhenItsTrailArrivesWithTheEffectOfWhatItMet) {
    build();
    wheel->Set_Equip(0);
    tps->AimAssist = false;
    frames(2);
    // A vehicle ahead with health, then one without: the shot still shows its effect.
    GameObject* car = GameObject::Create("Car");
    car->tag = "Vehicle";
    Vector3 at = ahead(10);
    car->transform()->set_position(at);
    car->AddComponent<BoxCollider>()->size = {2, 2, 2};
    auto* health = car->AddComponent<AIVehicle>();
    health->vehicleStatus = VehicleStatus::AI;
    frames(2);
    tps->Shoot();
    EXPECT_EQ(gun(0)->current_Clip, 29);
    EXPECT_EQ(stats->Weapons[0]->ammo, 59) << "the saved total follows the clip";
    frames(1);
    EXPECT_FALSE(tps->shoot);
    const float start = health->currentHealth;
    // The flight: half the trail's time at the default progress end.
    const int flight = int(tps->trailLerp_Time * 0.2f * 60) + 2;
    frames(flight);
    EXPECT_FLOAT_EQ(health->currentHealth, start - gun(0)->vehicleDamage);
    EXPECT_EQ(tps->vehicleHitEffect->emitCount, 1);
    Destroy(health);
    frames(1);
    tps->Shoot();
    frames(flight + 1);
    EXPECT_EQ(tps->vehicleHitEffect->emitCount, 2) << "a vehicle without health still shows the hit";
    // Shot at an object that is gone by the time the trail lands: the generic effect, nothing else.
    tps->Shoot();
    frames(1);
    Destroy(car);
    frames(flight + 1);
    EXPECT_EQ(tps->hitEffect->emitCount, 1);
}

TEST_F(CombatControllerTest, TheNearestEnemyWithinReachIsLockedOnFirstCollectedWinningTies) {
    build();
    const Vector3 self = player->transform()->position();
    GameObject* far = enemy(self + Vector3{0, 0, 4});
    GameObject* nearA = enemy(self + Vector3{2, 0, 0});
    enemy(self + Vector3{-2, 0, 0});
    enemy(self + Vector3{0, 0, 9});   // outside the radius
    frames(1);
    tps->CheckNearbyEnemy();
    EXPECT_TRUE(tpc->isSrafing);
    EXPECT_EQ(tps->nearestEnemy.get(), nearA->transform());
    Destroy(nearA);
    frames(1);
    tps->CheckNearbyEnemy();
    EXPECT_NE(tps->nearestEnemy.get(), far->transform());
    // The cap: only the first ten colliders are looked at.
    tps->maxEnemyColliders = 1;
    tps->CheckNearbyEnemy();
    EXPECT_EQ(tps->enemyColliders.size(), 1u);
}

TEST_F(CombatControllerTest, OnlyTriggersInReachFindNothingToLockOnTo) {
    build();
    const Vector3 self = player->transform()->position();
    enemy(self + Vector3{1, 0, 1}, true);
    frames(1);
    tpc->SetisStrafing(false);
    tps->CheckNearbyEnemy();
    EXPECT_FALSE(tpc->isSrafing) << "a trigger alone does not start the lock-on";
    EXPECT_EQ(tps->nearestEnemy.get(), nullptr);
}

TEST_F(CombatControllerTest, ADeadFrameTiltsTheCameraAndIgnoresInput) {
    build();
    wheel->Set_Equip(0);
    stats->isDead = true;
    tpc->CameraAngleOverride = 0;
    Input::PostKey("O", true);
    frames(1);
    EXPECT_NEAR(tpc->CameraAngleOverride, 1.33333f, 1e-4f);
    frames(1);
    EXPECT_NEAR(tpc->CameraAngleOverride, 2.64444f, 1e-4f);
    EXPECT_FALSE(tpc->isAiming);
}

TEST_F(CombatControllerTest, AnAttackLetsTheAnimationDriveTheBodyUntilItEnds) {
    build();
    Input::PostButton("Attack", true);
    frames(1);
    Input::PostButton("Attack", false);
    EXPECT_TRUE(frames_until([&] { return anim()->currentStateName(0) == "Punch_1"; }, 20));
    EXPECT_TRUE(anim()->GetBool("isFighting"));
    EXPECT_FALSE(tpc->RootMotionOff);
    EXPECT_TRUE(frames_until([&] { return anim()->currentStateName(0) == "Locomotion"; }, 120));
    frames(1);
    EXPECT_TRUE(tpc->RootMotionOff);
    EXPECT_FALSE(anim()->GetBool("isFighting"));
    // The slap: its own state, and the flag cleared on the way out.
    tps->Slap();
    EXPECT_TRUE(frames_until([&] { return anim()->currentStateName(0) == "Slap"; }, 20));
    EXPECT_TRUE(frames_until([&] { return anim()->currentStateName(0) == "Locomotion"; }, 120));
    EXPECT_FALSE(anim()->GetBool("canSlap"));
}

TEST_F(CombatControllerTest, AReloadLocksTheWheelButtonUntilItsStateEnds) {
    build();
    wheel->Set_Equip(0);
    gun(0)->current_Clip = 5;
    Input::PostKey("L", true);
    frames(1);
    Input::PostKey("L", false);
    EXPECT_EQ(gun(0)->current_Clip, 30);
    EXPECT_FALSE(tps->openWheel->interactable);
    EXPECT_TRUE(frames_until([&] { return anim()->currentStateName(1) == "Reload"; }, 20));
    EXPECT_FALSE(tps->openWheel->interactable);
    EXPECT_TRUE(frames_until([&] { return tps->openWheel->interactable; }, 200));
}

TEST_F(CombatControllerTest, AShotOnAnEnemyTakesTheGunsDamageWithTheImpulseAgainstTheSurface) {
    build();
    tps->AimAssist = false;
    frames(2);
    GameObject* npc = enemy_ahead(12);
    auto* health = npc->AddComponent<AI_Health>();
    frames(2);
    const int flight = int(tps->trailLerp_Time * 0.2f * 60) + 2;
    for (int id : {0, 1}) {
        wheel->Set_Equip(id);
        gun(id)->current_Clip = 5;
        frames(1);
        const float before = health->currentHealth;
        tps->Shoot();
        frames(flight);
        EXPECT_FLOAT_EQ(health->currentHealth, before - gun(id)->damage) << id;
        EXPECT_TRUE(health->injured);
        // The impulse is the surface normal turned inward, scaled by the gun's force: away from the shooter.
        EXPECT_NEAR(health->hitPoint.magnitude(), gun(id)->bulletForce, 1e-2f) << id;
        EXPECT_GT(Vector3::Dot(health->hitPoint, Camera::main()->transform()->forward()), 0.f) << id;
    }
    EXPECT_EQ(tps->bloodEffect->emitCount, 2);
    // The weapon changed during a flight: the new gun's damage counts when the trail lands.
    wheel->Set_Equip(0);
    const float before = health->currentHealth;
    tps->Shoot();
    wheel->Set_Equip(1);
    frames(flight);
    EXPECT_FLOAT_EQ(health->currentHealth, before - gun(1)->damage);
}

TEST_F(CombatControllerTest, AFistHitsOneEnemyPerStrikeWithItsDamage) {
    build();
    const Vector3 self = player->transform()->position();
    GameObject* a = enemy(self + player->transform()->forward() * 0.7f);
    auto* ha = a->AddComponent<AI_Health>();
    frames(2);
    P_HitBox* fist = tps->fistHitBox.get();
    ASSERT_NE(fist, nullptr);
    EXPECT_EQ(fist->damage, 20);
    EXPECT_EQ(tps->slapHitBox->damage, 51);
    // The strike: the fist's hitbox armed where the enemy stands.
    fist->transform()->set_position(a->transform()->position() + Vector3{0, 1, 0});
    tps->HitBox_On();
    EXPECT_TRUE(fist->hitOnce);
    frames(3);
    EXPECT_FLOAT_EQ(ha->currentHealth, ha->MaxHealth - 20);
    EXPECT_FALSE(fist->hitOnce) << "spent on the first enemy";
    frames(3);
    EXPECT_FLOAT_EQ(ha->currentHealth, ha->MaxHealth - 20) << "one hit per activation";
    tps->HitBox_Off();
    EXPECT_FALSE(fist->gameObject()->activeSelf());
}

} // namespace
