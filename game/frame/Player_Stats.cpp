/*
 * Keeps the player's money, weapons and consumables in memory, mirrors them on the HUD and moves
 * them to and from the save file. Awake claims the shared Instance and lays the saved values over
 * those of the scene. Rewards, deductions and used items are saved at once, whereas weapons are
 * written when the shop opens and when the component is destroyed. The methods that take a ready
 * balance, such as UpdateMoney and DeliverVehicle, show it without saving it. Opening and closing
 * the shop also stops and restarts time and sound.
 */
#include "game/frame/Player_Stats.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/storage/SaveFile.h"
#include "engine/math/Mathf.h"
#include "game/combat/Shooter_Controller_3rd_Person.h"
#include "game/combat/Weapon_Wheel.h"
#include "game/frame/PopUp_Text.h"
#include "game/frame/SavedMoney.h"
#include "game/frame/SceneLoader.h"
#include "game/frame/SoundManager.h"
#include "game/player/ThirdPersonController.h"

using namespace engine;

namespace {

constexpr const char* kNoAdKit = "Clipcast initializer instance not found";

// The marker's renderer, reached by its class name.
void set_enabled_by_type(GameObject* o, const std::string& type, bool on) {
    // Each component whose type name matches is switched; if none matches, nothing changes.
    if (!o) return;
    for (auto& c : o->components())
        if (c->type_name() == type) c->enabled = on;
}

} // namespace

void Player_Stats::Awake() {
    // The instance that is already there wins. The flag must be set because OnDestroy still runs
    // for the duplicate, and the early return keeps it from replacing Instance or loading data.
    if (Instance && Instance.get() != this) {
        duplicate_ = true;
        Destroy(this);
        return;
    }
    Instance = this;
    Load_Player_Data();
}

void Player_Stats::Start() { clipcastInitializer = InterstitialKit::instance(); }

void Player_Stats::Update() {
    if (Deliver_Here_Button) TurnMarkerWithPlayer();
    Ad_timer += Time::unscaledDeltaTime;
    // The ad is requested after a third of the interval, leaving the rest for loading: an interval
    // of 90 requests it at 30 seconds. Unscaled time makes the count go on while the game is
    // paused. The flag is set even without a kit, so the warning is not logged again every frame.
    if (!adLoaded && Ad_timer >= Interstitial_Ad_Interval / 3) {
        adLoaded = true;
        if (!clipcastInitializer) Log::warning(kNoAdKit);
        else clipcastInitializer->LoadInterstitial();
    }
}

void Player_Stats::OnDestroy() {
    // A duplicate holds scene values only; writing them would overwrite what the player owns.
    if (duplicate_) return;
    SaveWeapons();
}

void Player_Stats::SaveWeapons() {
    std::vector<Weapon_Info> copy;
    copy.reserve(Weapons.size());
    // An empty slot is written as a default record, because the position in the list is the
    // weapon's id and skipping one would shift all later ids.
    for (auto& w : Weapons) copy.push_back(w ? *w : Weapon_Info{});
    SaveFile::Save("weapons", copy);
}

void Player_Stats::ShowMoney() {
    if (moneyText) moneyText->text = std::to_string(money);
}

void Player_Stats::ShowMisc(int id) {
    // The sign is tested before the cast, which would turn a negative id into a huge index. The
    // text list and the item list may differ in length, so both are checked.
    if (id >= 0 && size_t(id) < MISC_Text.size() && MISC_Text[size_t(id)] && size_t(id) < MISC.size())
        MISC_Text[size_t(id)]->text = std::to_string(MISC[size_t(id)].itemCount);
}

void Player_Stats::TurnMarkerWithPlayer() {
    if (!inst_Pos || !inst_Pos->parent()) return;
    Transform* player = transform();
    // Only the heading is taken, from the player's first child, or 0 when there is none; the tilt
    // of the child is not passed on to the marker's parent.
    float yaw = player->childCount() > 0 ? player->GetChild(0)->localEulerAngles().y : 0;
    inst_Pos->parent()->set_localRotation(Quaternion::Euler(0, yaw, 0));
}

