/*
 * Runs the shop screen: browsing three categories, paying for items, and giving a free item for a
 * watched ad. Item selects the category and current the entry in it, and nearly every method works
 * on that pair, so both must be settled before the panels are refreshed. Start loads the saved
 * state and may jump to an item the game asked for. Purchases take the money first, then change
 * the entry, save it and report it to player_Stats, which is empty when the shop runs without the
 * game. The ad path subscribes to the reward event and unsubscribes once the reward is handled.
 */
#include "game/shop/Shop_System.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/Slider.h"
#include "game/frame/Player_Stats.h"
#include "game/frame/SavedMoney.h"
#include "game/shop/Actions.h"
#include "game/shop/Clipcast_Ads.h"
#include "game/shop/Vehicle_Models.h"

using namespace engine;

namespace {

// The scales the information sliders show a rating on.
constexpr float kDamageScale = 10;
// Ratings are divided by their scale before they reach a slider, so a clip of 10 is shown as 0.5.
constexpr float kClipScale = 20;
constexpr float kSpeedScale = 250;
constexpr float kEfficiencyScale = 100;

void set_text(const Ref<Text>& label, const std::string& s) {
    if (label) label->text = s;
}

// Finds info texts by child position, so the order of children under the info panels matters. Null
// means there is no such child or it has no Text, and callers then skip that label.
Text* child_text(const Ref<Transform>& info, int i) {
    if (!info || i >= info->childCount()) return nullptr;
    return info->GetChild(i)->gameObject()->GetComponent<Text>();
}

void set_slider(const Ref<Transform>& info, int i, float value) {
    if (!info || i >= info->childCount()) return;
    // Set without notifying, so filling in a rating does not look like the user moving the slider.
    if (auto* s = info->GetChild(i)->gameObject()->GetComponent<Slider>()) s->SetValueWithoutNotify(value);
}

void set_active(Transform* t, bool on) {
    if (t) t->gameObject()->SetActive(on);
}

} // namespace

// --- layout helpers ---

int Shop_System::count(int item) const {
    // The category rule used throughout the class: 0 and below is weapons, 1 is vehicles, anything
    // higher is MISC. showcase must split the values the same way, or the index would be applied
    // to the wrong models.
    if (item <= 0) return int(Weapons.size());
    if (item == 1) return int(Vehicles.size());
    return int(MISC.size());
}

Transform* Shop_System::showcase(int item) const {
    if (item <= 0) return weapon_Objects.get();
    if (item == 1) return vehicle_Objects.get();
    return misc_Objects.get();
}

// Ignores an index without a model, so a list may be longer than its showcase; such an entry still
// shows its texts and prices.
void Shop_System::show_model(Transform* showcase, int index, bool on) {
    if (showcase && index >= 0 && index < showcase->childCount()) showcase->GetChild(index)->gameObject()->SetActive(on);
}

// Relies on child order: child 0 is shown while the item is not owned, child 1 once it is.
void Shop_System::show_owned(Transform* panel, bool owned) {
    if (!panel) return;
    if (panel->childCount() > 0) panel->GetChild(0)->gameObject()->SetActive(!owned);
    if (panel->childCount() > 1) panel->GetChild(1)->gameObject()->SetActive(owned);
}

// Update tests the same interactable flags, so these limits hold for finger swipes as well as for
// the buttons.
void Shop_System::update_arrows() {
    if (swipeRight) swipeRight->interactable = current < count(Item) - 1;
    if (swipeLeft) swipeLeft->interactable = current > 0;
}

void Shop_System::show_money() { set_text(moneyText, std::to_string(money)); }

// Weapons holds pointers, so the values are copied out for saving. An empty slot is written as a
// default entry rather than skipped, because Start matches saved entries to weapons by index.
void Shop_System::save_weapons() const {
    std::vector<Weapon_Info> copy;
    copy.reserve(Weapons.size());
    for (auto& w : Weapons) copy.push_back(w ? *w : Weapon_Info{});
    SaveFile::Save("weapons", copy);
}

// Indexes without a check: callers must have made sure that current is a valid weapon. report_misc
// asks the same for MISC.
void Shop_System::report_weapon() {
    if (player_Stats) player_Stats->UpdateWeapon(Weapons[size_t(current)], current, money);
}

void Shop_System::report_misc() {
    if (player_Stats) player_Stats->Update_Misc_Count(current, MISC[size_t(current)].itemCount, money);
}

// The active state of the game's delivery button serves as the flag for a delivery not yet
// completed. Without the game it is false.
bool Shop_System::delivery_waiting() const {
    return player_Stats && player_Stats->Deliver_Here_Button && player_Stats->Deliver_Here_Button->activeSelf();
}

