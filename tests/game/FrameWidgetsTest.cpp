// The small UI behaviours on game time or real time: the button lock, the cool-down, the zoom pulse, the
// spinning bobbing object and the tagged contact events.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/frame/Button_Disable_Timer.h"
#include "game/frame/CoolDown.h"
#include "game/frame/OnCollisionEvent.h"
#include "game/frame/Rotateobject.h"
#include "game/frame/Zoom_InOut_Object.h"

using namespace engine;

namespace {

// Runs small UI components in fixed steps of 0.1 s through World::frame and checks their visible
// state after a known number of frames. Each test builds its objects in an empty world, starts the
// behaviour by a call or by its first frame, then compares fill, scale, angle or event counts with
// hand-worked values. Time::timeScale is shared by the whole process and the fixture does not
// touch it, so a test that changes it puts it back to 1 itself.
constexpr float kFrame = 0.1f;   // ten frames a second keeps the sums exact enough and the loops short

struct FrameWidgetsTest : ::testing::Test {
    void SetUp() override { World::reset(); }
    void TearDown() override { World::reset(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) World::get().frame(kFrame);
    }
};

TEST_F(FrameWidgetsTest, ButtonLockFillsOverItsIntervalOnGameTime) {
    // The expected fill is frames * 0.1 / interval, up to 1: 10 frames of a 2 s lock give 0.5. The
    // finished 30 s row runs 301 frames, one beyond the interval, so that rounding in the sum of
    // 0.1 steps cannot decide it.
    struct Case { float interval, scale; int frames; float fill; bool interactable, running; };
    const Case cases[] = {
        {30, 1, 150, 0.5f, false, true},   // 15 s of 30
        {30, 0, 150, 0, false, true},      // paused game time holds it
        {30, 1, 301, 1, true, false},      // over: back, and switched off
        {2, 1, 10, 0.5f, false, true},
        {0, 1, 1, 1, true, false},         // no interval: over at the first frame
    };
    for (const Case& c : cases) {
        // SetUp runs once per test, not per row, so each row clears the world for itself.
        World::reset();
        GameObject* o = GameObject::Create("Reward");
        auto* button = o->AddComponent<Button>();
        auto* group = o->AddComponent<CanvasGroup>();
        auto* fill = GameObject::Create("Fill", o->transform())->AddComponent<Image>();
        auto* timer = o->AddComponent<Button_Disable_Timer>();
        // The timer starts switched off, so a row that ends with it running also shows that
        // EnableButtonTimer switched it on.
        timer->enabled = false;
        timer->Button_Disable_Interval = c.interval;
        timer->button = button;
        timer->canvasGroup = group;
        timer->Button_Img = fill;
        timer->EnableButtonTimer();
        EXPECT_FALSE(button->interactable);
        EXPECT_FLOAT_EQ(group->alpha, 0.25f);
        // Set only after the lock has been checked: the button and the alpha change inside the
        // call, without waiting for a frame.
        Time::timeScale = c.scale;
        frames(c.frames);
        EXPECT_NEAR(fill->fillAmount, c.fill, 0.01f) << c.interval << " s, scale " << c.scale;
        EXPECT_EQ(button->interactable, c.interactable);
        EXPECT_EQ(bool(timer->enabled), c.running);
        EXPECT_FLOAT_EQ(group->alpha, c.running ? 0.25f : 1);
        Time::timeScale = 1;
    }
}

TEST_F(FrameWidgetsTest, ButtonLockRestartsWhenCalledAgain) {
    GameObject* o = GameObject::Create("Reward");
    auto* button = o->AddComponent<Button>();
    auto* timer = o->AddComponent<Button_Disable_Timer>();
    timer->button = button;
    timer->Button_Disable_Interval = 2;
    timer->EnableButtonTimer();
    // 1.5 s of the 2 s pass before the second call. After 15 more frames 3 s have gone since the
    // first call but only 1.5 s since the second, so the button is still locked; 6 more make 2.1 s
    // and free it.
    frames(15);
    timer->EnableButtonTimer();
    frames(15);
    EXPECT_FALSE(button->interactable);
    frames(6);
    EXPECT_TRUE(button->interactable);
}

TEST_F(FrameWidgetsTest, CoolDownLocksTheButtonAboveItsImageUntilTheFillIsFull) {
    struct Case { float cooldown; int frames; float fill; bool cooling; };
    for (Case c : {Case{2, 10, 0.5f, true}, Case{2, 20, 1, false}, Case{2, 6, 0.3f, true}, Case{0, 1, 1, false}}) {
        World::reset();
        GameObject* slap = GameObject::Create("Slap");
        auto* button = slap->AddComponent<Button>();
        // The button sits two levels above the image and is never handed to the CoolDown, which
        // lives on an unrelated object. It can only be reached by going up from coolImage.
        GameObject* icon = GameObject::Create("Icon", slap->transform());
        auto* image = GameObject::Create("Cool", icon->transform())->AddComponent<Image>();
        auto* cd = GameObject::Create("CoolDown")->AddComponent<CoolDown>();
        cd->coolImage = image;
        cd->cooldownTime = c.cooldown;
        cd->StartCoolDown();
        EXPECT_FALSE(button->interactable);
        EXPECT_FLOAT_EQ(image->fillAmount, 0);
        frames(c.frames);
        EXPECT_NEAR(image->fillAmount, c.fill, 1e-3f) << c.cooldown << " s after " << c.frames << " frames";
        EXPECT_EQ(cd->isCoolingDown, c.cooling);
        EXPECT_EQ(button->interactable, !c.cooling);
    }
}

TEST_F(FrameWidgetsTest, ZoomPulsesAboveTheStartScaleOnRealTime) {
    GameObject* o = GameObject::Create("Logo");
    o->transform()->set_localScale({2, 2, 2});
    auto* zoom = o->AddComponent<Zoom_InOut_Object>();
    Time::timeScale = 0;   // a paused game does not stop it
    struct Case { int frames; float extra; };
    // Starting at real time 0.1 s (its first frame); extra = 0.2 |sin(t)| with t the real time since then.
    float t = 0;
    frames(1);
    // The frame counts add up on one object: 0.5, 1.5, 3.1 and 4.1 s. At 4.1 s the sine is about
    // -0.82, so the last row shows that the scale rises by 0.16 again and does not dip below the
    // start.
    for (Case c : {Case{5, 0.2f * std::fabs(std::sin(0.5f))}, Case{10, 0.2f * std::fabs(std::sin(1.5f))},
                   Case{16, 0.2f * std::fabs(std::sin(3.1f))}, Case{10, 0.2f * std::fabs(std::sin(4.1f))}}) {
        frames(c.frames);
        t += float(c.frames) * kFrame;
        EXPECT_NEAR(o->transform()->localScale().x, 2 + c.extra, 1e-3f) << "after " << t << " s";
        EXPECT_NEAR(o->transform()->localScale().z, 2 + c.extra, 1e-3f);
    }
    EXPECT_EQ(zoom->defaultScale, (Vector3{2, 2, 2}));
    Time::timeScale = 1;
}

TEST_F(FrameWidgetsTest, RotateobjectSpinsOnGameTimeAndBobsItsChild) {
    GameObject* o = GameObject::Create("Pickup");
    GameObject* child = GameObject::Create("Model", o->transform());
    child->transform()->set_localPosition({1, 0, 2});
    auto* r = o->AddComponent<Rotateobject>();
    r->speed = 90;
    r->child = child->transform();
    r->y_Offset = 0.5f;
    r->floatingSpeed = 1;
    // The first frame only sets the baseline. The ten after it make 1 s, hence 90 degrees at speed
    // 90 and a bob phase of 1.0.
    frames(1);
    float start = o->transform()->localEulerAngles().y;
    frames(10);
    // Adding 360 before fmod keeps the difference right when the angle wraps: from 350 to 80 gives
    // 90, not -270.
    float turned = std::fmod(o->transform()->localEulerAngles().y - start + 360, 360);
    EXPECT_NEAR(turned, 90, 0.01f);
    Vector3 p = child->transform()->localPosition();
    EXPECT_NEAR(p.y, 0.5f + 0.25f * std::sin(1.0f), 1e-3f);
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.z, 2);
}

TEST_F(FrameWidgetsTest, ContactEventsReactOnlyToTheTargetTag) {
    auto* ev = GameObject::Create("Gate")->AddComponent<OnCollisionEvent>();
    GameObject* player = GameObject::Create("Player");
    player->tag = "Player";
    GameObject* car = GameObject::Create("Car");
    int enter = 0, stay = 0, exit = 0;
    ev->triggerEventEnter.add([&] { ++enter; });
    ev->triggerEventStay.add([&] { ++stay; });
    ev->triggerEventExit.add([&] { ++exit; });
    for (GameObject* o : {player, car})
        for (auto phase : {OnCollisionEvent::Phase::Enter, OnCollisionEvent::Phase::Stay, OnCollisionEvent::Phase::Exit})
            ev->Contact(o, phase);
    // A contact without an object must pass quietly and leave the counts alone.
    ev->Contact(nullptr, OnCollisionEvent::Phase::Enter);
    EXPECT_EQ(enter, 1);
    EXPECT_EQ(stay, 1);
    EXPECT_EQ(exit, 1);
}

} // namespace