void Player_Stats::Reward_Money(int amount) {
    int before = money;
    // The sum stops at the int limit instead of overflowing; the old balance is kept so that the
    // save call gets both values.
    money = Mathf::AddSaturated(money, amount);
    ShowMoney();
    if (rewardCollected) rewardCollected->Play();
    saved_money::Save(before, money, "reward");
}

void Player_Stats::DeductMoney(int amount) {
    int before = money;
    // Whether the money suffices is not tested here; that is the job of EnoughMoney, which also
    // shows the warning.
    money = Mathf::SubtractSaturated(money, amount);
    ShowMoney();
    saved_money::Save(before, money, "deduction");
}

bool Player_Stats::EnoughMoney(int amount) {
    if (money >= amount) return true;
    if (PopUp_Text::Instance) PopUp_Text::Instance->WarningMessagePopUP("Insufficient Money");
    return false;
}

void Player_Stats::UpdateMoney(int value) {
    // Takes over a given balance without writing it to the save file, unlike Reward_Money and
    // DeductMoney.
    money = value;
    ShowMoney();
}

void Player_Stats::Reward_MISC(int id, int count) {
    if (id < 0 || size_t(id) >= MISC.size()) return;
    MISC[size_t(id)].itemCount = Mathf::AddSaturated(MISC[size_t(id)].itemCount, count);
    ShowMisc(id);
    if (rewardCollected) rewardCollected->Play();
    SaveFile::Save("misc", MISC);
}

void Player_Stats::Use_MISC(int id) {
    if (id < 0 || size_t(id) >= MISC.size()) return;
    MISC[size_t(id)].itemCount = Mathf::SubtractSaturated(MISC[size_t(id)].itemCount, 1);
    ShowMisc(id);
    if (usedMisc) usedMisc->Play();
    if (SoundManager::Instance) SoundManager::Instance->PlaySFX_player(SoundManager::Instance->use_MISC, 1);
    SaveFile::Save("misc", MISC);
}

void Player_Stats::Update_Misc_Count(int id, int count, int value) {
    if (id >= 0 && size_t(id) < MISC.size()) {
        MISC[size_t(id)].itemCount = count;
        ShowMisc(id);
    }
    // The balance is taken over even when the id is out of range and no count was changed.
    money = value;
    ShowMoney();
}

void Player_Stats::UpdateWeapon(std::shared_ptr<Weapon_Info> weapon, int id, int value) {
    if (id >= 0 && weapon) {
        // The list grows to fit the id, leaving empty slots between: with 3 weapons, id 5 makes 6
        // slots, of which 3 and 4 stay null. This is why other methods test a slot before using
        // it.
        if (Weapons.size() <= size_t(id)) Weapons.resize(size_t(id) + 1);
        Weapons[size_t(id)] = weapon;
        if (weapon_Wheel) weapon_Wheel->UnlockWeapon(id, weapon->ammo);
    }
    money = value;
    ShowMoney();
}

void Player_Stats::UpdateAmmo(int ammo) {
    // Changes the record in memory only; it reaches the save file with the next SaveWeapons.
    if (weapon_Id >= 0 && size_t(weapon_Id) < Weapons.size() && Weapons[size_t(weapon_Id)])
        Weapons[size_t(weapon_Id)]->ammo = ammo;
}

void Player_Stats::Equip_Weapon(int id) {
    weapon_Id = id;
    if (weapon_Wheel) weapon_Wheel->Set_Equip(id);
    // Equipping also ends the shop visit, so time and sound start again.
    CloseShop();
}

