#pragma once
// One weapon in the player's hand: its clip and reserve, damage, shot sounds, ammunition text and templates.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/ui/Text.h"

class Gun : public engine::Component {
public:
    // How long a dropped magazine copy lies before it goes.
    static constexpr float kMagazineLife = 5;

    float damage = 10;
    float vehicleDamage = 10;
    std::vector<engine::ClipPtr> gunShot;
    int length = 4;                    // shot sounds are drawn from the first `length` clips
    float bulletForce = 100;
    int max_ClipSize = 0;
    int current_Clip = 0;
    int current_Ammo = 0;
    float volume = 1;
    engine::Template magazine;
    engine::Ref<engine::Transform> magazine_Pos;
    engine::Ref<engine::Transform> Weapon_L_Grip;
    float intensity = 0.5f;
    engine::Ref<engine::Transform> trail_Origin;
    engine::Template projectile;
    engine::Template projectile2;
    engine::Ref<engine::GameObject> missile;
    bool isProjectile = false;
    engine::Ref<engine::Text> ammoText;
    engine::Ref<engine::Text> ammoText_copy;

    // One shot off the clip: the text, a shot sound and the saved total.
    void Reduce_Ammo();
    // The clip count, and " / " with the reserve unless the ammunition is the projectile itself. The HUD copy
    // is shared by every gun, so only the gun in the hand writes it.
    void DisplayAmmoText();
    // Loads a total into the clip first and the rest into reserve.
    void FillAmmo(int amount);
    // Tops the clip up from reserve.
    void Reload_Ammo();
    void Add_Ammo(int Amount);
    bool Can_Reload() const { return max_ClipSize - current_Clip > 0 && current_Ammo > 0; }
    // Drops a magazine copy where the magazine sits; it goes after a while.
    void UnLoad_Magazine();
    void Enable(bool on);

    std::string AmmoString() const;
    void reflect(engine::Reflect& r) override;

private:
    // n rounds from `from` toward a full clip.
    int ClipGap(int from) const { return from + current_Clip - max_ClipSize < 0 ? from : max_ClipSize - current_Clip; }
};
