// An on-screen button that holds a virtual button: held from press to release, let go when it is hidden under the
// finger, and a press beside it holds nothing.
#include "UiFixture.h"

#include "engine/ui/InputButton.h"

using namespace engine;

namespace {

struct InputButtonTest : UiFixture {
    InputButton* button = nullptr;

    void SetUp() override {
        UiFixture::SetUp();
        GameObject* c = canvas("HUD");
        button = widget("Sprint", c, {300, 0})->AddComponent<InputButton>();
        button->button = "Sprint";
    }
    // The input step of the next frame, where posted presses take effect.
    static void nextFrame() { Input::BeginFrame(); }
};

TEST_F(InputButtonTest, HoldsItsVirtualButtonWhilePressed) {
    const Vector2 on = kCentre + Vector2{300, 0};
    struct Step {
        const char* what;
        Vector2 at;
        bool pressed;
        bool held, down, up;
    } steps[] = {
        {"pressed", on, true, false, false, false},   // the press takes effect in the next input step
        {"still pressed", on, true, true, true, false},
        {"held on", on, true, true, false, false},
        {"released", on, false, true, false, false},
        {"after the release", on, false, false, false, true},
        {"pressed beside it", kCentre, true, false, false, false},
        {"still beside it", kCentre, true, false, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        pointer(s.at, s.pressed);
        EXPECT_EQ(Input::GetButton("Sprint"), s.held);
        EXPECT_EQ(Input::GetButtonDown("Sprint"), s.down);
        EXPECT_EQ(Input::GetButtonUp("Sprint"), s.up);
    }
}

TEST_F(InputButtonTest, HidingItUnderTheFingerLetsGo) {
    const Vector2 on = kCentre + Vector2{300, 0};
    pointer(on, true);
    nextFrame();
    ASSERT_TRUE(Input::GetButton("Sprint"));
    button->gameObject()->SetActive(false);
    nextFrame();
    EXPECT_FALSE(Input::GetButton("Sprint"));
    EXPECT_FALSE(button->held());
    // Shown again under a finger that never lifted: nothing is held until a new press.
    button->gameObject()->SetActive(true);
    pointer(on, true);
    nextFrame();
    EXPECT_FALSE(Input::GetButton("Sprint"));
}

} // namespace
