/*
 * Keeps the player's state for the game scene in public fields of one component, which other code
 * reaches through the static Instance; Settings, for example, pushes aim assist and sensitivity to
 * it that way. Weapon records are held by shared pointer, so a change made through one holder
 * shows to the others. The pause, focus and quit callbacks all lead to SaveWeapons, which
 * therefore has to bear being called many times in one run.
 */
#pragma once
// The player's wallet and inventory in the game scene: money, owned weapons, consumables and the vehicle to deliver;
// loaded from the save file and written back as they change.
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/InterstitialKit.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/frame/MISC_Info.h"
#include "game/frame/Weapon_Info.h"

// A forward declaration is enough while this header only names the type inside a Ref; code that
// calls into the wheel needs its full definition.
class Weapon_Wheel;

class Player_Stats : public engine::Component {
public:
    // Can be empty, for instance when no game scene is loaded, so callers test it first, as
    // Settings does.
    static inline engine::Ref<Player_Stats> Instance;

    int money = 0;
    bool isDead = false;
    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::Canvas> main_UI;
    engine::Ref<engine::GameObject> close_Shop;
    std::vector<std::shared_ptr<Weapon_Info>> Weapons;   // shared with the shop once it hands one over
    engine::Ref<Weapon_Wheel> weapon_Wheel;
    int weapon_Id = 999;
    std::vector<engine::Template> Vehicles_;
    engine::Ref<engine::Transform> inst_Pos;             // the delivery marker; its renderer is the visible part
    engine::Ref<engine::GameObject> Deliver_Here_Button;
    int vehicle_Id = 999;
    std::vector<engine::Ref<engine::Text>> MISC_Text;
    std::vector<MISC_Info> MISC;
    engine::Ref<engine::ParticleSystem> usedMisc;
    engine::Ref<engine::ParticleSystem> rewardCollected;
    bool open_Specific_Item = false;
    int _item = 0;
    int _current = 0;
    float Ad_timer = 0;
    float Interstitial_Ad_Interval = 420;
    bool adLoaded = false;
    // A plain pointer that starts null, unlike the Ref members around it, so it needs a null test
    // before use.
    engine::InterstitialKit* clipcastInitializer = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // The flag is ignored here and in the focus callback, so weapons are saved on pausing and on
    // resuming, on losing focus and on regaining it.
    void OnApplicationPause(bool) override { SaveWeapons(); }
    void OnApplicationFocus(bool) override { SaveWeapons(); }
    void OnApplicationQuit() override { SaveWeapons(); }

    void Reward_Money(int amount);
    void DeductMoney(int amount);
    bool EnoughMoney(int amount);
    void UpdateMoney(int value);
    void Reward_MISC(int id, int count);
    void Use_MISC(int id);
    void Update_Misc_Count(int id, int count, int value);
    void UpdateWeapon(std::shared_ptr<Weapon_Info> weapon, int id, int value);
    void UpdateAmmo(int ammo);
    void Equip_Weapon(int id);
    void OpenShop();
    void CloseShop();
    void Open_ShopSpecificItem(int itemType, int idCurrent);
    void Buy_Ammo();
    void DeliverVehicle(int id, int value);
    void DeliverVehicle_Here();
    void Show_Ads();
    void Load_AdditveScene(int index);
    void UnLoad_AdditveScene(int index);
    void SetAimAssist(bool value);
    void SetMainSensitivity(float value);
    void Load_Player_Data();

    void reflect(engine::Reflect& r) override;

private:
    void SaveWeapons();
    void ShowMoney();
    void ShowMisc(int id);
    void TurnMarkerWithPlayer();
    bool duplicate_ = false;
};
