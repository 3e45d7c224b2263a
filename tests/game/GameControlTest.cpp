// The driving controls' bridge: the get-in/get-out lockout, and the touch controls of the game scene's HUD.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HoldControl.h"
#include "game/vehicles/GameControl.h"

using namespace engine;

namespace {

// Exercises GameControl and a HoldControl through direct calls and world frames. The inputs, such
// as accelFwd, are static members and so outlive the objects that write them; the fixture
// therefore calls ResetInputs as well as World::reset on both sides of each test.
struct GameControlTest : ::testing::Test {
    void SetUp() override {
        World::reset();
        GameControl::ResetInputs();
    }
    void TearDown() override {
        World::reset();
        GameControl::ResetInputs();
    }
};

TEST_F(GameControlTest, GetInAndOutPressesLockEachOtherOutForThreeSeconds) {
    auto* gc = GameObject::Create("GameControl")->AddComponent<GameControl>();
    EXPECT_EQ(GameControl::manager.get(), gc);
    EXPECT_EQ(gc->controlMode, ControlMode::simple);
    // A refused press does not restart the lockout: frame 31 accepts the exit although frames 5,
    // 10 and 30 also pressed. Frame 30 is exactly 3 s after the entry and still too early. The
    // exit at 31 starts a new lockout, which refuses 32 and is over by 62.
    struct Press {
        int frame;   // of 0.1 s
        bool in;
        bool driving;
    };
    // The lockout counts down from the first frame after the press.
    const Press presses[] = {{0, true, true}, {5, true, true}, {10, false, true}, {30, false, true},
                             {31, false, false}, {32, true, false}, {62, true, true}};
    int frame = 0;
    for (const Press& p : presses) {
        while (frame < p.frame) {
            World::get().frame(0.1f);
            ++frame;
        }
        p.in ? gc->GetInVehicle() : gc->GetOutVehicle();
        EXPECT_EQ(GameControl::driving, p.driving) << p.frame;
    }
    // The press at frame 62 was accepted and no frame has run since, so the timer is still full.
    EXPECT_FLOAT_EQ(gc->drivingTimer, 3);
}

TEST_F(GameControlTest, TouchControlsShowOnlyInTouchMode) {
    auto* gc = GameObject::Create("GameControl")->AddComponent<GameControl>();
    GameObject* touch = GameObject::Create("Touch_Controls");
    gc->touchControls = touch;
    World::get().frame(0.02f);
    EXPECT_FALSE(touch->activeSelf());
    gc->controlMode = ControlMode::touch;
    World::get().frame(0.02f);
    EXPECT_TRUE(touch->activeSelf());
}

TEST_F(GameControlTest, AHeldControlLetsGoWhenHidden) {
    auto* hold = GameObject::Create("Accel")->AddComponent<HoldControl>();
    hold->onDown.add([] { GameControl::accelFwd = 1; });
    hold->onUp.add([] { GameControl::accelFwd = 0; });
    hold->Press();
    EXPECT_FLOAT_EQ(GameControl::accelFwd, 1);
    // No frame runs here, so the release has to happen inside SetActive; otherwise the static
    // accelFwd would stay at 1 with no control left to clear it.
    hold->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(GameControl::accelFwd, 0);
    EXPECT_FALSE(hold->held);
}

} // namespace
