// Guns and the weapon wheel: clip and reserve through reloads and fills, the ammunition text and its single HUD
// copy, unlocking with a saved total (never a negative reserve), and which ids the wheel accepts.
#include <gtest/gtest.h>

#include <string>

#include "CombatScene.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Adds nothing to CombatScene. Tests that need the wheel, the stats and the guns call build()
// themselves; the first two make their own guns instead.
struct GunTest : CombatScene {};

TEST_F(GunTest, ReloadsAndFillsSpreadAmmunitionOverClipAndReserve) {
    World::get().begin_build();
    auto* g = GameObject::Create("Gun")->AddComponent<Gun>();
    World::get().end_build();
    enum class Op { Fill, Reload };
    // For a fill, amount is the total to spread over clip and reserve. A reload has no use for it,
    // so those rows hold 0.
    struct Case { int clip, reserve; Op op; int amount; int wantClip, wantReserve; };
    // A fill tops up the clip first: 100 into a clip of 30 leaves 70 in reserve. A reload moves
    // the smaller of the gap and the reserve: with 10 in the clip and 50 in reserve the gap is 20,
    // giving 30 and 30. Ammunition is moved, not created, so the sum stays 60.
    const Case cases[] = {
        {0, 0, Op::Fill, 20, 20, 0},     // a total below the capacity all goes into the clip
        {0, 0, Op::Fill, 100, 30, 70},
        {0, 0, Op::Fill, 30, 30, 0},
        {10, 5, Op::Reload, 0, 15, 0},   // a reserve smaller than the gap empties into the clip
        {10, 50, Op::Reload, 0, 30, 30},
        {30, 50, Op::Reload, 0, 30, 50},
        {0, 0, Op::Reload, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // One gun serves all cases, so its capacity and both counts are set again before each.
        g->max_ClipSize = 30;
        g->current_Clip = c.clip;
        g->current_Ammo = c.reserve;
        if (c.op == Op::Fill)
            g->FillAmmo(c.amount);
        else
            g->Reload_Ammo();
        EXPECT_EQ(g->current_Clip, c.wantClip) << c.clip << " " << c.reserve << " " << c.amount;
        EXPECT_EQ(g->current_Ammo, c.wantReserve) << c.clip << " " << c.reserve << " " << c.amount;
    }
    // One round short with one in reserve is the smallest situation that allows a reload; without
    // a reserve the gap alone is not enough.
    g->current_Clip = 29;
    g->current_Ammo = 1;
    EXPECT_TRUE(g->Can_Reload());
    g->current_Ammo = 0;
    EXPECT_FALSE(g->Can_Reload());
}

TEST_F(GunTest, TheTextShowsClipAndReserveAndOnlyTheGunInHandWritesTheHudCopy) {
    World::get().begin_build();
    Text* copy = GameObject::Create("Copy")->AddComponent<Text>();
    auto make = [copy](const char* name, int clip, int reserve, bool projectile, bool inHand) {
        GameObject* o = GameObject::Create(name);
        auto* g = o->AddComponent<Gun>();
        g->max_ClipSize = 30;
        g->current_Clip = clip;
        g->current_Ammo = reserve;
        g->isProjectile = projectile;
        g->ammoText = GameObject::Create("Text", o->transform())->AddComponent<Text>();
        // Both guns write to the same HUD text, which is what makes the check on the gun in hand
        // meaningful.
        g->ammoText_copy = copy;
        // Being active is what marks a gun as the one in hand.
        o->SetActive(inHand);
        return g;
    };
    Gun* held = make("Pistol", 12, 48, false, true);
    Gun* grenades = make("Grenades", 3, 0, true, false);
    World::get().end_build();
    // The held gun goes first on purpose. If the inactive grenades wrote to the HUD as well, their
    // "3" would replace "12 / 48".
    held->DisplayAmmoText();
    grenades->DisplayAmmoText();
    EXPECT_EQ(held->ammoText->text, "12 / 48");
    EXPECT_EQ(grenades->ammoText->text, "3");
    EXPECT_EQ(copy->text, "12 / 48") << "a gun not in the hand leaves the HUD copy to the one that is";
    grenades->Add_Ammo(7);
    EXPECT_EQ(grenades->current_Clip, 4) << "a projectile weapon gains one whatever the amount";
    // The seven rounds go to the reserve, 48 + 7 = 55, and the clip stays at 12. The HUD text
    // changes without another call to DisplayAmmoText.
    held->Add_Ammo(7);
    EXPECT_EQ(copy->text, "12 / 55");
}

TEST_F(GunTest, UnlockingLoadsTheSavedTotalIntoTheGun) {
    build();
    struct Case { int id; int clipBefore; int total; int wantClip, wantReserve; };
    // The total covers clip and reserve together. With 10 in the clip and a total of 100, the
    // reserve is 100 - 10 = 90. With a total of 4 the clip drops to 4 and the reserve is 0, and a
    // negative total counts as 0.
    const Case cases[] = {
        {1, 0, 100, 60, 40},    // capacity 60, empty clip: filled first
        {3, 0, 10, 10, 0},
        {3, 10, 100, 10, 90},   // ammunition in the clip stays there, the rest is reserve
        {3, 10, 4, 4, 0},       // a saved total below the clip shrinks the clip instead of a negative reserve
        {3, 10, 0, 0, 0},
        {5, 2, 4, 4, 0},        // throwables hold everything in the clip
        {5, 2, -3, 0, 0},
    };
    for (const Case& c : cases) {
        Gun* g = gun(c.id);
        ASSERT_NE(g, nullptr) << c.id;
        g->current_Clip = c.clipBefore;
        // The reserve starts at 0 in each case, so what is found afterwards comes from the saved
        // total and not from the case before.
        g->current_Ammo = 0;
        wheel->UnlockWeapon(c.id, c.total);
        EXPECT_EQ(g->current_Clip, c.wantClip) << c.id << " " << c.total;
        EXPECT_EQ(g->current_Ammo, c.wantReserve) << c.id << " " << c.total;
        EXPECT_EQ(g->ammoText->text, g->AmmoString()) << "the text is refreshed on every branch";
        EXPECT_TRUE(wheel->Weapon[size_t(c.id)]->GetComponent<Button>()->interactable);
        EXPECT_TRUE(wheel->Weapon[size_t(c.id)]->transform()->GetChild(1)->gameObject()->activeSelf());
    }
    // Depends on the last row above, which leaves gun 5 with an empty clip.
    EXPECT_FALSE(gun(5)->missile->activeSelf()) << "no throwable left to show";
}

TEST_F(GunTest, IdsWithoutAGunOnlyUnlockTheirSegmentAndUnknownIdsAreRefused) {
    build();
    wheel->UnlockWeapon(11, 0);
    // No gun belongs to this id, so the 40 passed in has no clip to go to; the segment is unlocked
    // all the same.
    wheel->UnlockWeapon(12, 40);
    EXPECT_TRUE(wheel->IsUnlocked(11));
    EXPECT_TRUE(wheel->IsUnlocked(12));
    // Valid ids run from 0 to 12, so -1 and 13 are the nearest values outside on either side.
    for (int id : {-1, 13, 999}) {
        wheel->UnlockWeapon(id, 10);
        EXPECT_FALSE(wheel->IsUnlocked(id)) << id;
    }
    // The pistol equipped, a refused id leaves everything as it was.
    wheel->Set_Equip(0);
    for (int id : {-1, 13, 999}) {
        wheel->Set_Equip(id);
        // The selected id is held in three places, and a refused one must not reach any of them,
        // or they would disagree about the weapon in hand.
        EXPECT_EQ(stats->weapon_Id, 0) << id;
        EXPECT_EQ(tps->ID_Weapon, 0) << id;
        EXPECT_EQ(wheel->Weapon_ID_Temp, 0) << id;
    }
}

TEST_F(GunTest, TheWheelShowsWhatTheSelectedWeaponNeeds) {
    build();
    struct Case { int id; bool ammoText, buyAmmo, buyGun, grenadePicker, meleePicker; };
    const Case cases[] = {
        {11, false, false, true, false, false}, {12, false, false, true, false, true},
        {5, true, true, false, true, false},    {7, true, false, false, false, false},
        {0, true, true, false, false, false},
    };
    // Plain objects take the place of the wheel's panels, since the test looks just at whether
    // they are switched on or off.
    GameObject* buyAmmo = GameObject::Create("buyAmmo");
    GameObject* buyGun = GameObject::Create("buyGun");
    GameObject* grenade = GameObject::Create("grenadePicker");
    GameObject* melee = GameObject::Create("meleePicker");
    wheel->buyAmmo = buyAmmo;
    wheel->buyGun = buyGun;
    wheel->selectGrenadeType = grenade;
    wheel->selectMeleWeapon_Type = melee;
    // The cases run on the same wheel without a reset, so a selection must also hide what the
    // previous one showed. Going from 5 to 7, for example, has to switch off the ammunition offer
    // and the grenade picker.
    for (const Case& c : cases) {
        wheel->Set_Equip(c.id);
        EXPECT_EQ(stats->weapon_Id, c.id);
        EXPECT_EQ(wheel->copyAmmo_Text->activeSelf(), c.ammoText) << c.id;
        EXPECT_EQ(buyAmmo->activeSelf(), c.buyAmmo) << c.id;
        EXPECT_EQ(buyGun->activeSelf(), c.buyGun) << c.id;
        EXPECT_EQ(grenade->activeSelf(), c.grenadePicker) << c.id;
        EXPECT_EQ(melee->activeSelf(), c.meleePicker) << c.id;
        EXPECT_EQ(wheel->Weapon[size_t(c.id)]->color, wheel->selectedColor) << c.id;
        // Goes through all thirteen segments, so a copy left on from an earlier selection is
        // caught.
        for (int other = 0; other <= 12; ++other)
            EXPECT_EQ(wheel->Weapon_Copy[size_t(other)]->activeSelf(), other == c.id) << c.id << " " << other;
    }
    // The loop ended with id 0 selected, so this call must colour 7 and give 0 its unselected
    // colour back.
    wheel->Set_Equip(7);
    EXPECT_EQ(wheel->Weapon[7]->color, wheel->selectedColor) << "selecting the same id twice keeps it selected";
    EXPECT_EQ(wheel->Weapon[0]->color, wheel->UnselectedColor);
}

} // namespace
