/*
 * Keeps a gun's ammunition as two counts, clip and reserve, and moves rounds between them. The
 * methods that change the counts end by refreshing the texts, and a shot also plays a sound and
 * reports the total to Player_Stats. How many rounds fit is worked out by ClipGap for both filling
 * and reloading.
 */
#include "game/combat/Gun.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/frame/Player_Stats.h"
#include "game/frame/SoundManager.h"

using namespace engine;

// Takes the round without checking the clip; the shooter controller's callers test for a round
// first.
void Gun::Reduce_Ammo() {
    current_Clip -= 1;
    DisplayAmmoText();
    // Bounded by both `length` and the list itself: length 4 with 2 clips draws from 2, and an
    // empty list plays nothing.
    const int n = std::min(length, int(gunShot.size()));
    if (n > 0 && SoundManager::Instance) SoundManager::Instance->PlaySFX_player(gunShot[size_t(Random::Range(0, n))], volume);
    if (Player_Stats::Instance) Player_Stats::Instance->UpdateAmmo(current_Clip + current_Ammo);
}

std::string Gun::AmmoString() const {
    std::string s = std::to_string(current_Clip);
    if (!isProjectile) s += " / " + std::to_string(current_Ammo);
    return s;
}

void Gun::DisplayAmmoText() {
    const std::string s = AmmoString();
    if (ammoText) ammoText->text = s;
    if (ammoText_copy && gameObject()->activeSelf()) ammoText_copy->text = s;
}

void Gun::FillAmmo(int amount) {
    // Clip 0 of 30 and amount 100 gives 30 in the clip and 70 in reserve; amount 20 gives 20 and
    // 0. The old reserve is replaced, not added to.
    const int n = ClipGap(amount);
    current_Clip += n;
    current_Ammo = amount - n;
    DisplayAmmoText();
}

void Gun::Reload_Ammo() {
    // Clip 12 of 30 with 50 in reserve moves 18 and leaves 32; with 10 in reserve it moves all 10
    // and the clip ends at 22.
    const int n = ClipGap(current_Ammo);
    current_Clip += n;
    current_Ammo -= n;
    DisplayAmmoText();
}

void Gun::Add_Ammo(int Amount) {
    // A projectile weapon gains one round straight in the clip, whatever Amount says.
    if (isProjectile)
        current_Clip += 1;
    else
        current_Ammo += Amount;
    DisplayAmmoText();
}

void Gun::UnLoad_Magazine() {
    if (!magazine) return;
    // Without a set position the copy appears at the gun itself.
    Transform* at = magazine_Pos ? magazine_Pos.get() : transform();
    GameObject* copy = Instantiate(magazine, at->position(), at->rotation());
    Destroy(copy, kMagazineLife);
}

void Gun::Enable(bool on) { gameObject()->SetActive(on); }

void Gun::reflect(Reflect& r) {
    r.field("damage", damage);
    r.field("vehicleDamage", vehicleDamage);
    r.field("length", length);
    r.field("bulletForce", bulletForce);
    r.field("max_ClipSize", max_ClipSize);
    r.field("current_Clip", current_Clip);
    r.field("current_Ammo", current_Ammo);
    r.field("volume", volume);
    r.field("intensity", intensity);
    r.field("isProjectile", isProjectile);
    r.method("DisplayAmmoText", &Gun::DisplayAmmoText);
    r.method("FillAmmo", &Gun::FillAmmo);
    r.method("Reload_Ammo", &Gun::Reload_Ammo);
    r.method("Add_Ammo", &Gun::Add_Ammo);
    r.method("Can_Reload", &Gun::Can_Reload);
    r.method("UnLoad_Magazine", &Gun::UnLoad_Magazine);
    r.method("Reduce_Ammo", &Gun::Reduce_Ammo);
}
