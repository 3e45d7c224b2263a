// The shop: what it reads back at start, purchases per category, ammunition packs, deliveries, the advertisement
// reward, the information panel, the arrows and the swipe, the showroom swap and the turntable.
#include <gtest/gtest.h>

#include <limits>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/ads/Ads.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WindowInput.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "game/combat/Weapon_Wheel.h"
#include "game/frame/Player_Stats.h"
#include "game/shop/Actions.h"
#include "game/shop/Clipcast_Ads.h"
#include "game/shop/Shop_System.h"
#include "game/shop/TurnTable.h"
#include "game/shop/Vehicle_Models.h"
#include "tests/game/WheelSegments.h"

using namespace engine;

namespace {

// Ten frames make one second of game time; the turntable test counts on it, since 10 x 0.1 s at 30
// degrees per second must give exactly 30.
constexpr float kDt = 0.1f;
// These must match the lists filled in make_shop and the model children made for them. The arrow
// test takes the last index from them, so adding a weapon means raising kWeapons as well.
constexpr int kWeapons = 3, kVehicles = 2, kItems = 3;

Transform* child(Transform* t, int i) { return t->GetChild(i); }
// Reads the child's own switch only. A child can count as shown while the group above it is
// switched off, so tests that care about the group check it separately.
bool shown(Transform* t, int i) { return t->GetChild(i)->gameObject()->activeSelf(); }

// The showroom scene as the game builds it, with two vehicles.
void build_showroom() {
    // Runs when the shop loads the showroom scene by name. The models are children of the
    // turntable in the same order as the shop's vehicle list, so one index serves both.
    GameObject* root = GameObject::Create("Vehicle_Models");
    auto* models = root->AddComponent<Vehicle_Models>();
    GameObject* table = GameObject::Create("TurnTable", root->transform());
    table->AddComponent<TurnTable>()->rotate = {0, 30, 0};
    GameObject* list = GameObject::Create("VehiclesModels", table->transform());
    for (int i = 0; i < kVehicles; ++i) GameObject::Create("Model" + std::to_string(i), list->transform())->SetActive(false);
    models->VehiclesModels = list->transform();
    models->turnTable = table;
    // The table starts switched off, so finding it active later proves that the shop took the
    // showroom over and switched it on.
    table->SetActive(false);
}

// Holds one small world per test. make_game builds the running game, make_shop the shop on top of
// it, and both leave their components in these raw pointers. The pointers belong to the current
// world: after World::reset they must not be read until the matching make function has run again.
struct ShopTest : ::testing::Test {
    std::filesystem::path dir;
    Shop_System* shop = nullptr;
    Player_Stats* stats = nullptr;
    Weapon_Wheel* wheel = nullptr;
    // Index of the first log line that counts for this test. logged starts here, so moving the
    // mark forward forgets earlier messages.
    size_t mark = 0;