// --- lifecycle ---

void Shop_System::Start() {
    current = 0;
    SaveFile::Load("money", money);
    show_money();

    // Stored arrays are read as far as they go; names, prices and ratings keep the scene's values.
    std::vector<Weapon_Info> weapons;
    if (SaveFile::Load("weapons", weapons))
        for (size_t i = 0; i < std::min(weapons.size(), Weapons.size()); ++i) {
            if (!Weapons[i]) Weapons[i] = std::make_shared<Weapon_Info>();
            Weapons[i]->purchased = weapons[i].purchased;
            Weapons[i]->ammo = weapons[i].ammo;
        }
    std::vector<Vehicles_Info> vehicles;
    if (SaveFile::Load("vehicles", vehicles))
        for (size_t i = 0; i < std::min(vehicles.size(), Vehicles.size()); ++i) Vehicles[i].purchased = vehicles[i].purchased;
    std::vector<MISC_Info> misc;
    if (SaveFile::Load("misc", misc))
        for (size_t i = 0; i < std::min(misc.size(), MISC.size()); ++i) MISC[i].itemCount = misc[i].itemCount;

    // Shows the first item before the game is looked for, so the shop is usable when there is
    // none.
    OpenSpecific_Item(0);

    if (Player_Stats::Instance) {
        player_Stats = Player_Stats::Instance;
        if (player_Stats->open_Specific_Item) {
            // The category has to come first, since changing it puts current back to 0. If it is
            // already the open one, SelectItem_Type returns early and the next call still selects
            // the item.
            SelectItem_Type(player_Stats->_item);
            OpenSpecific_Item(player_Stats->_current);
            // Cleared so that the request is served once and the next opening of the shop starts
            // normally.
            player_Stats->open_Specific_Item = false;
        }
        if (deliver_AD) deliver_AD->SetActive(true);
    }
}

// Turns a drag of the first finger into a step: ending left of the start goes to the next item,
// ending right of it to the previous one. There is no minimum distance, only a drag that ends at
// the same x does nothing.
void Shop_System::Update() {
    if (Input::fingerCount() <= 0) return;
    Touch t = Input::GetFinger(0);
    if (t.phase == Touch::Phase::Began) startTouchPos = t.position;
    if (t.phase != Touch::Phase::Ended) return;
    endTouchPos = t.position;
    if (endTouchPos.x < startTouchPos.x && swipeRight && swipeRight->interactable) swipeNext(1);
    if (endTouchPos.x > startTouchPos.x && swipeLeft && swipeLeft->interactable) swipeNext(-1);
}

void Shop_System::OnDestroy() {
    // Ends a subscription whose reward has not arrived, so that a late one does not reach a closed
    // shop.
    Activate_Listener(false);
    if (SceneManager::IsLoaded(kShowroomScene)) SceneManager::UnloadSceneAsync(kShowroomScene);
}

// --- browsing ---

void Shop_System::SelectItem_Type(int item) {
    Play_ButtonClick_1();
    if (item == Item) return;
    if (swipeLeft) swipeLeft->interactable = false;
    if (swipeRight) swipeRight->interactable = false;
    Item = item;

    set_active(weapon_Objects.get(), Item <= 0);
    set_active(weaponShop.get(), Item <= 0);
    set_active(vehicle_Objects.get(), Item == 1);
    set_active(vehicleShop.get(), Item == 1);
    set_active(misc_Objects.get(), Item > 1);
    if (miscShop) miscShop->SetActive(Item > 1);
    // Runs while current still holds the old index, because that is the model to hide. Going
    // through all three categories avoids having to remember the previous one; the reset to 0 must
    // stay below.
    for (int c = 0; c < 3; ++c)
        if (current < count(c)) show_model(showcase(c), current, false);

    current = 0;
    Transform* shown = showcase(Item);
    show_model(shown, 0, true);
    set_active(shown, true);
    if (Item == 1) {
        // Loaded next to the shop scene and only when absent, so returning to vehicles does not
        // add a second copy. swipeNext picks up its models once they exist.
        if (!SceneManager::IsLoaded(kShowroomScene)) SceneManager::LoadSceneAsync(kShowroomScene, LoadSceneMode::Additive);
        if (!Vehicles.empty()) show_owned(vehicleShop.get(), Vehicles[0].purchased);
    } else if (Item <= 0 && !Weapons.empty() && Weapons[0]) {
        const Weapon_Info& w = *Weapons[0];
        if (w.purchased) {
            set_text(ammoPrice, std::to_string(w.ammoPrice));
            set_text(clipSize, "+" + std::to_string(w.clip));
        } else {
            set_text(weaponPrice, std::to_string(w.price));
        }
        show_owned(weaponShop.get(), w.purchased);
    }

    if (swipeLeft) swipeLeft->interactable = false;
    // The first item is shown, so there is nothing to the left, and the right arrow needs at least
    // two entries.
    if (swipeRight) swipeRight->interactable = count(Item) > 1;
    UpdateInfoUI();
}

