// Loading the saved records into the scene's arrays, the money and consumable writes, and the interstitial timer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/SaveFile.h"
#include "game/combat/Weapon_Wheel.h"
#include "game/frame/Player_Stats.h"
#include "tests/game/WheelSegments.h"

using namespace engine;

namespace {

// Exercises the player's money, weapon and consumable records against a save file in a temporary
// directory, and the timer that decides when an interstitial is loaded and shown. The fixture
// empties the world and points storage at its own directory, then make() builds a small scene
// whose stats read the save as the build ends. Anything a test wants loaded must therefore be
// saved before make(), while later operations are checked by reading the stored keys back. The
// fake kit only counts calls, and counts a show only when it is asked for immediately.
struct FakeKit : InterstitialKit {
    int loads = 0, shows = 0;
    void LoadInterstitial() override { ++loads; }
    void ShowInterstitial(bool immediately) override { shows += immediately ? 1 : 0; }
};

struct PlayerStatsTest : ::testing::Test {
    std::filesystem::path dir;
    Weapon_Wheel* wheel = nullptr;

    void SetUp() override {
        World::reset();
        // A stats object left registered by an earlier test would make the next one count as a
        // duplicate, and duplicates are removed.
        Player_Stats::Instance = nullptr;
        // Seed plus test name gives each test its own directory, so one test's save can't be
        // loaded by another.
        dir = std::filesystem::temp_directory_path() /
              ("citygame-stats-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        DataDir::set(dir);
        // Must follow the directory change, so that storage is read again from the new, empty
        // place.
        SaveFile::reload();
    }
    void TearDown() override {
        World::reset();
        // The fake kit is a local of the test body and is already gone here, so the pointer must
        // not outlive the test.
        InterstitialKit::set_instance(nullptr);
        std::filesystem::remove_all(dir);
    }

    // A scene's stats: three weapons (0 owned with 30 rounds) and two consumables.
    Player_Stats* make(int money = 100) {
        // The fields are filled in between begin_build and end_build because the stored values are
        // laid over them when the build ends; arrays filled later would miss the load.
        World::get().begin_build();
        GameObject* o = GameObject::Create("Player");
        GameObject::Create("Model", o->transform());
        auto* s = o->AddComponent<Player_Stats>();
        s->money = money;
        for (int i = 0; i < 3; ++i) {
            auto w = std::make_shared<Weapon_Info>();
            w->id = i;
            w->purchased = i == 0;
            w->ammo = 30 + i;
            s->Weapons.push_back(w);
        }
        s->MISC = {MISC_Info{1, "kit", 10, ""}, MISC_Info{2, "drink", 5, ""}};
        wheel = GameObject::Create("Wheel")->AddComponent<Weapon_Wheel>();
        add_wheel_segments(wheel);
        s->weapon_Wheel = wheel;
        World::get().end_build();
        return s;
    }
};

TEST_F(PlayerStatsTest, NothingStoredKeepsSceneValues) {
    Player_Stats* s = make(250);
    EXPECT_EQ(s->money, 250);
    EXPECT_TRUE(s->Weapons[0]->purchased);
    EXPECT_EQ(s->Weapons[1]->ammo, 31);
    EXPECT_EQ(s->MISC[1].itemCount, 2);
    // Weapon 0 is owned in the scene, yet its wheel slot stays locked: with nothing stored, the
    // scene's own flag does not unlock it.
    EXPECT_FALSE(wheel->IsUnlocked(0));
}

TEST_F(PlayerStatsTest, LoadsOwnershipAmmoOfOwnedOnlyAndCountsAsFarAsStored) {
    SaveFile::Save("money", 777);
    // Weapon 1 bought with 90 rounds; weapon 0 sold (its stored ammo is ignored); only two weapons stored.
    std::vector<Weapon_Info> stored(2);
    stored[0].purchased = false;
    stored[0].ammo = 5;
    stored[1].purchased = true;
    stored[1].ammo = 90;
    stored[1].price = 999999;   // other fields never come back
    SaveFile::Save("weapons", stored);
    // One stored entry against two in the scene: slot 0 takes the count 7 and slot 1 keeps its 2.
    SaveFile::Save("misc", std::vector<MISC_Info>{MISC_Info{7, "x", 0, ""}});
    Player_Stats* s = make();
    EXPECT_EQ(s->money, 777);
    EXPECT_FALSE(s->Weapons[0]->purchased);
    EXPECT_EQ(s->Weapons[0]->ammo, 30);
    EXPECT_TRUE(s->Weapons[1]->purchased);
    EXPECT_EQ(s->Weapons[1]->ammo, 90);
    EXPECT_EQ(s->Weapons[1]->price, 0);
    EXPECT_TRUE(wheel->IsUnlocked(1));
    EXPECT_FALSE(s->Weapons[2]->purchased);   // beyond the stored array: scene value
    EXPECT_EQ(s->MISC[0].itemCount, 7);
    EXPECT_EQ(s->MISC[1].itemCount, 2);
}

TEST_F(PlayerStatsTest, MoneyAndConsumableOperationsWriteAtOnce) {
    Player_Stats* s = make(100);
    s->Reward_Money(50);
    // 100 + 50 - 200 = -50, and that negative balance is what gets stored.
    s->DeductMoney(200);   // no lower bound
    int stored = 0;
    ASSERT_TRUE(SaveFile::Load("money", stored));
    EXPECT_EQ(stored, -50);
    // Sets the balance to 5 rather than adding 5, which is why EnoughMoney passes at 5 and fails
    // at 6 below.
    s->UpdateMoney(5);     // the shop saves; nothing written here
    ASSERT_TRUE(SaveFile::Load("money", stored));
    EXPECT_EQ(stored, -50);
    s->Reward_MISC(1, 3);
    s->Use_MISC(0);
    std::vector<MISC_Info> misc;
    ASSERT_TRUE(SaveFile::Load("misc", misc));
    EXPECT_EQ(misc[0].itemCount, 0);
    EXPECT_EQ(misc[1].itemCount, 5);
    EXPECT_TRUE(s->EnoughMoney(5));
    EXPECT_FALSE(s->EnoughMoney(6));
}

TEST_F(PlayerStatsTest, MoneyAndCountsStopAtTheEndsOfTheirRangeAndAreSavedSo) {
    const int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        int start;
        std::function<void(Player_Stats&)> op;
        int money, count;   // money and the first item's count afterwards, as saved
    };
    // Results past either end are clamped, not wrapped. Deducting kMin from -100 adds 2147483648
    // and gives 2147483548, which is kMax - 99 and still fits; deducting kMax would pass kMin and
    // stops there. In the last row the count goes 1 + kMin = kMin + 1, and using one item lands
    // exactly on kMin.
    const Case cases[] = {
        {100, [](Player_Stats& s) { s.Reward_Money(kMax); }, kMax, 1},
        {kMax, [](Player_Stats& s) { s.Reward_Money(1); }, kMax, 1},
        {-100, [](Player_Stats& s) { s.DeductMoney(kMax); }, kMin, 1},
        {-100, [](Player_Stats& s) { s.DeductMoney(kMin); }, kMax - 99, 1},
        {0, [](Player_Stats& s) { s.Reward_Money(kMin); }, kMin, 1},
        {0, [](Player_Stats& s) { s.Reward_MISC(0, kMax); }, 0, kMax},
        {0, [](Player_Stats& s) { s.Reward_MISC(0, kMin); s.Use_MISC(0); }, 0, kMin},
    };
    for (const Case& c : cases) {
        World::reset();
        // Without this the money saved by the previous case would replace c.start during make().
        SaveFile::DeleteFile();
        Player_Stats* s = make(c.start);
        c.op(*s);
        EXPECT_EQ(s->money, c.money);
        EXPECT_EQ(s->MISC[0].itemCount, c.count);
        // Preset to the starting value because the consumable cases don't touch money; if no key
        // exists the comparison still holds.
        int stored = c.start;
        SaveFile::Load("money", stored);
        EXPECT_EQ(stored, c.money);
        std::vector<MISC_Info> misc;
        // The money cases may leave no consumables stored, so the saved count is checked only
        // where there is one.
        if (SaveFile::Load("misc", misc)) {
            EXPECT_EQ(misc[0].itemCount, c.count);
        }
    }
}

TEST_F(PlayerStatsTest, WeaponsWrittenOnDestructionButNotByARemovedDuplicate) {
    Player_Stats* s = make();
    s->Weapons[2]->purchased = true;
    World::get().begin_build();
    auto* dup = GameObject::Create("Other")->AddComponent<Player_Stats>();
    dup->Weapons = {std::make_shared<Weapon_Info>()};   // scene values only
    World::get().end_build();
    // The duplicate is removed by the end of this frame. Had it saved on its way out, the
    // "weapons" key would exist with its single default record.
    World::get().frame(0.02f);
    EXPECT_EQ(Player_Stats::Instance.get(), s);
    EXPECT_FALSE(SaveFile::KeyExists("weapons"));
    Destroy(s->gameObject());
    // Destruction is carried out during the frame, so the save can be read only after it.
    World::get().frame(0.02f);
    std::vector<Weapon_Info> stored;
    ASSERT_TRUE(SaveFile::Load("weapons", stored));
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_TRUE(stored[2].purchased);
}

TEST_F(PlayerStatsTest, SharedWeaponRecordAndAmmoOfTheEquippedGun) {
    Player_Stats* s = make(1000);
    auto bought = std::make_shared<Weapon_Info>();
    bought->purchased = true;
    bought->ammo = 40;
    // The last argument is the balance left after the purchase, not the price: money goes from
    // 1000 to 600, not to 400.
    s->UpdateWeapon(bought, 2, 600);
    bought->ammo = 45;   // the shop changes the same record
    EXPECT_EQ(s->Weapons[2]->ammo, 45);
    EXPECT_EQ(s->money, 600);
    s->weapon_Id = 2;
    // Writes to the slot chosen by weapon_Id, and since that slot holds the shared record, the
    // change shows through bought as well.
    s->UpdateAmmo(12);
    EXPECT_EQ(bought->ammo, 12);
}

TEST_F(PlayerStatsTest, InterstitialTimerRunsOnRealTime) {
    FakeKit kit;
    InterstitialKit::set_instance(&kit);
    Player_Stats* s = make();
    Time::timeScale = 0;   // paused time counts
    // 139 seconds are one short of the load; the next frame reaches 140 and loads once.
    for (int i = 0; i < 139; ++i) World::get().frame(1.0f);
    EXPECT_EQ(kit.loads, 0);
    World::get().frame(1.0f);
    EXPECT_EQ(kit.loads, 1);
    s->Show_Ads();   // before 420 s: nothing
    EXPECT_EQ(kit.shows, 0);
    // 140 + 280 = 420, the first moment a show is allowed. The load count staying at 1 shows that
    // an ad already loaded isn't requested again.
    for (int i = 0; i < 280; ++i) World::get().frame(1.0f);
    EXPECT_EQ(kit.loads, 1);
    s->Show_Ads();
    EXPECT_EQ(kit.shows, 1);
    EXPECT_FLOAT_EQ(s->Ad_timer, 0);
    EXPECT_FALSE(s->adLoaded);
}

TEST_F(PlayerStatsTest, NoAdKitWarnsOnEveryPressAndKeepsTheTimer) {
    Player_Stats* s = make();
    World::get().frame(0.1f);
    // Past the 420 threshold, so the missing kit is the only thing left to stop the show. No frame
    // runs before the check, so the timer must still read exactly 500.
    s->Ad_timer = 500;
    size_t mark = Log::lines().size();
    s->Show_Ads();
    s->Show_Ads();
    size_t warnings = 0;
    for (size_t i = mark; i < Log::lines().size(); ++i)
        if (Log::lines()[i].text.find("initializer") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 2u);
    EXPECT_FLOAT_EQ(s->Ad_timer, 500);
}

TEST_F(PlayerStatsTest, DamagedSaveIsReportedAndSurvived) {
    std::filesystem::create_directories(dir);
    { std::ofstream(dir / "save.json") << "{not json"; }
    SaveFile::reload();
    // Taken after the reload, so the new log line has to appear while the scene is being built.
    size_t mark = Log::lines().size();
    Player_Stats* s = make(42);
    EXPECT_EQ(s->money, 42);
    EXPECT_GT(Log::lines().size(), mark);
    s->Reward_Money(8);
    int stored = 0;
    // Drops what is held in memory, so the 42 + 8 = 50 read next proves that the damaged file was
    // replaced by a readable one.
    SaveFile::reload();
    ASSERT_TRUE(SaveFile::Load("money", stored));
    EXPECT_EQ(stored, 50);
}

} // namespace
