// The HUD's vehicle gauges, panel switching, the back key's pause and the pause panel's scene calls.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/GameUI.h"
#include "game/frame/SceneLoader.h"
#include "game/vehicles/AIVehicle.h"

using namespace engine;

namespace {

// Checks GameUI in two settings. The first fixture wires a HUD by hand and writes straight into
// the fields of a car; once ShowVehicle_UI has attached that car, each frame copies its values to
// the gauges. The second registers small scenes and a SceneLoader, so that the pause panel's calls
// go through real scene loads. Both set Time::timeScale to 1 before and after a test, because
// pausing stops it for everything that follows.
constexpr float kFrame = 1.0f / 60;

struct GameUITest : ::testing::Test {
    GameUI* ui = nullptr;
    AIVehicle* car = nullptr;

    void SetUp() override {
        World::reset();
        Time::timeScale = 1;
        GameObject* hud = GameObject::Create("HUD");
        ui = hud->AddComponent<GameUI>();
        ui->Main_UI = hud->AddComponent<Canvas>();
        ui->Player_UI = GameObject::Create("Player_UI", hud->transform());
        ui->Pause_UI = GameObject::Create("Pause_UI", hud->transform());
        ui->Pause_UI->SetActive(false);
        GameObject* panel = GameObject::Create("Vehicle_UI", hud->transform());
        ui->Vehicle_UI = panel;
        ui->speedText = GameObject::Create("SpeedText", panel->transform())->AddComponent<Text>();
        ui->gearText = GameObject::Create("GearText", panel->transform())->AddComponent<Text>();
        ui->tachometerNeedle = GameObject::Create("Needle", panel->transform())->AddComponent<Image>();
        GameObject* bar = GameObject::Create("Nitro_Bar", panel->transform());
        ui->nitro_Bar = bar;
        ui->barShiftGUI = GameObject::Create("Fill", bar->transform())->AddComponent<Image>();
        ui->nitro_Button = GameObject::Create("Nitro_Button", panel->transform());
        // Hidden at first, so the gauges move only after a test calls ShowVehicle_UI.
        panel->SetActive(false);
        car = GameObject::Create("Car")->AddComponent<AIVehicle>();
    }
    void TearDown() override {
        World::reset();
        Time::timeScale = 1;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) World::get().frame(kFrame);
    }
};

TEST_F(GameUITest, GearTextAndColourFollowTheGearbox) {
    const Color green{0, 1, 0, 1}, red{1, 0, 0, 1}, white{1, 1, 1, 1};
    // With the automatic gearbox the speed decides first: up to 1 the text is N, above it the gear
    // is shown, with 0 as R. With the manual one the neutral flag decides first and the speed
    // plays no part, so gear 4 at rest still reads 4.
    struct Case { bool automatic, neutral; int gear; float speed; const char* text; Color color; };
    const Case cases[] = {
        {true, false, 3, 0.5f, "N", white},   // standing: neutral whatever the gear
        {true, false, 3, 1, "N", white},      // 1 is still standing
        {true, false, 1, 1.5f, "1", green},
        {true, false, 5, 80, "5", green},
        {true, false, 0, 10, "R", red},       // rolling in gear 0
        {true, false, 0, 0, "N", white},
        {true, true, 2, 30, "2", green},      // the neutral mirror is the manual gearbox's
        {false, true, 2, 50, "N", white},     // manual neutral even when moving
        {false, false, 0, 0, "R", red},
        {false, false, 4, 0, "4", green},
    };
    // One call is enough for all rows: the HUD keeps the car and reads its fields again every
    // frame.
    ui->ShowVehicle_UI(true, car);
    for (const Case& c : cases) {
        car->automaticGear = c.automatic;
        car->neutralGear = c.neutral;
        car->currentGear = c.gear;
        car->vehicleSpeed = c.speed;
        frames(1);
        std::string label = std::string(c.automatic ? "automatic" : "manual") + " gear " + std::to_string(c.gear) +
                            " at " + std::to_string(c.speed);
        EXPECT_EQ(ui->gearText->text, c.text) << label;
        EXPECT_EQ(ui->gearText->color, c.color) << label;
        // The gear field mirrors the car's number even where the text says N.
        EXPECT_EQ(ui->gear, c.gear) << label;
    }
}