    // Most of the state used here is static and would leak from the test before, so it is cleared
    // by hand. The data directory must be set before SaveFile::reload, or the reload would read
    // another directory. The mark is taken last, so messages from the set-up are not counted.
    void SetUp() override {
        World::reset();
        SceneManager::ClearRegistry();
        // Registers under the same name the shop loads by, so choosing the vehicle category leads
        // to build_showroom.
        SceneManager::Register(24, Shop_System::kShowroomScene, build_showroom);
        Player_Stats::Instance = nullptr;
        Vehicle_Models::Instance = nullptr;
        Actions::Givereward.clear();
        Ads::simulated().settings = {};
        // Each test saves into a directory of its own, so tests run in parallel processes do not
        // overwrite each other. The name leaves out the suite, so tests in ShopTest and ShopAdTest
        // should keep different names.
        dir = std::filesystem::temp_directory_path() /
              ("citygame-shop-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        DataDir::set(dir);
        SaveFile::reload();
        Audio::mixer().clearPlayLog();
        mark = Log::lines().size();
    }
    void TearDown() override {
        World::reset();
        SceneManager::ClearRegistry();
        Actions::Givereward.clear();
        Ads::simulated().settings = {};
        std::filesystem::remove_all(dir);
    }

    // Every call makes new records. Shop and stats therefore start with equal but separate
    // weapons, and equal pointers later prove that the shop handed its own record over. After the
    // name and index come owned, ammunition, price, pack price, clip and damage: the rifle costs
    // 1200, 20 rounds cost 300, and its damage is 4.
    static std::vector<std::shared_ptr<Weapon_Info>> weapons() {
        return {std::make_shared<Weapon_Info>(Weapon_Info{"Pistol", 0, true, 30, 0, 100, 10, 7}),
                std::make_shared<Weapon_Info>(Weapon_Info{"Rifle", 1, false, 0, 1200, 300, 20, 4}),
                std::make_shared<Weapon_Info>(Weapon_Info{"Rocket", 2, false, 0, 5000, 900, 3, 10})};
    }

    // The game underneath: stats with the same weapons and consumables, a wheel and the delivery button.
    Player_Stats* make_game(int money = 0) {
        // New objects and their references belong between begin_build and end_build, so that the
        // whole set is wired before the first frame runs.
        World::get().begin_build();
        GameObject* p = GameObject::Create("Player");
        GameObject::Create("Model", p->transform());
        stats = p->AddComponent<Player_Stats>();
        // The stats' money may differ from the shop's. The shop reports its own balance after a
        // change, so a game made with 1 and a shop with 20000 both hold 18800 once the rifle is
        // bought.
        stats->money = money;
        stats->Weapons = weapons();
        // Same order as the shop's own list, because counts are compared by index. The first
        // number is the count held and the third field the price.
        stats->MISC = {MISC_Info{1, "Kit", 50, ""}, MISC_Info{2, "Drink", 30, ""}, MISC_Info{0, "Repair", 80, ""}};
        wheel = GameObject::Create("Wheel")->AddComponent<Weapon_Wheel>();
        add_wheel_segments(wheel);
        stats->weapon_Wheel = wheel;
        GameObject* marker = GameObject::Create("inst_Pos", GameObject::Create("Pivot", p->transform())->transform());
        marker->AddComponent<MeshRenderer>()->enabled = false;
        stats->inst_Pos = marker->transform();
        GameObject* deliver = GameObject::Create("Deliver_Here");
        // Hidden at first, so that an active button is proof of an accepted delivery.
        deliver->SetActive(false);
        stats->Deliver_Here_Button = deliver;
        World::get().end_build();
        return stats;
    }

    Transform* group(const std::string& name, Transform* parent, int children) {
        // All children start switched off; whatever a test finds active was switched on by the
        // shop.
        GameObject* g = GameObject::Create(name, parent);
        for (int i = 0; i < children; ++i) GameObject::Create(name + std::to_string(i), g->transform())->SetActive(false);
        return g->transform();
    }
    Transform* info(const std::string& name, bool sliders) {
        // The order of the children matters: 0 is the name, 1 and 2 are the rows. name_label and
        // slider find them by position. Weapons and vehicles use sliders for the rows, consumables
        // plain text.
        Transform* t = GameObject::Create(name)->transform();
        GameObject::Create("Name", t)->AddComponent<Text>();
        for (int i = 0; i < 2; ++i) {
            GameObject* o = GameObject::Create("Row" + std::to_string(i), t);
            if (sliders) o->AddComponent<Slider>();
            else o->AddComponent<Text>();
        }
        return t;
    }
    static Text* text(const std::string& name) { return GameObject::Create(name)->AddComponent<Text>(); }

    // The shop scene in small, started on the weapons; the first frame runs its start.
    Shop_System* make_shop(int money = 100000000, bool start = true) {
        World::get().begin_build();
        GameObject* root = GameObject::Create("Shop");
        shop = root->AddComponent<Shop_System>();
        // This is the scene's value, which a stored "money" replaces at start: with 777 in the
        // save the shop opens with 777, whatever was passed here.
        shop->money = money;
        shop->Weapons = weapons();
        // After the name and the owned flag come price, delivery fee, speed and efficiency. The
        // two fees differ, 100 and 50, so a delivery charged for the wrong vehicle would show in
        // the balance.
        shop->Vehicles = {Vehicles_Info{"Coupe", false, 2000, 100, 200, 60}, Vehicles_Info{"Bike", false, 900, 50, 150, 95}};
        shop->MISC = {MISC_Info{1, "Kit", 50, "heals"}, MISC_Info{2, "Drink", 30, "stamina"},
                      MISC_Info{0, "Repair", 80, "fixes"}};
        shop->moneyText = text("MoneyText");
        shop->popText = text("PopText");
        shop->popText->gameObject()->SetActive(false);
        shop->selectedColor = Color{1, 0.5f, 0, 1};
        shop->unselectedColor = Color{0.2f, 0.2f, 0.2f, 1};
        for (int i = 0; i < 3; ++i) shop->shopButtons.emplace_back(GameObject::Create("Category")->AddComponent<Image>());
        shop->swipeLeft = GameObject::Create("SwipeLeft")->AddComponent<Button>();
        shop->swipeRight = GameObject::Create("SwipeRight")->AddComponent<Button>();
        shop->weaponPrice = text("WeaponPrice");
        shop->ammoPrice = text("AmmoPrice");
        shop->clipSize = text("ClipSize");
        shop->ammoText = text("AmmoText");
        shop->weapon_Objects = group("Weapon_Objects", nullptr, kWeapons);
        // Child 0 is the buy panel and child 1 the panel for an owned weapon; vehicleShop is laid
        // out the same way.
        shop->weaponShop = group("WeaponShop", nullptr, 2);
        shop->weapon_InfoUI = info("Weapon_InfoUI", true);
        shop->vehiclePrice = text("VehiclePrice");
        shop->vehicle_Objects = group("Vehicle_Objects", nullptr, kVehicles);
        // Only the weapon group is left active, which matches a shop that opens on category 0. The
        // vehicle and consumable groups and panels must start off for the swap tests to mean
        // something.
        shop->vehicle_Objects->gameObject()->SetActive(false);
        shop->vehicleShop = group("VehicleShop", nullptr, 2);
        shop->vehicleShop->gameObject()->SetActive(false);
        shop->vehicle_InfoUI = info("Vehicle_InfoUI", true);
        shop->deliver_AD = GameObject::Create("Deliver_AD");
        // Starts off, so the tests can tell an offer made over a running game from a shop opened
        // without one.
        shop->deliver_AD->SetActive(false);
        shop->miscPrice = text("MiscPrice");
        shop->itemCount_Text = text("ItemCount");
        shop->misc_Objects = group("Misc_Objects", nullptr, kItems);
        shop->misc_Objects->gameObject()->SetActive(false);
        shop->miscShop = GameObject::Create("MiscShop");
        shop->miscShop->SetActive(false);
        shop->misc_InfoUI = info("Misc_InfoUI", false);
        shop->UI_SFX_source = root->AddComponent<AudioSource>();
        // The play log records clips by name, and the sound checks compare these very names.
        shop->click_1 = Audio::clips().get("ui_click_1");
        shop->click_2 = Audio::clips().get("ui_click_2");
        shop->swipe = Audio::clips().get("ui_swipe");
        World::get().end_build();
        // The start reads the save file and looks for the game's stats. Whatever a test stores,
        // and make_game if it is wanted, must therefore come before make_shop.
        if (start) frames(1);
        return shop;
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) World::get().frame(kDt);
    }
    // Returns the clips played since the last call and empties the log. A bare call is used to
    // throw away the sounds of the preparation, so that the next call sees only the step under
    // test.
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (auto& p : Audio::mixer().playLog()) out.push_back(p.clip);
        Audio::mixer().clearPlayLog();
        return out;
    }
    // Counts whole lines equal to the text, from the mark on; a line that merely contains it does
    // not count.
    int logged(const std::string& line) const {
        int n = 0;
        for (size_t i = mark; i < Log::lines().size(); ++i) n += Log::lines()[i].text == line;
        return n;
    }
    std::string name_label(const Ref<Transform>& info) const { return child(info.get(), 0)->gameObject()->GetComponent<Text>()->text; }
    // The index is the child's position, so only 1 and 2 are valid: child 0 is the name and has no
    // slider.
    float slider(const Ref<Transform>& info, int i) const {
        return child(info.get(), i)->gameObject()->GetComponent<Slider>()->value();
    }
    template <class T>
    static std::vector<T> stored(const char* key) {
        // Callers index the result directly, so they may ask only after a step that has saved the
        // array.
        std::vector<T> v;
        SaveFile::Load(key, v);
        return v;
    }
    static int stored_money() {
        // Starts at -1, which no balance in these tests reaches, so a value that was not loaded
        // cannot pass for an empty purse.
        int m = -1;
        SaveFile::Load("money", m);
        return m;
    }
};