void Player_Stats::OpenShop() {
    Time::timeScale = 0;
    // Ammo used since the last save exists only in memory, so it is written before the shop scene
    // starts to load.
    SaveWeapons();
    if (SceneLoader::Instance)
        start_sequence(SceneLoader::Instance->LoadScene_FadeInOut(1, LoadSceneMode::Additive, main_UI, 0.7f));
    if (close_Shop) close_Shop->SetActive(true);
    if (SoundManager::Instance) SoundManager::Instance->Pause_AudioSources(true);
}

void Player_Stats::CloseShop() {
    // Undoes OpenShop step by step. Equip_Weapon and DeliverVehicle end here too.
    Time::timeScale = 1;
    if (SceneLoader::Instance) start_sequence(SceneLoader::Instance->UnLoadScene_FadeInOut(1, main_UI, 0.7f));
    if (close_Shop) close_Shop->SetActive(false);
    if (SoundManager::Instance) SoundManager::Instance->Pause_AudioSources(false);
}

void Player_Stats::Open_ShopSpecificItem(int itemType, int idCurrent) {
    // The requested item is noted before OpenShop, so it is already in place when the scene load
    // begins.
    _item = itemType;
    _current = idCurrent;
    open_Specific_Item = true;
    OpenShop();
}

void Player_Stats::Buy_Ammo() {
    open_Specific_Item = true;
    _item = 0;
    // The same request as Open_ShopSpecificItem, with item type 0 and the weapon now equipped.
    _current = weapon_Id;
    OpenShop();
}

void Player_Stats::DeliverVehicle(int id, int value) {
    money = value;
    ShowMoney();
    // First half of a delivery: the id is remembered and the marker and button appear. The vehicle
    // itself is created later, by DeliverVehicle_Here.
    vehicle_Id = id;
    if (inst_Pos) set_enabled_by_type(inst_Pos->gameObject(), "MeshRenderer", true);
    if (Deliver_Here_Button) Deliver_Here_Button->SetActive(true);
    CloseShop();
}

void Player_Stats::DeliverVehicle_Here() {
    if (inst_Pos) set_enabled_by_type(inst_Pos->gameObject(), "MeshRenderer", false);
    if (Deliver_Here_Button) Deliver_Here_Button->SetActive(false);
    // Turned once more right before the spawn, because the vehicle takes its position and rotation
    // from the marker.
    TurnMarkerWithPlayer();
    // The marker and button are already hidden at this point, so an unusable id ends the delivery
    // with a warning instead of leaving them on screen.
    if (!inst_Pos || vehicle_Id < 0 || size_t(vehicle_Id) >= Vehicles_.size()) {
        Log::warning("no vehicle " + std::to_string(vehicle_Id) + " to deliver");
        return;
    }
    GameObject* v = Instantiate(Vehicles_[size_t(vehicle_Id)], inst_Pos->position(), inst_Pos->rotation());
    // The set-up method is called by name, so this code needs no knowledge of the vehicle's type.
    if (v) call_method(*v, "SetUp_Vehicle_To_Deliver");
}

void Player_Stats::Show_Ads() {
    if (Ad_timer < Interstitial_Ad_Interval) return;
    // Clearing the flag lets Update request the next ad. The timer restarts only after a show, so
    // without a kit it keeps its value and the interval still counts as passed.
    adLoaded = false;
    if (!clipcastInitializer) {
        Log::warning(kNoAdKit);
        return;
    }
    clipcastInitializer->ShowInterstitial(true);
    Ad_timer = 0;
}

void Player_Stats::Load_AdditveScene(int index) { SceneManager::LoadScene(index, LoadSceneMode::Additive); }

void Player_Stats::UnLoad_AdditveScene(int index) { SceneManager::UnloadSceneAsync(index); }

void Player_Stats::SetAimAssist(bool value) {
    // Works only when the shooter component sits on the same object; otherwise the setting is
    // dropped.
    if (auto* s = GetComponent<Shooter_Controller_3rd_Person>()) s->AimAssist = value;
}