TEST_F(GameUITest, SpeedIsTruncatedTowardZero) {
    ui->ShowVehicle_UI(true, car);
    // 57.9 tells truncation from rounding, which would give 58, and -3.7 tells it from rounding
    // down, which would give -4.
    const std::pair<float, const char*> cases[] = {{57.9f, "57"}, {0.99f, "0"}, {-3.7f, "-3"}, {120, "120"}};
    for (auto [speed, text] : cases) {
        car->vehicleSpeed = speed;
        frames(1);
        EXPECT_EQ(ui->speedText->text, text) << speed;
    }
}

TEST_F(GameUITest, NeedleAngleAndNitroFill) {
    // The angle is rpm / 20 - 175, held between -180 and 90: 100 rpm gives 5 - 175 = -170, 6000
    // would give 125 and stops at 90, and -200 would give -185 and stops at -180. The nitro fill
    // is powerShift / 100.
    struct Case { float rpm, angle, powerShift, fill; };
    const Case cases[] = {
        {0, -175, 0, 0}, {100, -170, 40, 0.4f}, {5300, 90, 100, 1}, {6000, 90, 100, 1}, {-200, -180, 50, 0.5f},
    };
    ui->ShowVehicle_UI(true, car);
    for (const Case& c : cases) {
        car->motorRPM = c.rpm;
        car->powerShift = c.powerShift;
        frames(1);
        EXPECT_FLOAT_EQ(ui->thisAngle, c.angle) << c.rpm;
        // The same angle is kept with opposite signs: the transform turns by -angle about z, while
        // the Image's own rotation field holds +angle.
        EXPECT_TRUE(ui->tachometerNeedle->transform()->rotation() == Quaternion::Euler(0, 0, -c.angle)) << c.rpm;
        EXPECT_FLOAT_EQ(ui->tachometerNeedle->rotation, c.angle) << c.rpm;
        EXPECT_FLOAT_EQ(ui->barShiftGUI->fillAmount, c.fill) << c.rpm;
    }
}

TEST_F(GameUITest, GaugesStandStillWhileTheVehiclePanelIsHidden) {
    ui->ShowVehicle_UI(true, car);
    // No frame runs while the panel is shown, so thisAngle is still the -150 it had before any
    // gauge step; 3000 rpm would have moved it to -25.
    ui->ShowVehicle_UI(false, car);
    car->motorRPM = 3000;
    frames(2);
    EXPECT_FLOAT_EQ(ui->thisAngle, -150);
    EXPECT_EQ(ui->speedText->text, "");
}

TEST_F(GameUITest, NitroControlsFollowTheVehicleAndStayWithoutOne) {
    car->hasNitro = true;
    ui->ShowVehicle_UI(true, car);
    EXPECT_TRUE(ui->Vehicle_UI->activeSelf());
    EXPECT_TRUE(ui->nitro_Bar->activeSelf());
    EXPECT_TRUE(ui->nitro_Button->activeSelf());
    car->hasNitro = false;
    ui->ShowVehicle_UI(true, car);
    EXPECT_FALSE(ui->nitro_Bar->activeSelf());
    EXPECT_FALSE(ui->nitro_Button->activeSelf());
    // Hiding without a vehicle also drops the stored one. The bar and the button are off here only
    // because the call before left them off.
    ui->ShowVehicle_UI(false, nullptr);
    EXPECT_FALSE(ui->Vehicle_UI->activeSelf());
    EXPECT_FALSE(ui->AIVehicleComponent);
    EXPECT_FALSE(ui->nitro_Bar->activeSelf()) << "no vehicle: left as they were";
    ui->ShowPlayer_UI(false);
    EXPECT_FALSE(ui->Player_UI->activeSelf());
}

TEST_F(GameUITest, TheBackKeyPausesAgainEvenWhilePausedButNotUnderAnOverlay) {
    Input::Reset();
    // Begins an input frame within each world frame, so that a key posted between frames is seen
    // by the HUD in the next one.
    int hook = World::get().add_hook(FramePhase::Input, [] { Input::BeginFrame(); });
    // A press takes two frames, one with the key down and one with it up, so the next call counts
    // as a new press and not as a key still held.
    auto press_back = [] {
        Input::PostKey("Escape", true);
        frames(1);
        Input::PostKey("Escape", false);
        frames(1);
    };
    frames(1);
    EXPECT_FALSE(ui->Pause_UI->activeSelf());
    press_back();
    EXPECT_TRUE(ui->Pause_UI->activeSelf());
    EXPECT_EQ(Time::timeScale, 0);
    // Closes the panel but leaves the time scale at 0, so the second press has to be noticed while
    // game time stands still.
    ui->Pause_UI->SetActive(false);
    press_back();
    EXPECT_TRUE(ui->Pause_UI->activeSelf());
    EXPECT_EQ(Time::timeScale, 0);
    ui->PauseGame(1);
    EXPECT_EQ(Time::timeScale, 1);
    // An overlay (the shop, the settings) has the HUD switched off: the key opens nothing under it.
    ui->Pause_UI->SetActive(false);
    // The panel is closed and game time runs at this point, so the checks after the key would show
    // either a panel opened or a pause set under the overlay.
    ui->Main_UI->enabled = false;
    press_back();
    EXPECT_FALSE(ui->Pause_UI->activeSelf());
    EXPECT_EQ(Time::timeScale, 1);
    ui->Main_UI->enabled = true;
    World::get().remove_hook(hook);
    Input::Reset();
}

