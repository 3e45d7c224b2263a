#include "game/combat/Weapon_Wheel.h"

#include "game/frame/Player_Stats.h"

using namespace engine;

void Weapon_Wheel::Start() {
    if (Image* s = segment(Weapon_ID_Temp)) s->color = selectedColor;
}

void Weapon_Wheel::Set_Equip(int id) {
    if (Player_Stats::Instance) Player_Stats::Instance->weapon_Id = id;
    if (Image* old = segment(Weapon_ID_Temp)) old->color = UnselectedColor;
    if (Weapon_ID_Temp >= 0 && size_t(Weapon_ID_Temp) < Weapon_Copy.size()) show(Weapon_Copy[size_t(Weapon_ID_Temp)], false);
    if (id >= 0 && size_t(id) < Weapon_Copy.size()) show(Weapon_Copy[size_t(id)], true);
    show(copyAmmo_Text, id <= 10);
    if (Image* s = segment(id)) s->color = selectedColor;
    Weapon_ID_Temp = id;
    show(buyAmmo, id < 6);
    show(buyGun, id > 10);
    show(selectGrenadeType, id == 5);
    show(selectMeleWeapon_Type, id == 12);
}

void Weapon_Wheel::UnlockWeapon(int id, int ammo) {
    if (id < 0) return;
    if (unlockedAmmo.size() <= size_t(id)) {
        unlockedAmmo.resize(size_t(id) + 1, 0);
        unlocked.resize(size_t(id) + 1, false);
    }
    unlockedAmmo[size_t(id)] = ammo;
    unlocked[size_t(id)] = true;
    Image* s = segment(id);
    if (!s) return;
    if (auto* b = s->GetComponent<Button>()) b->interactable = true;
    Transform* t = s->transform();
    if (t->childCount() > 1) t->GetChild(1)->gameObject()->SetActive(true);
}

bool Weapon_Wheel::IsUnlocked(int id) const {
    return id >= 0 && size_t(id) < unlocked.size() && unlocked[size_t(id)];
}