// Selects an entry of the open category and highlights the category's button. Even if the index is
// refused, the colours, owned panel, arrows and texts are refreshed for the current entry, which
// is how Start uses it to draw the screen.
void Shop_System::OpenSpecific_Item(int value) {
    ResetColour();
    if (Item >= 0 && size_t(Item) < shopButtons.size()) SetImageColour(shopButtons[size_t(Item)]);
    // A request for an item the category does not hold (no weapon equipped yet is id 999) keeps the one shown.
    if (value >= 0 && value < count(Item)) {
        Transform* shown = showcase(Item);
        // Hiding must come before current changes, or the old model would stay visible beside the
        // new one.
        show_model(shown, current, false);
        current = value;
        show_model(shown, current, true);
    }
    if (Item <= 0 && current < count(0) && Weapons[size_t(current)])
        show_owned(weaponShop.get(), Weapons[size_t(current)]->purchased);
    if (Item == 1 && current < count(1)) show_owned(vehicleShop.get(), Vehicles[size_t(current)].purchased);
    update_arrows();
    UpdateInfoUI();
}

void Shop_System::swipeNext(int value) {
    Play_ButtonSwipe();
    // The showroom scene loads while the first vehicle is shown; until its models are live the shop keeps its own.
    if (Item == 1 && once && Vehicle_Models::Instance && Vehicle_Models::Instance->VehiclesModels) {
        Vehicle_Models* showroom = Vehicle_Models::Instance.get();
        set_active(vehicle_Objects.get(), false);
        // From here on showcase(1) returns the showroom's models, so hiding and showing by index
        // work on them without further changes. Their order therefore has to match Vehicles.
        vehicle_Objects = showroom->VehiclesModels;
        if (showroom->turnTable) showroom->turnTable->SetActive(true);
        set_active(vehicle_Objects.get(), true);
        once = false;
    }
    Transform* shown = showcase(Item);
    show_model(shown, current, false);
    // Keeps the index in the list: with 5 entries, a step of 1 from 4 stays at 4. The inner max
    // gives an empty list the range 0 to 0, since clamp needs an upper bound not below the lower
    // one.
    current = std::clamp(current + value, 0, std::max(count(Item) - 1, 0));
    show_model(shown, current, true);
    if (Item <= 0 && current < count(0) && Weapons[size_t(current)])
        show_owned(weaponShop.get(), Weapons[size_t(current)]->purchased);
    if (Item == 1 && current < count(1)) show_owned(vehicleShop.get(), Vehicles[size_t(current)].purchased);
    update_arrows();
    UpdateInfoUI();
}

// Copies the current entry into its category's panel. An empty category or an empty weapon slot
// leaves the old texts standing.
void Shop_System::UpdateInfoUI() {
    if (current < 0 || current >= count(Item)) return;
    if (Item <= 0) {
        if (!Weapons[size_t(current)]) return;
        const Weapon_Info& w = *Weapons[size_t(current)];
        if (Text* name = child_text(weapon_InfoUI, 0)) name->text = w.weapon_name;
        set_slider(weapon_InfoUI, 1, w.damage / kDamageScale);
        set_slider(weapon_InfoUI, 2, float(w.clip) / kClipScale);
        set_text(ammoText, std::to_string(w.ammo));
        set_text(weaponPrice, std::to_string(w.price));
        set_text(ammoPrice, std::to_string(w.ammoPrice));
        set_text(clipSize, "+" + std::to_string(w.clip));
    } else if (Item == 1) {
        const Vehicles_Info& v = Vehicles[size_t(current)];
        if (Text* name = child_text(vehicle_InfoUI, 0)) name->text = v.vehicle_name;
        set_slider(vehicle_InfoUI, 1, v.speed / kSpeedScale);
        set_slider(vehicle_InfoUI, 2, v.efficiency / kEfficiencyScale);
        set_text(vehiclePrice, std::to_string(v.price));
    } else {
        const MISC_Info& m = MISC[size_t(current)];
        if (Text* name = child_text(misc_InfoUI, 0)) name->text = m.misc_name;
        if (Text* about = child_text(misc_InfoUI, 1)) about->text = m.description;
        set_text(miscPrice, std::to_string(m.price));
        set_text(itemCount_Text, std::to_string(m.itemCount));
    }
}

