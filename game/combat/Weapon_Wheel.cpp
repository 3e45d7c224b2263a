/*
 * Turns a choice on the wheel into an equipped weapon and keeps the wheel's tints, HUD copies and
 * side panels in step with it. Weapon_ID_Temp remembers the last selection, so each new one can
 * undo the old highlight first. Unlocking is separate: it enables a segment's button and loads its
 * gun, while selection does not check that button. The two pickers share one check-and-tint step,
 * and the chosen kind is stored on the shooter controller.
 */
#include "game/combat/Weapon_Wheel.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/combat/Gun.h"
#include "game/combat/Shooter_Controller_3rd_Person.h"
#include "game/frame/Player_Stats.h"

using namespace engine;

void Weapon_Wheel::Start() {
    // Only the highlight is set here; nothing is equipped.
    if (Image* s = segment(Weapon_ID_Temp)) s->color = selectedColor;
}

Gun* Weapon_Wheel::gun(int id) const { return TPS ? TPS->GunAt(id) : nullptr; }

void Weapon_Wheel::Set_Equip(int id) {
    // Ids 0 to 10 need a gun in the scene, while 11 and 12 pass without one. With no TPS the gun
    // check is skipped.
    const bool gunId = id >= 0 && id <= 10;
    if (id < 0 || id > kLastWeaponId || (gunId && TPS && !gun(id))) {
        Log::warning("Weapon_Wheel: no weapon with id " + std::to_string(id));
        return;
    }
    if (Player_Stats::Instance) Player_Stats::Instance->weapon_Id = id;
    if (TPS) TPS->Equip(id);
    // The old segment and copy are cleared before the new ones are set, so picking the same id
    // again still ends highlighted.
    if (Image* old = segment(Weapon_ID_Temp)) old->color = UnselectedColor;
    if (Weapon_ID_Temp >= 0 && size_t(Weapon_ID_Temp) < Weapon_Copy.size()) show(Weapon_Copy[size_t(Weapon_ID_Temp)], false);
    if (size_t(id) < Weapon_Copy.size()) show(Weapon_Copy[size_t(id)], true);
    if (id > 10) {
        show(copyAmmo_Text, false);
    } else {
        show(copyAmmo_Text, true);
        if (Gun* g = gun(id)) g->DisplayAmmoText();
    }
    if (Image* s = segment(id)) s->color = selectedColor;
    Weapon_ID_Temp = id;
    // The panels overlap by id: 5 shows both buyAmmo and the grenade picker, 6 to 10 show neither
    // buy panel, and 12 shows buyGun and the melee picker.
    show(buyAmmo, id < 6);
    show(buyGun, id > 10);
    show(selectGrenadeType, id == 5);
    show(selectMeleWeapon_Type, id == 12);
}

void Weapon_Wheel::UnlockWeapon(int id, int ammo) {
    if (id < 0 || id > kLastWeaponId) {
        Log::warning("Weapon_Wheel: no weapon with id " + std::to_string(id) + " to unlock");
        return;
    }
    Image* s = segment(id);
    if (s)
        if (auto* b = s->GetComponent<Button>()) b->interactable = true;
    // Fists, the melee weapon and guns the scene does not hold have no ammunition to load.
    if (Gun* g = gun(id)) {
        // A projectile gun takes the whole total in its clip, and current_Ammo is left alone.
        if (g->isProjectile) {
            g->current_Clip = ammo > 0 ? ammo : 0;
            if (g->missile) g->missile->SetActive(ammo > 0);
        } else if (ammo <= 0) {
            g->current_Ammo = 0;
            g->current_Clip = 0;
        } else {
            // A saved total smaller than what the clip holds shrinks the clip: the reserve never goes below 0.
            g->current_Clip = std::min(g->current_Clip, ammo);
            // With 30 in the clip, a total of 100 leaves 70 in reserve, and a total of 12 leaves
            // 12 and 0. An empty clip hands the whole total to FillAmmo.
            if (g->current_Clip <= 0)
                g->FillAmmo(ammo);
            else
                g->current_Ammo = ammo - g->current_Clip;
        }
        g->DisplayAmmoText();
    }
    if (!s) return;
    Transform* t = s->transform();
    if (t->childCount() > 1) t->GetChild(1)->gameObject()->SetActive(true);
}

bool Weapon_Wheel::IsUnlocked(int id) const {
    const Image* s = segment(id);
    const Button* b = s ? s->GetComponent<Button>() : nullptr;
    return b && b->interactable;
}

bool Weapon_Wheel::pick(const Ref<GameObject>& picker, int kinds, int old, int value, const char* what) {
    Transform* t = picker ? picker->transform() : nullptr;
    // Without a picker only the range of kinds is checked; with one, the value must also have a
    // child to tint.
    if (value < 0 || value >= kinds || (t && value >= t->childCount())) {
        Log::warning(std::string("Weapon_Wheel: no ") + what + " " + std::to_string(value));
        return false;
    }
    if (!t) return true;
    auto tint = [t](int i, Color c) {
        if (i < 0 || i >= t->childCount()) return;
        if (auto* img = t->GetChild(i)->gameObject()->GetComponent<Image>()) img->color = c;
    };
    // Old before new, so choosing the current kind again leaves it selected.
    tint(old, kPickerIdle);
    tint(value, selectedColor);
    return true;
}

void Weapon_Wheel::Set_GrenadeType(int value) {
    if (!pick(selectGrenadeType, kThrowableKinds, TPS ? TPS->grenadeType : 0, value, "throwable")) return;
    if (Gun* g = gun(5); g && g->missile) {
        Transform* m = g->missile->transform();
        for (int i = 0; i < m->childCount() && i < kThrowableKinds; ++i) m->GetChild(i)->gameObject()->SetActive(i == value);
    }
    // Stored last, because pick needs the previous type to clear its tint.
    if (TPS) TPS->grenadeType = value;
}

void Weapon_Wheel::Set_MeleWeaponType(int value) {
    if (!pick(selectMeleWeapon_Type, kMeleeKinds, TPS ? TPS->meleWeaponType : 0, value, "melee weapon")) return;
    if (!TPS) return;
    if (TPS->meleWeapon) {
        Transform* m = TPS->meleWeapon->transform();
        for (int i = 0; i < m->childCount() && i < kMeleeKinds; ++i) m->GetChild(i)->gameObject()->SetActive(i == value);
    }
    TPS->meleWeaponType = value;
}

void Weapon_Wheel::Set_TimeScale(float t) { Time::setTimeScale(t); }