// --- start ---

TEST_F(ShopTest, StartReadsBackWhatIsStoredAsFarAsItGoes) {
    struct Case {
        const char* name;
        std::function<void()> store;
        int money;
        bool rifleOwned;
        int rifleAmmo, rocketAmmo;
        bool bikeOwned;
        int drinks, repairs;
    };
    // The three cases are an empty save, a full one, and arrays shorter than the shop's. In the
    // last one two weapons are stored, so the rocket keeps its 0 rounds, and one consumable, so
    // the drinks stay at the scene's 2. A short or empty array must neither shrink the shop's list
    // nor be read past its end.
    const Case cases[] = {
        {"nothing stored", [] {}, 100000000, false, 0, 0, false, 2, 0},
        {"every key",
         [] {
             SaveFile::Save("money", 777);
             // Only ownership and ammunition are filled in. Price and name are left alone, so the
             // later checks for 1200 and "Drink" show that the start takes over just the progress
             // and not the whole record.
             std::vector<Weapon_Info> w(3);
             w[1].purchased = true;
             w[1].ammo = 90;
             w[2].ammo = 4;
             w[0].purchased = true;
             SaveFile::Save("weapons", w);
             SaveFile::Save("vehicles", std::vector<Vehicles_Info>{{"", false, 0, 0, 0, 0}, {"", true, 0, 0, 0, 0}});
             SaveFile::Save("misc", std::vector<MISC_Info>{{4, "", 0, ""}, {9, "", 0, ""}, {1, "", 0, ""}});
         },
         777, true, 90, 4, true, 9, 1},
        {"shorter arrays",
         [] {
             std::vector<Weapon_Info> w(2);
             w[0].purchased = true;
             w[1].purchased = true;
             w[1].ammo = 40;
             SaveFile::Save("weapons", w);
             SaveFile::Save("vehicles", std::vector<Vehicles_Info>{});
             SaveFile::Save("misc", std::vector<MISC_Info>{{6, "", 0, ""}});
         },
         100000000, true, 40, 0, false, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // World and save are both wiped, or a case would see what the one before stored. The case
        // then writes its data before the shop starts and reads it.
        World::reset();
        SaveFile::DeleteFile();
        c.store();
        make_shop();
        EXPECT_EQ(shop->money, c.money);
        EXPECT_EQ(shop->moneyText->text, std::to_string(c.money));
        EXPECT_EQ(shop->Weapons[1]->purchased, c.rifleOwned);
        EXPECT_EQ(shop->Weapons[1]->ammo, c.rifleAmmo);
        EXPECT_EQ(shop->Weapons[2]->ammo, c.rocketAmmo);
        EXPECT_EQ(shop->Weapons[1]->price, 1200) << "prices keep the scene's values";
        EXPECT_EQ(shop->Vehicles[1].purchased, c.bikeOwned);
        EXPECT_EQ(shop->MISC[1].itemCount, c.drinks);
        EXPECT_EQ(shop->MISC[2].itemCount, c.repairs);
        EXPECT_EQ(shop->MISC[1].misc_name, "Drink");
    }
}

TEST_F(ShopTest, StartShowsTheFirstWeaponAndReportsNothingWithoutTheGame) {
    // No make_game here, and SetUp has emptied Player_Stats::Instance, so the shop has nobody to
    // report to and its reference stays empty.
    make_shop(5000);
    EXPECT_EQ(shop->current, 0);
    EXPECT_TRUE(shown(shop->weapon_Objects.get(), 0));
    EXPECT_FALSE(shown(shop->weapon_Objects.get(), 1));
    EXPECT_FALSE(shown(shop->weaponShop.get(), 0)) << "the pistol is owned: no buy panel";
    EXPECT_TRUE(shown(shop->weaponShop.get(), 1));
    EXPECT_FALSE(shop->swipeLeft->interactable);
    EXPECT_TRUE(shop->swipeRight->interactable);
    EXPECT_EQ(shop->shopButtons[0]->color, shop->selectedColor);
    EXPECT_EQ(shop->shopButtons[1]->color, shop->unselectedColor);
    EXPECT_EQ(name_label(shop->weapon_InfoUI), "Pistol");
    EXPECT_FALSE(shop->player_Stats);
    EXPECT_FALSE(shop->deliver_AD->activeSelf()) << "left as the scene has it";
}

TEST_F(ShopTest, OverTheGameItOpensTheRequestedItemAndOffersTheFreeDelivery) {
    make_game();
    // The game asks for a page through these three fields: the flag, the category and the index
    // within it. Here that is category 2, index 1, the drink.
    stats->open_Specific_Item = true;
    stats->_item = 2;
    stats->_current = 1;
    make_shop();
    EXPECT_EQ(shop->player_Stats.get(), stats);
    EXPECT_EQ(shop->Item, 2);
    EXPECT_EQ(shop->current, 1);
    // The request is used up at start; left standing, it would send the next opening of the shop
    // to the same page again.
    EXPECT_FALSE(stats->open_Specific_Item);
    EXPECT_TRUE(shop->misc_Objects->gameObject()->activeSelf());
    EXPECT_FALSE(shop->weapon_Objects->gameObject()->activeSelf());
    EXPECT_TRUE(shown(shop->misc_Objects.get(), 1));
    EXPECT_FALSE(shown(shop->misc_Objects.get(), 0));
    EXPECT_EQ(name_label(shop->misc_InfoUI), "Drink");
    EXPECT_EQ(shop->shopButtons[2]->color, shop->selectedColor);
    EXPECT_TRUE(shop->deliver_AD->activeSelf());
}

TEST_F(ShopTest, AnAmmunitionRequestWithNoWeaponEquippedStaysOnTheFirstWeapon) {
    make_game();
    // With three weapons in the list, 999 fits no position, so the shop has to fall back to index
    // 0 instead of using it as an index.
    stats->Buy_Ammo();   // weapon_Id 999: nothing chosen yet
    make_shop();
    EXPECT_EQ(shop->Item, 0);
    EXPECT_EQ(shop->current, 0);
    EXPECT_TRUE(shown(shop->weapon_Objects.get(), 0));
}

// --- buying ---

TEST_F(ShopTest, PurchasesChargeThePriceOnceEnoughMoneyIsThere) {
    struct Case {
        const char* name;
        int item, index, price;
        int moneyOffset;       // against the price
        // Owned cases have one more than the price, so the refusal can only come from the
        // ownership and not from the money.
        bool alreadyOwned;
        bool bought;
        const char* key;       // the array written besides "money"
    };
    // One short, exact and one more fix the limit: money equal to the price is enough. The rocket
    // at 5000 is refused with 4999 and leaves 0 when bought with 5000.
    const Case cases[] = {
        {"consumable, one short", 2, 1, 30, -1, false, false, "misc"},
        {"consumable, exactly", 2, 1, 30, 0, false, true, "misc"},
        {"consumable, more", 2, 1, 30, 1, false, true, "misc"},
        {"vehicle, one short", 1, 1, 900, -1, false, false, "vehicles"},
        {"vehicle, exactly", 1, 1, 900, 0, false, true, "vehicles"},
        {"vehicle, owned", 1, 1, 900, 1, true, false, "vehicles"},
        {"weapon, one short", 0, 2, 5000, -1, false, false, "weapons"},
        {"weapon, exactly", 0, 2, 5000, 0, false, true, "weapons"},
        {"weapon, more", 0, 2, 5000, 1, false, true, "weapons"},
        {"weapon, owned", 0, 0, 0, 1, true, false, "weapons"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::reset();
        SaveFile::DeleteFile();
        int money = c.price + c.moneyOffset;
        // Only the vehicle needs a stored record to be owned; the pistol is owned from the start.
        // This puts a "vehicles" key into the file beforehand, which is why the key checks below
        // leave this case out.
        if (c.item == 1 && c.alreadyOwned)
            SaveFile::Save("vehicles", std::vector<Vehicles_Info>{{"", false, 0, 0, 0, 0}, {"", true, 0, 0, 0, 0}});
        make_shop(money);
        shop->SelectItem_Type(c.item);
        shop->OpenSpecific_Item(c.index);
        // Drops the click and swipe sounds of getting to the page, so that only the sound of
        // Purchase is compared.
        sounds();
        shop->Purchase();

        int after = c.bought ? money - c.price : money;
        EXPECT_EQ(shop->money, after);
        EXPECT_EQ(shop->moneyText->text, std::to_string(after));
        EXPECT_TRUE(shop->popText->gameObject()->activeSelf());
        if (c.bought) {
            EXPECT_EQ(shop->popText->text, "- " + std::to_string(c.price));
            EXPECT_EQ(sounds(), std::vector<std::string>{"ui_click_2"});
            EXPECT_EQ(stored_money(), after);
            EXPECT_TRUE(SaveFile::KeyExists(c.key));
        } else {
            EXPECT_EQ(shop->popText->text, "Insufficient Money");
            EXPECT_EQ(sounds(), std::vector<std::string>{"ui_click_1"});
            // A refusal must not write anything: neither the balance nor the array of the
            // category.
            EXPECT_FALSE(SaveFile::KeyExists("money"));
            if (!c.alreadyOwned) { EXPECT_FALSE(SaveFile::KeyExists(c.key)); }
        }
        // A purchase saves the money and the array of its own category; the other two arrays stay
        // out of the file.
        for (const char* other : {"misc", "vehicles", "weapons"})
            if (std::string(other) != c.key && !(c.item == 1 && c.alreadyOwned)) { EXPECT_FALSE(SaveFile::KeyExists(other)) << other; }

        if (c.item == 2) {
            // One purchase adds a pack of five, so the two drinks of the scene become seven.
            EXPECT_EQ(shop->MISC[1].itemCount, c.bought ? 7 : 2);
            EXPECT_EQ(shop->itemCount_Text->text, std::to_string(shop->MISC[1].itemCount));
            if (c.bought) { EXPECT_EQ(stored<MISC_Info>("misc")[1].itemCount, 7); }
        } else if (c.item == 1) {
            EXPECT_EQ(shop->Vehicles[1].purchased, c.bought || c.alreadyOwned);
            // Child 1 is the owner's panel, so buying must switch the page over at once, without
            // browsing away and back.
            EXPECT_EQ(shown(shop->vehicleShop.get(), 1), c.bought || c.alreadyOwned);
            if (c.bought) { EXPECT_TRUE(stored<Vehicles_Info>("vehicles")[1].purchased); }
        } else {
            EXPECT_EQ(shop->Weapons[size_t(c.index)]->purchased, c.bought || c.alreadyOwned);
            EXPECT_EQ(shown(shop->weaponShop.get(), 1), c.bought || c.alreadyOwned);
            if (c.bought) { EXPECT_TRUE(stored<Weapon_Info>("weapons")[2].purchased); }
        }
    }
}

TEST_F(ShopTest, ConsumablesCanBeBoughtAgainAndAgain) {
    make_shop(100);
    shop->SelectItem_Type(2);
    // The kit costs 50: 100 goes to 50, then to 0, and the third purchase finds nothing left. Two
    // packs of five on top of the one held give 11.
    for (int i = 1; i <= 3; ++i) shop->Purchase();
    EXPECT_EQ(shop->MISC[0].itemCount, 1 + 2 * 5) << "the third is refused";
    EXPECT_EQ(shop->money, 0);
    EXPECT_EQ(stored<MISC_Info>("misc")[0].itemCount, 11);
}

TEST_F(ShopTest, OverTheGameEveryChangeIsReportedAndTheWeaponRecordIsShared) {
    make_game(1);
    make_shop(20000);
    // A weapon: the very record goes to the stats and unlocks on the wheel with its ammunition.
    shop->swipeNext(1);
    // The balance runs 20000 - 1200 = 18800 for the rifle, 18500 after a pack for 300, 18470 after
    // a drink for 30 and 16470 after the coupe for 2000. The stats must follow at each step.
    shop->Purchase();
    EXPECT_EQ(stats->money, 18800);
    // Compares addresses, not contents. Because both sides hold the same record, the ammunition
    // bought next shows up in the stats as well. It is an ASSERT since the checks that follow
    // depend on it.
    ASSERT_EQ(stats->Weapons[1].get(), shop->Weapons[1].get());
    EXPECT_TRUE(wheel->IsUnlocked(1));
    shop->BuyAmmo();
    EXPECT_EQ(stats->Weapons[1]->ammo, 20);
    EXPECT_EQ(stats->money, 18500);
    // A consumable: count and money.
    shop->SelectItem_Type(2);
    shop->swipeNext(1);
    shop->Purchase();
    EXPECT_EQ(stats->MISC[1].itemCount, 7);
    EXPECT_EQ(stats->money, 18470);
    // A vehicle: money only.
    shop->SelectItem_Type(1);
    shop->Purchase();
    EXPECT_EQ(stats->money, 16470);
    // Buying does not deliver: 999 still means that no vehicle is waiting.
    EXPECT_EQ(stats->vehicle_Id, 999);

    // The record outlives the shop that handed it over.
    std::shared_ptr<Weapon_Info> rifle = shop->Weapons[1];
    // The pointer is copied first because the shop must not be read once it is destroyed. The
    // frame afterwards lets the destruction take effect before the stats' record is looked at
    // again.
    Destroy(shop->gameObject());
    frames(1);
    EXPECT_EQ(stats->Weapons[1].get(), rifle.get());
    EXPECT_EQ(stats->Weapons[1]->ammo, 20);
}

TEST_F(ShopTest, AmmunitionPacksAddTheClipForItsPriceWithoutLimit) {
    make_shop(1000);
    // The pistol's pack costs 100 and holds 10 rounds, so nine packs turn 1000 into 100 and 30
    // rounds into 120. The tenth uses up the last 100 exactly, and the eleventh is refused.
    for (int i = 0; i < 9; ++i) shop->BuyAmmo();
    EXPECT_EQ(shop->Weapons[0]->ammo, 30 + 9 * 10);
    EXPECT_EQ(shop->money, 100);
    EXPECT_EQ(shop->ammoText->text, "120");
    EXPECT_EQ(stored<Weapon_Info>("weapons")[0].ammo, 120);
    shop->BuyAmmo();
    EXPECT_EQ(shop->Weapons[0]->ammo, 130) << "money equal to the price buys";
    EXPECT_EQ(shop->money, 0);
    shop->BuyAmmo();
    EXPECT_EQ(shop->popText->text, "Insufficient Money");
    EXPECT_EQ(shop->Weapons[0]->ammo, 130);
    EXPECT_EQ(stored_money(), 0);
}

TEST_F(ShopTest, CountsHoldAtTheTopOfTheirRange) {
    make_shop(1000);
    // A pack of ten would go five past the largest int, which is undefined behaviour for signed
    // numbers in C++. The count must stop at the maximum, and that value must also be the one
    // saved.
    shop->Weapons[0]->ammo = std::numeric_limits<int>::max() - 5;
    shop->BuyAmmo();
    EXPECT_EQ(shop->Weapons[0]->ammo, std::numeric_limits<int>::max());
    EXPECT_EQ(stored<Weapon_Info>("weapons")[0].ammo, std::numeric_limits<int>::max());
    shop->SelectItem_Type(2);
    // The same rule for consumables: one below the maximum plus a pack of five stops at the
    // maximum. The 900 left after the ammunition easily covers the price of 50.
    shop->MISC[0].itemCount = std::numeric_limits<int>::max() - 1;
    shop->Purchase();
    EXPECT_EQ(shop->MISC[0].itemCount, std::numeric_limits<int>::max());
}

// --- delivery ---

TEST_F(ShopTest, DeliveryNeedsTheGameAndTheFee) {
    struct Case {
        const char* name;
        bool game;
        int money;
        const char* pop;
        int after;
    };
    // The coupe's fee is 100, so 99 is refused and 100 is enough and leaves 0. Without the game
    // even 5000 does not help, as there is nobody to deliver to.
    const Case cases[] = {
        {"over the home", false, 5000, "Open Game Scene to Deliver", 5000},
        {"short of money", true, 99, "Insufficient Money", 99},
        {"in the game", true, 100, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::reset();
        Player_Stats::Instance = nullptr;
        SaveFile::DeleteFile();
        if (c.game) make_game(c.money);
        // Makes the coupe an owned vehicle. It has to be written after the file is deleted and
        // before the shop starts.
        SaveFile::Save("vehicles", std::vector<Vehicles_Info>{{"", true, 0, 0, 0, 0}});
        make_shop(c.money);
        shop->SelectItem_Type(1);
        shop->DeliverVehicle();
        EXPECT_EQ(shop->money, c.after);
        EXPECT_EQ(shop->popText->text, c.pop);
        bool delivered = std::string(c.pop).empty();
        // The balance is saved only when a fee was really charged; both refusals leave the file
        // without it.
        EXPECT_EQ(SaveFile::KeyExists("money"), delivered);
        // Without the game there are no stats in this world, so the checks below have nothing to
        // read.
        if (!c.game) continue;
        // The stats keep the index of the vehicle on its way, 0 for the coupe, and 999 while none
        // is waiting.
        EXPECT_EQ(stats->vehicle_Id, delivered ? 0 : 999);
        EXPECT_EQ(stats->Deliver_Here_Button->activeSelf(), delivered);
        if (delivered) { EXPECT_EQ(stats->money, 0); }
    }
}

TEST_F(ShopTest, ADeliveryWaitingRefusesASecondOneBeforeAnythingIsCharged) {
    make_game();
    // Both vehicles are owned, so the second delivery can be refused for no other reason than the
    // first one waiting.
    SaveFile::Save("vehicles", std::vector<Vehicles_Info>{{"", true, 0, 0, 0, 0}, {"", true, 0, 0, 0, 0}});
    make_shop(1000);
    shop->SelectItem_Type(1);
    shop->DeliverVehicle();
    ASSERT_EQ(stats->vehicle_Id, 0);
    EXPECT_EQ(shop->money, 900);

    // The paid way and the advertised way are both refused while the first vehicle waits.
    shop->swipeNext(1);
    shop->DeliverVehicle();
    EXPECT_EQ(shop->popText->text, Shop_System::kDeliveryWaiting);
    EXPECT_EQ(shop->money, 900);
    EXPECT_EQ(stored_money(), 900);
    EXPECT_EQ(stats->vehicle_Id, 0);
    // Cleared so that the next check cannot pass on the text left by the paid attempt.
    shop->popText->text.clear();
    // No advertisement component exists in this test, yet the message is about the waiting
    // delivery. That check therefore comes before the one for an available advertisement.
    shop->Watch_AD_To_Get_Item();
    EXPECT_EQ(shop->popText->text, Shop_System::kDeliveryWaiting);
    EXPECT_FALSE(Actions::Givereward.contains(shop, &Shop_System::Give_REWARD)) << "no advertisement was offered";

    // Once placed, the next delivery goes through.
    stats->DeliverVehicle_Here();
    // The shop is still on the bike, whose fee is 50: 900 becomes 850. Placing the first vehicle
    // freed the slot in the stats.
    shop->DeliverVehicle();
    EXPECT_EQ(stats->vehicle_Id, 1);
    EXPECT_EQ(shop->money, 850);
}

// --- the advertisement reward ---

struct ShopAdTest : ShopTest {
    Clipcast_Ads* ads = nullptr;

    // Runs frames until an advertisement can be shown. The ASSERT leaves only this function when
    // it fails; the calling test goes on.
    void make_ads() {
        World::get().begin_build();
        ads = GameObject::Create("Clipcast")->AddComponent<Clipcast_Ads>();
        ads->rewardedId = "sim-rewarded";
        World::get().end_build();
        ASSERT_TRUE(until([&] { return ads->CanShowAD(); }));
    }
    // Tests the condition before each frame and once more after the last, so a condition that
    // already holds costs no frame. The limit of 200 frames, 20 seconds of game time, keeps a
    // failed wait from hanging the run.
    static bool until(const std::function<bool()>& done, int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    // Waits for the closing message since the mark and for the next advertisement to be ready. A
    // test that shows a second one must move the mark first, or the first closing message would
    // satisfy the wait at once.
    bool watched() { return until([&] { return ads->CanShowAD() && logged("Rewarded ad full screen content closed.") > 0; }); }
};

TEST_F(ShopAdTest, TheRewardFollowsThePageShownAndComesOncePerAdvertisement) {
    struct Case {
        const char* name;
        int item, index;
        // The fixture is passed in because the lambdas capture nothing; that lets them sit in a
        // constant table built before the objects of the case exist.
        std::function<void(ShopTest&)> check;
    };
    const Case cases[] = {
        {"weapon: three clips", 0, 1,
         [](ShopTest& t) {
             // Three clips of 20 on an empty rifle make 60. The stats must end up with the shop's
             // own record here too, just as after a purchase.
             EXPECT_EQ(t.shop->Weapons[1]->ammo, 60);
             EXPECT_EQ(t.shop->ammoText->text, "60");
             EXPECT_EQ(stored<Weapon_Info>("weapons")[1].ammo, 60);
             EXPECT_EQ(t.stats->Weapons[1].get(), t.shop->Weapons[1].get());
         }},
        {"consumable: fifteen", 2, 2,
         [](ShopTest& t) {
             // Fifteen is three packs of five, added to the 0 held, and it must reach the page,
             // the save and the stats alike.
             EXPECT_EQ(t.shop->MISC[2].itemCount, 15);
             EXPECT_EQ(stored<MISC_Info>("misc")[2].itemCount, 15);
             EXPECT_EQ(t.stats->MISC[2].itemCount, 15);
         }},
        {"vehicle: a free delivery", 1, 1,
         [](ShopTest& t) {
             EXPECT_EQ(t.stats->vehicle_Id, 1);
             EXPECT_TRUE(t.stats->Deliver_Here_Button->activeSelf());
             // A paid delivery saves the balance, so the missing key shows that this one went
             // through without a charge.
             EXPECT_FALSE(SaveFile::KeyExists("money"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::reset();
        Player_Stats::Instance = nullptr;
        SaveFile::DeleteFile();
        Actions::Givereward.clear();
        // Moved for every case, so that the count of one below is per case and not a running
        // total.
        mark = Log::lines().size();
        make_ads();
        make_game(500);
        make_shop(500);
        shop->SelectItem_Type(c.item);
        shop->OpenSpecific_Item(c.index);
        shop->Watch_AD_To_Get_Item();
        // The shop subscribes when it offers the advertisement, before any reward can arrive.
        EXPECT_TRUE(Actions::Givereward.contains(shop, &Shop_System::Give_REWARD));
        ASSERT_TRUE(watched());
        EXPECT_EQ(logged("-------------reward given"), 1);
        EXPECT_EQ(shop->money, 500) << "the reward is free";
        c.check(*this);
        EXPECT_FALSE(Actions::Givereward.contains(shop, &Shop_System::Give_REWARD));
        // The shop must have unsubscribed on being paid. If it were still listening, this call
        // would log a second reward.
        Actions::Givereward.invoke();   // a reward earned elsewhere later
        EXPECT_EQ(logged("-------------reward given"), 1);
    }
}

TEST_F(ShopAdTest, AnAdvertisementClosedEarlyLeavesOneRewardForTheNext) {
    make_ads();
    make_shop();
    shop->SelectItem_Type(2);
    // Closed early, the advertisement ends without a reward. The count stays at 1 and the shop
    // goes on listening.
    Ads::simulated().settings.closeEarly = true;
    shop->Watch_AD_To_Get_Item();
    ASSERT_TRUE(watched());
    EXPECT_EQ(shop->MISC[0].itemCount, 1);
    EXPECT_TRUE(Actions::Givereward.contains(shop, &Shop_System::Give_REWARD));
    // A second offer subscribes once; the next reward gives once.
    Ads::simulated().settings.closeEarly = false;
    // Without a new mark the closing message of the first advertisement would end the next wait
    // too soon.
    mark = Log::lines().size();
    shop->Watch_AD_To_Get_Item();
    ASSERT_TRUE(watched());
    // 1 + 15 = 16. Had the second offer subscribed the shop again, the reward would have been paid
    // twice and the count would be 31.
    EXPECT_EQ(shop->MISC[0].itemCount, 16);
}

TEST_F(ShopAdTest, NoRewardReachesADestroyedShopAndNoAdvertisementMeansAPopUp) {
    make_ads();
    make_shop();
    Ads::simulated().settings.closeEarly = true;
    shop->Watch_AD_To_Get_Item();
    // The offer is still open when the shop goes. Its destruction has to remove the subscription,
    // or the call below would reach an object that no longer exists.
    Destroy(shop->gameObject());
    frames(1);
    EXPECT_TRUE(Actions::Givereward.empty());
    Actions::Givereward.invoke();
    EXPECT_EQ(logged("-------------reward given"), 0);

    Ads::simulated().settings.closeEarly = false;
    make_shop();
    // Waits until the advertisement closed early is off the screen and the next one is loaded;
    // otherwise there would be nothing for the next line to show.
    ASSERT_TRUE(watched());
    // Shown directly and not through the shop, which uses up the only one loaded. The shop must
    // then answer with the pop-up and must not subscribe.
    ads->ShowRewardedAd();   // on screen: none to offer now
    shop->Watch_AD_To_Get_Item();
    EXPECT_EQ(shop->popText->text, "ADs not Available");
    EXPECT_FALSE(Actions::Givereward.contains(shop, &Shop_System::Give_REWARD));
}

// --- browsing ---

TEST_F(ShopTest, TheInformationPanelShowsRatingsOnTheirScalesAndPlainNumbers) {
    make_shop();
    shop->swipeNext(1);
    EXPECT_EQ(name_label(shop->weapon_InfoUI), "Rifle");
    EXPECT_FLOAT_EQ(slider(shop->weapon_InfoUI, 1), 0.4f);   // damage 4 of 10
    EXPECT_FLOAT_EQ(slider(shop->weapon_InfoUI, 2), 1.0f);   // clip 20 of 20
    EXPECT_EQ(shop->weaponPrice->text, "1200");
    EXPECT_EQ(shop->ammoPrice->text, "300");
    EXPECT_EQ(shop->clipSize->text, "+20");
    EXPECT_EQ(shop->ammoText->text, "0");
    shop->swipeNext(-1);
    // The pistol's clip of 10 against the scale of 20 gives one half; the value must be set anew
    // on each step, as the rifle left the slider at 1.
    EXPECT_FLOAT_EQ(slider(shop->weapon_InfoUI, 2), 0.5f);
    shop->SelectItem_Type(1);
    EXPECT_EQ(name_label(shop->vehicle_InfoUI), "Coupe");
    EXPECT_FLOAT_EQ(slider(shop->vehicle_InfoUI, 1), 0.8f);    // speed 200 of 250
    EXPECT_FLOAT_EQ(slider(shop->vehicle_InfoUI, 2), 0.6f);    // efficiency 60 of 100
    EXPECT_EQ(shop->vehiclePrice->text, "2000");
    shop->SelectItem_Type(2);
    shop->swipeNext(1);
    EXPECT_EQ(name_label(shop->misc_InfoUI), "Drink");
    // Consumables have no ratings: the first row carries the description as text.
    EXPECT_EQ(child(shop->misc_InfoUI.get(), 1)->gameObject()->GetComponent<Text>()->text, "stamina");
    EXPECT_EQ(shop->miscPrice->text, "30");
    EXPECT_EQ(shop->itemCount_Text->text, "2");
}

TEST_F(ShopTest, ArrowsStopAtBothEndsOfEveryCategory) {
    make_shop();
    for (int item : {0, 1, 2}) {
        SCOPED_TRACE(item);
        shop->SelectItem_Type(item);
        int n = item == 1 ? kVehicles : item == 0 ? kWeapons : kItems;
        EXPECT_FALSE(shop->swipeLeft->interactable);
        EXPECT_TRUE(shop->swipeRight->interactable);
        // Drops the sound of choosing the category, so that exactly one swipe sound per step is
        // left: two for the weapons, one for the vehicles.
        sounds();
        for (int i = 1; i < n; ++i) shop->swipeNext(1);
        EXPECT_EQ(sounds(), std::vector<std::string>(size_t(n - 1), "ui_swipe"));
        EXPECT_EQ(shop->current, n - 1);
        EXPECT_TRUE(shop->swipeLeft->interactable);
        EXPECT_FALSE(shop->swipeRight->interactable);
        // The button is already disabled, but swipeNext is called directly here, so the method
        // itself has to hold the limit.
        shop->swipeNext(1);
        EXPECT_EQ(shop->current, n - 1) << "never past the last";
        shop->OpenSpecific_Item(0);
        EXPECT_FALSE(shop->swipeLeft->interactable);
    }
}

TEST_F(ShopTest, ChoosingTheShownCategoryOnlyClicks) {
    make_shop();
    shop->swipeNext(1);
    sounds();
    // Category 0 is already open, so this must not start it afresh: the rifle stays at index 1
    // instead of going back to the pistol.
    shop->SelectItem_Type(0);
    EXPECT_EQ(sounds(), std::vector<std::string>{"ui_click_1"});
    EXPECT_EQ(shop->current, 1);
    EXPECT_TRUE(shown(shop->weapon_Objects.get(), 1));
}

TEST_F(ShopTest, CategoriesSwapShowcasesAndPanelsAndLoadTheShowroomOnce) {
    make_shop();
    // The step may be larger than one: this goes from the pistol straight to the rocket.
    shop->swipeNext(2);
    shop->SelectItem_Type(1);
    EXPECT_FALSE(shown(shop->weapon_Objects.get(), 2)) << "the weapon shown is put away";
    EXPECT_FALSE(shop->weapon_Objects->gameObject()->activeSelf());
    EXPECT_FALSE(shop->weaponShop->gameObject()->activeSelf());
    EXPECT_TRUE(shop->vehicle_Objects->gameObject()->activeSelf());
    EXPECT_TRUE(shop->vehicleShop->gameObject()->activeSelf());
    EXPECT_TRUE(shown(shop->vehicle_Objects.get(), 0));
    EXPECT_TRUE(shown(shop->vehicleShop.get(), 0)) << "not owned: the buy panel";
    EXPECT_TRUE(SceneManager::IsLoaded(Shop_System::kShowroomScene));
    // Gives the showroom time to be built. It already counts as loaded before any frame has run,
    // but its objects come later.
    frames(2);
    shop->SelectItem_Type(0);
    // Coming back to a category begins at its first entry; the rocket shown before is not
    // remembered.
    EXPECT_TRUE(shown(shop->weapon_Objects.get(), 0));
    EXPECT_EQ(shop->weaponPrice->text, "0");
    shop->SelectItem_Type(1);
    frames(2);
    // The second visit to the vehicles must not load the scene again, or two showrooms would stand
    // in the world.
    EXPECT_EQ(World::get().find_all<Vehicle_Models>().size(), 1u) << "one showroom";
    shop->SelectItem_Type(2);
    EXPECT_TRUE(shop->miscShop->activeSelf());
    EXPECT_FALSE(shop->vehicleShop->gameObject()->activeSelf());
    EXPECT_TRUE(shown(shop->misc_Objects.get(), 0));
}

TEST_F(ShopTest, AQuickBrowseBeforeTheShowroomIsLiveKeepsTheShopsOwnShowcase) {
    make_shop();
    Transform* own = shop->vehicle_Objects.get();
    shop->SelectItem_Type(1);
    shop->swipeNext(1);   // the showroom is still loading
    // The flag stays set until the shop has changed over to the showroom's models. Until then
    // browsing has to work on the shop's own group, since the other does not exist yet.
    EXPECT_TRUE(shop->once);
    EXPECT_EQ(shop->vehicle_Objects.get(), own);
    EXPECT_TRUE(shown(own, 1));
    EXPECT_FALSE(shown(own, 0));

    frames(2);
    ASSERT_TRUE(Vehicle_Models::Instance);
    // The changeover happens on the next step of browsing, not when the scene arrives. This step
    // goes back to index 0 and must show it on the turntable, with the old group switched off.
    shop->swipeNext(-1);
    EXPECT_FALSE(shop->once);
    EXPECT_FALSE(own->gameObject()->activeSelf());
    Transform* table = Vehicle_Models::Instance->VehiclesModels.get();
    EXPECT_EQ(shop->vehicle_Objects.get(), table);
    EXPECT_TRUE(Vehicle_Models::Instance->turnTable->activeSelf());
    EXPECT_TRUE(shown(table, 0));
    EXPECT_FALSE(shown(table, 1));
    EXPECT_EQ(shop->current, 0);
}

TEST_F(ShopTest, DestroyingTheShopUnloadsTheShowroomAndEndsTheOffer) {
    make_shop();
    shop->SelectItem_Type(1);
    frames(2);
    // Subscribes without an advertisement, so the empty list at the end can only come from the
    // shop's own clean-up.
    shop->Activate_Listener(true);
    Destroy(shop->gameObject());
    // Destruction and unloading take effect over the following frames, so the results are checked
    // only after them.
    frames(2);
    EXPECT_FALSE(SceneManager::IsLoaded(Shop_System::kShowroomScene));
    EXPECT_FALSE(Vehicle_Models::Instance);
    EXPECT_TRUE(Actions::Givereward.empty());
}

// The mouse is the finger: a press and release one pixel apart, from the window's own events.
TEST_F(ShopTest, ASwipeOfOnePixelEitherWayBrowsesWhereTheArrowAllows) {
    make_shop();
    // Input is shared by all tests; it is reset here and at the end so that no finger position
    // carries over in either direction.
    Input::Reset();
    WindowInput window;
    // The program's frame begins with the input step.
    auto frame = [] {
        // Has to come before the world's frame, so that the shop sees the window events handed
        // over just before.
        Input::BeginFrame();
        frames(1);
    };
    // Press and release are given a frame each, so the shop can note the start before it compares
    // the end. The heights default to the same value, which leaves a level swipe.
    auto swipe = [&](int fromX, int toX, int y0 = 300, int y1 = 300) {
        WindowEvent down;
        down.type = WindowEvent::Type::MouseDown;
        down.button = 1;
        down.x = fromX;
        down.y = y0;
        window.handle(down);
        frame();
        WindowEvent up = down;
        up.type = WindowEvent::Type::MouseUp;
        up.x = toX;
        up.y = y1;
        window.handle(up);
        frame();
    };
    struct Case {
        const char* name;
        int from, to, y1;
        int current;
    };
    // The cases build on each other and must keep their order: the index goes 1, 2, 2, 2, 1, 0, 0.
    // Only the horizontal direction counts: a straight drop does nothing, and 200 pixels move one
    // item just as one pixel does.
    const Case cases[] = {
        {"left by one: next", 500, 499, 300, 1},
        {"left again: last", 500, 499, 300, 2},
        {"left at the end: stays", 500, 499, 300, 2},
        {"straight down: nothing", 500, 500, 100, 2},
        {"right by one: previous", 500, 501, 300, 1},
        {"right again: first", 700, 900, 300, 0},
        {"right at the start: stays", 500, 501, 300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        swipe(c.from, c.to, 300, c.y1);
        EXPECT_EQ(shop->current, c.current);
    }
    // The last case ran from 500 to 501. The points must be kept in whole window pixels, or a
    // swipe of one pixel could get lost.
    EXPECT_FLOAT_EQ(shop->endTouchPos.x - shop->startTouchPos.x, 1);
    Input::Reset();
}

TEST_F(ShopTest, TheTurntableTurnsOnRealTimeUnderAPausedGame) {
    World::get().begin_build();
    auto* table = GameObject::Create("TurnTable")->AddComponent<TurnTable>();
    table->rotate = {0, 30, 0};
    World::get().end_build();
    // With the scale at 0 scaled time stands still, so any turning must come from the unscaled
    // frame time.
    Time::timeScale = 0;
    frames(10);
    // Put back before the check, because the scale is static and SetUp does not reset it.
    Time::timeScale = 1;
    // Ten frames of 0.1 s at 30 degrees per second give 30; the tolerance allows for rounding in
    // the ten additions.
    EXPECT_NEAR(table->transform()->localEulerAngles().y, 30, 1e-3);
}

} // namespace