// --- buying ---

bool Shop_System::pay(int price, bool owned) {
    // Takes the price and saves the new balance, or refuses and leaves the money untouched.
    // Callers may hand over the item only on true. MISC items can be bought repeatedly, so
    // Purchase passes false for owned there.
    if (owned || money < price) {
        PopUp_Text("Insufficient Money");
        Play_ButtonClick_1();
        return false;
    }
    // Kept because saved_money::Save is given the balance before and after the change, not only
    // the new one.
    int before = money;
    money -= price;
    saved_money::Save(before, money, "purchase");
    show_money();
    return true;
}

// Each branch follows the same order: pay, change the entry, save the list, tell the game, refresh
// the panel. A refused payment returns before any of it, so the closing message with the price
// appears only after a real purchase.
void Shop_System::Purchase() {
    if (current < 0 || current >= count(Item)) return;
    int price = 0;
    if (Item > 1) {
        MISC_Info& m = MISC[size_t(current)];
        price = m.price;
        if (!pay(price, false)) return;
        m.itemCount = Mathf::AddSaturated(m.itemCount, kItemsPerPurchase);
        SaveFile::Save("misc", MISC);
        set_text(itemCount_Text, std::to_string(m.itemCount));
        report_misc();
    } else if (Item == 1) {
        Vehicles_Info& v = Vehicles[size_t(current)];
        price = v.price;
        if (!pay(price, v.purchased)) return;
        v.purchased = true;
        SaveFile::Save("vehicles", Vehicles);
        // Only the balance is reported, because buying a vehicle does not bring it into the game;
        // DeliverVehicle does that separately.
        if (player_Stats) player_Stats->UpdateMoney(money);
        show_owned(vehicleShop.get(), true);
    } else {
        if (!Weapons[size_t(current)]) return;
        Weapon_Info& w = *Weapons[size_t(current)];
        price = w.price;
        if (!pay(price, w.purchased)) return;
        w.purchased = true;
        save_weapons();
        report_weapon();
        show_owned(weaponShop.get(), true);
    }
    PopUp_Text("- " + std::to_string(price));
    Play_ButtonClick_2();
}

// Adds one clip for ammoPrice: with 12 rounds and a clip of 30, the weapon ends with 42.
void Shop_System::BuyAmmo() {
    if (Item > 0 || current < 0 || current >= count(0) || !Weapons[size_t(current)]) return;
    Weapon_Info& w = *Weapons[size_t(current)];
    if (money < w.ammoPrice) {
        PopUp_Text("Insufficient Money");
        return;
    }
    Play_ButtonClick_2();
    int before = money;
    money -= w.ammoPrice;
    saved_money::Save(before, money, "ammunition");
    show_money();
    w.ammo = Mathf::AddSaturated(w.ammo, w.clip);
    save_weapons();
    set_text(ammoText, std::to_string(w.ammo));
    report_weapon();
}

// Needs the running game, as the vehicle is handed to player_Stats. All refusals come before the
// payment, so no money is taken for a delivery that cannot start.
void Shop_System::DeliverVehicle() {
    if (!player_Stats) {
        PopUp_Text("Open Game Scene to Deliver");
        return;
    }
    if (Item != 1 || current < 0 || current >= count(1)) return;
    if (delivery_waiting()) {
        PopUp_Text(kDeliveryWaiting);
        return;
    }
    const Vehicles_Info& v = Vehicles[size_t(current)];
    if (money < v.deliverPrice) {
        PopUp_Text("Insufficient Money");
        return;
    }
    int before = money;
    money -= v.deliverPrice;
    saved_money::Save(before, money, "vehicle delivery");
    show_money();
    // The reduced balance goes along, so the game's copy of the money follows the shop's.
    player_Stats->DeliverVehicle(current, money);
}

// --- the advertisement offer ---

void Shop_System::Watch_AD_To_Get_Item() {
    // A free delivery would replace the one still waiting; say so before the advertisement is shown.
    if (Item == 1 && delivery_waiting()) {
        PopUp_Text(kDeliveryWaiting);
        return;
    }
    if (Clipcast_Ads::Instance && Clipcast_Ads::Instance->CanShowAD()) {
        Clipcast_Ads::Instance->ShowRewardedAd();
        // Subscribing here means the shop reacts only to ads it offered. If an earlier
        // subscription is still open, RewardEvent ignores the repeat, so one ad does not pay
        // twice.
        Activate_Listener(true);
    } else {
        PopUp_Text("ADs not Available");
    }
}