struct GameUIScenesTest : ::testing::Test {
    // Counts the builds of the game scene. SetUp loads it once, so 1 means it was not built again
    // and a restart makes it 2.
    static inline int gameBuilds = 0;

    void SetUp() override {
        World::reset();
        SceneManager::ClearRegistry();
        // The loader puts itself here, as the tests read Instance without setting it. Clearing it
        // first keeps a loader of an earlier test from being carried over.
        SceneLoader::Instance = nullptr;
        Time::timeScale = 1;
        gameBuilds = 0;
        SceneManager::Register(0, "Home", [] { GameObject::Create("HomeRoot"); });
        SceneManager::Register(2, "Settings", [] { GameObject::Create("SettingsRoot"); });
        SceneManager::Register(3, "Game", [] {
            ++gameBuilds;
            GameObject* hud = GameObject::Create("HUD");
            hud->AddComponent<GameUI>()->Main_UI = hud->AddComponent<Canvas>();
        });
        World::get().begin_build();
        // Made outside the registered scenes, so it outlives the scene change it carries out and
        // its curtain can still be read afterwards.
        GameObject* o = GameObject::Create("SceneLoader");
        SceneLoader* loader = o->AddComponent<SceneLoader>();
        loader->canvasGroup = GameObject::Create("Curtain", o->transform())->AddComponent<CanvasGroup>();
        loader->canvasGroup->alpha = 0;
        World::get().end_build();
        SceneManager::LoadSceneNow(3);
    }
    void TearDown() override {
        World::reset();
        SceneManager::ClearRegistry();
        Time::timeScale = 1;
    }
    // Looked up afresh on each call, because a load replaces the game scene and a kept pointer
    // would refer to the old HUD.
    static GameUI* ui() { return World::get().find_first<GameUI>(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) World::get().frame(kFrame);
    }
};

TEST_F(GameUIScenesTest, MenuAndRestartRunGameTimeAgainAndLoadBehindTheCurtain) {
    struct Case { bool restart; const char* scene; int builds; };
    for (const Case c : {Case{false, "Home", 1}, Case{true, "Game", 2}}) {
        // Each row leaves the game scene or rebuilds it, so the whole fixture is set up again,
        // which also puts the build count back to 1.
        SetUp();
        // Starts from a paused game. Both calls must set game time running at once, before any
        // frame.
        Time::timeScale = 0;
        if (c.restart) ui()->RestartGame();
        else ui()->LoadMenu();
        EXPECT_EQ(Time::timeScale, 1);
        // 2 s at 60 frames a second, to give the curtain and the load time to finish.
        frames(120);
        EXPECT_EQ(SceneManager::GetActiveScene().name, c.scene);
        EXPECT_EQ(SceneManager::sceneCount(), 1);
        EXPECT_EQ(gameBuilds, c.builds);
        EXPECT_EQ(SceneLoader::Instance->canvasGroup->alpha, 1) << "the arriving scene clears the curtain";
    }
}

TEST_F(GameUIScenesTest, TheSettingsOverlayHidesTheHudCanvasUntilItGoes) {
    // The settings scene is added beside the game scene, so this one canvas lives through the
    // whole test and can be followed from off to on again.
    Ref<Canvas> canvas = ui()->Main_UI;
    ui()->Load_Unload_Settings(true);
    frames(120);
    EXPECT_TRUE(SceneManager::IsLoaded("Settings"));
    EXPECT_FALSE(canvas->enabled);
    EXPECT_EQ(SceneLoader::Instance->canvasGroup->alpha, 0);
    ui()->Load_Unload_Settings(false);
    frames(120);
    EXPECT_FALSE(SceneManager::IsLoaded("Settings"));
    EXPECT_TRUE(canvas->enabled);
}

} // namespace
