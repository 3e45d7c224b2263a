#pragma once
// The shop: weapons with their ammunition, vehicles delivered into the game, consumables in fives, and a free item
// for a watched advertisement. Every change is saved at once and, with the game underneath, reported to its stats.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/MISC_Info.h"
#include "game/frame/Vehicles_Info.h"
#include "game/frame/Weapon_Info.h"

class Player_Stats;

class Shop_System : public engine::Component {
public:
    // The additive scene that holds the vehicle turntable.
    static constexpr const char* kShowroomScene = "Shop Vehicles";
    static constexpr const char* kDeliveryWaiting = "A Vehicle Is Waiting For Delivery";
    // Ammunition packs given by an advertisement, and consumables.
    static constexpr int kAdClips = 3;
    static constexpr int kAdItems = 15;
    static constexpr int kItemsPerPurchase = 5;

    int current = 0;
    int Item = 0;
    int money = 100000000;
    engine::Ref<engine::Text> moneyText;
    engine::Color selectedColor = engine::Color::white();
    engine::Color unselectedColor = engine::Color::white();
    std::vector<engine::Ref<engine::Image>> shopButtons;
    engine::Ref<engine::Button> swipeLeft;
    engine::Ref<engine::Button> swipeRight;
    engine::Ref<engine::Text> popText;

    std::vector<std::shared_ptr<Weapon_Info>> Weapons;   // shared with the game's stats once handed over
    engine::Ref<engine::Text> weaponPrice;
    engine::Ref<engine::Text> ammoPrice;
    engine::Ref<engine::Text> clipSize;
    engine::Ref<engine::Transform> weapon_Objects;
    engine::Ref<engine::Transform> weaponShop;
    engine::Ref<engine::Text> ammoText;
    engine::Ref<engine::Transform> weapon_InfoUI;

    std::vector<Vehicles_Info> Vehicles;
    engine::Ref<engine::Text> vehiclePrice;
    engine::Ref<engine::Transform> vehicle_Objects;
    engine::Ref<engine::Transform> vehicleShop;
    engine::Ref<engine::GameObject> deliver_AD;
    engine::Ref<engine::Transform> vehicle_InfoUI;
    bool once = true;

    std::vector<MISC_Info> MISC;
    engine::Ref<engine::Text> miscPrice;
    engine::Ref<engine::Text> itemCount_Text;
    engine::Ref<engine::Transform> misc_Objects;
    engine::Ref<engine::GameObject> miscShop;
    engine::Ref<engine::Transform> misc_InfoUI;

    engine::Vector2 startTouchPos;
    engine::Vector2 endTouchPos;
    engine::Ref<Player_Stats> player_Stats;

    engine::Ref<engine::AudioSource> UI_SFX_source;
    engine::ClipPtr click_1;
    engine::ClipPtr click_2;
    engine::ClipPtr swipe;
    float clickVolume = 1;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SelectItem_Type(int item);
    void OpenSpecific_Item(int value);
    void swipeNext(int value);
    void UpdateInfoUI();
    void Purchase();
    void BuyAmmo();
    void DeliverVehicle();
    void Watch_AD_To_Get_Item();
    void Activate_Listener(bool active);
    void Give_REWARD();
    void PopUp_Text(std::string text);
    void ResetColour();
    void SetImageColour(engine::Ref<engine::Image> image);
    void Play_ButtonClick_1();
    void Play_ButtonClick_2();
    void Play_ButtonSwipe();

    void reflect(engine::Reflect& r) override;

private:
    int count(int item) const;
    engine::Transform* showcase(int item) const;
    static void show_model(engine::Transform* showcase, int index, bool on);
    static void show_owned(engine::Transform* panel, bool owned);
    void update_arrows();
    void show_money();
    // Takes the price of something not yet owned and saves the money; otherwise refuses with the pop-up.
    bool pay(int price, bool owned);
    void save_weapons() const;
    void report_weapon();
    void report_misc();
    // A bought vehicle still waits in the game for "Deliver Here": a second delivery would replace it.
    bool delivery_waiting() const;
    void play(const engine::ClipPtr& clip);
};
