// The settings overlay as built for the game: what it shows from the store, what it stores, what it pushes to
// a running game, and the sensitivity that never reaches 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/Prefs.h"
#include "game/combat/Shooter_Controller_3rd_Person.h"
#include "game/frame/Player_Stats.h"
#include "game/frame/Settings.h"

using namespace engine;

namespace {

// Opens the real settings scene over an empty preference store and checks both directions: stored
// values shown by the controls, and control changes written to the store and to a live player.
// SetUp points the store at a temporary folder of its own, and open() builds the overlay and runs
// one frame before handing back its Settings. Tests that need stored values or a player must
// therefore set them up before calling open().
struct SettingsTest : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        World::reset();
        Player_Stats::Instance = nullptr;
        // The running test's name is part of the path, so tests do not share stored files.
        dir = std::filesystem::temp_directory_path() /
              (std::string("citygame-settings-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        DataDir::set(dir);
        // Reloading comes last, once the folder is emptied and set, so that no values from an
        // earlier test stay in memory.
        Prefs::reload();
    }
    void TearDown() override {
        World::reset();
        std::filesystem::remove_all(dir);
    }
    // The overlay's scene, started.
    static Settings* open() {
        World::get().begin_build();
        content::build_settings_scene();
        World::get().end_build();
        World::get().frame(1.f / 60);
        return World::get().find_first<Settings>();
    }
};

TEST_F(SettingsTest, AFreshStoreShowsDefaultsAndStoresTheUltraPreset) {
    Settings* s = open();
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->mainVolume_slider->value(), 1);
    EXPECT_TRUE(s->aimAssistToggle->isOn());
    EXPECT_FLOAT_EQ(s->sensitivity_Slider->value(), 1);
    EXPECT_TRUE(s->ultra->activeSelf());
    EXPECT_FALSE(s->medium->activeSelf());
    // Opening alone writes the default preset, 3. The fallback of -1 would show up if the key were
    // missing.
    EXPECT_EQ(Prefs::GetInt("graphic", -1), 3);
    EXPECT_FALSE(Prefs::HasKey("volume"));   // showing is not changing
}

TEST_F(SettingsTest, StoredSensitivityIsReadWithinTheSlidersRange) {
    struct Case { float stored, shown; };
    // 0 and -2 are raised to the minimum, 2.5 lies within the range and is kept, and 10 is lowered
    // to the maximum.
    for (Case c : {Case{0, Settings::kMinSensitivity}, Case{-2, Settings::kMinSensitivity}, Case{2.5f, 2.5f},
                   Case{10, Settings::kMaxSensitivity}}) {
        // The previous case's overlay must go first, or open() could find that one instead of the
        // new one.
        World::reset();
        Prefs::SetFloat("sensitivity", c.stored);
        EXPECT_FLOAT_EQ(Settings::StoredSensitivity(), c.shown);
        EXPECT_FLOAT_EQ(open()->sensitivity_Slider->value(), c.shown) << c.stored;
    }
}

TEST_F(SettingsTest, ChangesAreStoredAndPushedToARunningGame) {
    World::get().begin_build();
    GameObject* player = GameObject::Create("Player");
    auto* shooter = player->AddComponent<Shooter_Controller_3rd_Person>();
    player->AddComponent<Player_Stats>();
    World::get().end_build();
    Settings* s = open();
    ASSERT_TRUE(Player_Stats::Instance);
    // The toggle starts on with an empty store, so one press turns it off, which is stored as 0.
    s->aimAssistToggle->Press();
    EXPECT_EQ(Prefs::GetInt("aim_assist", -1), 0);
    EXPECT_FALSE(shooter->AimAssist);
    // The slider clamps the 0 to its minimum before the value is stored.
    s->sensitivity_Slider->set_value(0);   // as a drag to the far left
    EXPECT_FLOAT_EQ(Prefs::GetFloat("sensitivity", -1), Settings::kMinSensitivity);
    s->mainVolume_slider->set_value(0.4f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("volume", -1), 0.4f);
    s->Set_Graphic(1);
    EXPECT_TRUE(s->high->activeSelf());
    EXPECT_FALSE(s->ultra->activeSelf());
    EXPECT_EQ(Prefs::GetInt("graphic", -1), 1);
}

TEST_F(SettingsTest, ResetsStoreWhatTheSliderHolds) {
    Settings* s = open();
    // The reset asks for 1, the slider raises it to 1.5, and that held value is what gets stored.
    s->sensitivity_Slider->minValue = 1.5f;   // a range without 1 stores its clamped value
    s->Reset_Sensitivity();
    EXPECT_FLOAT_EQ(Prefs::GetFloat("sensitivity", -1), 1.5f);
    // The volume reset goes back to this field, so changing it to 0.6 moves both the slider and
    // the stored value.
    s->mainVolume = 0.6f;
    s->Reset_All_Volume();
    EXPECT_FLOAT_EQ(s->mainVolume_slider->value(), 0.6f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("volume", -1), 0.6f);
}

} // namespace
