// A held control from the pointer: down raises its down list, up its up list, and hiding it lets go.
#include "tests/engine/ui/UiFixture.h"

#include "engine/ui/HoldControl.h"

using namespace engine;

namespace {

struct HoldControlTest : UiFixture {};

TEST_F(HoldControlTest, PressAndReleaseFromThePointer) {
    GameObject* c = canvas("Canvas");
    GameObject* pedal = widget("Pedal", c);
    auto* hold = pedal->AddComponent<HoldControl>();
    int downs = 0, ups = 0;
    hold->onDown.add([&] { ++downs; });
    hold->onUp.add([&] { ++ups; });
    struct Step {
        Vector2 at;
        bool pressed;
        int downs, ups;
    };
    const Step steps[] = {{kCentre + Vector2{300, 0}, true, 0, 0},   // beside it: nothing
                          {kCentre + Vector2{300, 0}, false, 0, 0},
                          {kCentre, true, 1, 0},
                          {kCentre, true, 1, 0},                       // held: no repeat
                          {kCentre, false, 1, 1}};
    for (const Step& s : steps) {
        pointer(s.at, s.pressed);
        EXPECT_EQ(downs, s.downs);
        EXPECT_EQ(ups, s.ups);
    }
    pointer(kCentre, true);
    EXPECT_TRUE(hold->held);
    pedal->SetActive(false);
    EXPECT_EQ(ups, 2);
    EXPECT_FALSE(hold->held);
}

} // namespace