void Player_Stats::SetMainSensitivity(float value) {
    if (auto* c = GetComponent<ThirdPersonController>()) c->Set_Main_Sensitivity(value);
}

void Player_Stats::Load_Player_Data() {
    SaveFile::Load("money", money);
    ShowMoney();

    std::vector<Weapon_Info> stored;
    if (SaveFile::Load("weapons", stored)) {
        // A save from a build with fewer weapons is read as far as it goes; the rest keep their scene values.
        size_t n = std::min(stored.size(), Weapons.size());
        for (size_t id = 0; id < n; ++id) {
            // An empty scene slot gets a fresh record, so that the stored state has somewhere to
            // go.
            if (!Weapons[id]) Weapons[id] = std::make_shared<Weapon_Info>();
            Weapon_Info& w = *Weapons[id];
            w.purchased = stored[id].purchased;
            // Ammo is restored, and the weapon unlocked on the wheel, only for purchased weapons;
            // the others keep the ammo set in the scene.
            if (w.purchased) {
                w.ammo = stored[id].ammo;
                if (weapon_Wheel) weapon_Wheel->UnlockWeapon(int(id), w.ammo);
            }
        }
    }

    std::vector<MISC_Info> misc;
    if (SaveFile::Load("misc", misc)) {
        // The shorter list sets the limit: 3 stored items against 2 in the scene restore 2. Only
        // the counts are copied, so names, prices and descriptions stay those of the scene.
        size_t n = std::min(misc.size(), MISC.size());
        for (size_t i = 0; i < n; ++i) {
            MISC[i].itemCount = misc[i].itemCount;
            ShowMisc(int(i));
        }
    }
}

void Player_Stats::reflect(Reflect& r) {
    r.field("money", money);
    r.field("isDead", isDead);
    r.field("weapon_Id", weapon_Id);
    r.field("vehicle_Id", vehicle_Id);
    r.field("Weapons", Weapons);
    r.field("MISC", MISC);
    r.field("open_Specific_Item", open_Specific_Item);
    r.field("_item", _item);
    r.field("_current", _current);
    r.field("Ad_timer", Ad_timer);
    r.field("Interstitial_Ad_Interval", Interstitial_Ad_Interval);
    r.field("adLoaded", adLoaded);
    r.method("Reward_Money", &Player_Stats::Reward_Money);
    r.method("DeductMoney", &Player_Stats::DeductMoney);
    r.method("EnoughMoney", &Player_Stats::EnoughMoney);
    r.method("UpdateMoney", &Player_Stats::UpdateMoney);
    r.method("Reward_MISC", &Player_Stats::Reward_MISC);
    r.method("Use_MISC", &Player_Stats::Use_MISC);
    r.method("Update_Misc_Count", &Player_Stats::Update_Misc_Count);
    r.method("UpdateAmmo", &Player_Stats::UpdateAmmo);
    r.method("Equip_Weapon", &Player_Stats::Equip_Weapon);
    r.method("OpenShop", &Player_Stats::OpenShop);
    r.method("CloseShop", &Player_Stats::CloseShop);
    r.method("Open_ShopSpecificItem", &Player_Stats::Open_ShopSpecificItem);
    r.method("Buy_Ammo", &Player_Stats::Buy_Ammo);
    r.method("DeliverVehicle", &Player_Stats::DeliverVehicle);
    r.method("DeliverVehicle_Here", &Player_Stats::DeliverVehicle_Here);
    r.method("Show_Ads", &Player_Stats::Show_Ads);
    r.method("Load_AdditveScene", &Player_Stats::Load_AdditveScene);
    r.method("UnLoad_AdditveScene", &Player_Stats::UnLoad_AdditveScene);
    r.method("SetAimAssist", &Player_Stats::SetAimAssist);
    r.method("SetMainSensitivity", &Player_Stats::SetMainSensitivity);
    r.method("Load_Player_Data", &Player_Stats::Load_Player_Data);
}
