#pragma once
// The weapon wheel: segments that unlock with owned weapons and select the equipped one, with the HUD copies
// of its icon and ammunition, the throwable and melee pickers, and the game-time scale while it is open.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class Shooter_Controller_3rd_Person;
class Gun;

class Weapon_Wheel : public engine::Component {
public:
    static constexpr int kLastWeaponId = 12;

    std::vector<engine::Ref<engine::Image>> Weapon;          // wheel segments, index = weapon id
    std::vector<engine::Ref<engine::GameObject>> Weapon_Copy;  // HUD copies of the segments
    engine::Ref<engine::GameObject> copyAmmo_Text;
    engine::Ref<Shooter_Controller_3rd_Person> TPS;
    engine::Ref<engine::GameObject> buyAmmo;
    engine::Ref<engine::GameObject> buyGun;
    engine::Color selectedColor = engine::Color{1, 0.75f, 0.1f, 1};
    engine::Color UnselectedColor = engine::Color{1, 1, 1, 0.12f};
    engine::Ref<engine::GameObject> selectGrenadeType;
    engine::Ref<engine::GameObject> selectMeleWeapon_Type;
    int Weapon_ID_Temp = 11;

    // The tint of a picker choice that is not taken: white at alpha 30/255.
    static constexpr engine::Color kPickerIdle{1, 1, 1, 0.11764706f};
    static constexpr int kThrowableKinds = 2;   // grenade, remote bomb
    static constexpr int kMeleeKinds = 3;

    void Start() override;
    // Selects a weapon id; ids that name no weapon (or a gun the scene does not hold) are refused.
    void Set_Equip(int id);
    // Makes a segment usable and loads the saved total into its gun, when the scene holds one.
    void UnlockWeapon(int id, int ammo);
    // A segment is usable once its button is.
    bool IsUnlocked(int id) const;
    // Picker buttons; a value the picker has no choice for is refused.
    void Set_GrenadeType(int value);
    void Set_MeleWeaponType(int value);
    void Set_TimeScale(float t);

    void reflect(engine::Reflect& r) override {
        r.field("Weapon_ID_Temp", Weapon_ID_Temp);
        r.method("Set_Equip", &Weapon_Wheel::Set_Equip);
        r.method("UnlockWeapon", &Weapon_Wheel::UnlockWeapon);
        r.method("IsUnlocked", &Weapon_Wheel::IsUnlocked);
        r.method("Set_GrenadeType", &Weapon_Wheel::Set_GrenadeType);
        r.method("Set_MeleWeaponType", &Weapon_Wheel::Set_MeleWeaponType);
        r.method("Set_TimeScale", &Weapon_Wheel::Set_TimeScale);
    }

private:
    static void show(const engine::Ref<engine::GameObject>& o, bool on) {
        if (o) o->SetActive(on);
    }
    engine::Image* segment(int id) const {
        return id >= 0 && size_t(id) < Weapon.size() ? Weapon[size_t(id)].get() : nullptr;
    }
    Gun* gun(int id) const;
    // Retints a picker from its old choice to the new one; false (nothing changed) when it has no such choice.
    bool pick(const engine::Ref<engine::GameObject>& picker, int kinds, int old, int value, const char* what);
};