void Shop_System::Activate_Listener(bool active) {
    if (active) Actions::Givereward.add(this, &Shop_System::Give_REWARD);
    else Actions::Givereward.remove(this, &Shop_System::Give_REWARD);
}

// Called through the reward event. It reads Item and current at that moment, so the reward goes to
// the entry on display when the event arrives.
void Shop_System::Give_REWARD() {
    Log::info("-------------reward given");
    Play_ButtonClick_2();
    if (current >= 0 && current < count(Item)) {
        if (Item == 1) {
            // Checked again because time has passed since the offer, and a second delivery would
            // replace the waiting one.
            if (delivery_waiting()) PopUp_Text(kDeliveryWaiting);
            else if (player_Stats) player_Stats->DeliverVehicle(current, money);
        } else if (Item > 1) {
            MISC_Info& m = MISC[size_t(current)];
            m.itemCount = Mathf::AddSaturated(m.itemCount, kAdItems);
            SaveFile::Save("misc", MISC);
            set_text(itemCount_Text, std::to_string(m.itemCount));
            report_misc();
        } else if (Weapons[size_t(current)]) {
            Weapon_Info& w = *Weapons[size_t(current)];
            w.ammo = Mathf::AddSaturated(w.ammo, kAdClips * w.clip);
            save_weapons();
            set_text(ammoText, std::to_string(w.ammo));
            report_weapon();
        }
    }
    // Runs whichever branch was taken, so one subscription yields at most one reward. Removing the
    // handler during the event is fine, since invoke walks a copy of the list.
    Activate_Listener(false);
}

// --- small interface behaviours ---

void Shop_System::PopUp_Text(std::string text) {
    if (!popText) return;
    popText->text = std::move(text);
    popText->gameObject()->SetActive(true);
}

void Shop_System::ResetColour() {
    for (auto& b : shopButtons)
        if (b) b->color = unselectedColor;
}

void Shop_System::SetImageColour(Ref<Image> image) {
    if (image) image->color = selectedColor;
}

// A missing source or clip only means silence, so sounds can be left unassigned.
void Shop_System::play(const ClipPtr& clip) {
    if (UI_SFX_source && clip) UI_SFX_source->PlayOneShot(clip, clickVolume);
}

void Shop_System::Play_ButtonClick_1() { play(click_1); }
void Shop_System::Play_ButtonClick_2() { play(click_2); }
void Shop_System::Play_ButtonSwipe() { play(swipe); }

// Lists the state and methods by name. The properties are worked out when read: listening asks the
// event itself rather than a stored flag, so it stays right after Give_REWARD unsubscribes.
void Shop_System::reflect(Reflect& r) {
    r.field("current", current);
    r.field("Item", Item);
    r.field("money", money);
    r.field("selectedColor", selectedColor);
    r.field("unselectedColor", unselectedColor);
    r.field("Weapons", Weapons);
    r.field("Vehicles", Vehicles);
    r.field("once", once);
    r.field("MISC", MISC);
    r.field("startTouchPos", startTouchPos);
    r.field("endTouchPos", endTouchPos);
    r.field("clickVolume", clickVolume);
    r.property("popText", [this] { return popText ? popText->text : std::string(); });
    r.property("moneyText", [this] { return moneyText ? moneyText->text : std::string(); });
    r.property("gameUnderneath", [this] { return bool(player_Stats); });
    r.property("listening", [this] { return Actions::Givereward.contains(this, &Shop_System::Give_REWARD); });
    r.method("SelectItem_Type", &Shop_System::SelectItem_Type);
    r.method("OpenSpecific_Item", &Shop_System::OpenSpecific_Item);
    r.method("swipeNext", &Shop_System::swipeNext);
    r.method("UpdateInfoUI", &Shop_System::UpdateInfoUI);
    r.method("Purchase", &Shop_System::Purchase);
    r.method("BuyAmmo", &Shop_System::BuyAmmo);
    r.method("DeliverVehicle", &Shop_System::DeliverVehicle);
    r.method("Watch_AD_To_Get_Item", &Shop_System::Watch_AD_To_Get_Item);
    r.method("Activate_Listener", &Shop_System::Activate_Listener);
    r.method("Give_REWARD", &Shop_System::Give_REWARD);
    r.method("PopUp_Text", &Shop_System::PopUp_Text);
    r.method("ResetColour", &Shop_System::ResetColour);
    r.method("Play_ButtonClick_1", &Shop_System::Play_ButtonClick_1);
    r.method("Play_ButtonClick_2", &Shop_System::Play_ButtonClick_2);
    r.method("Play_ButtonSwipe", &Shop_System::Play_ButtonSwipe);
}
