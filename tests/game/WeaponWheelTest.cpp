// The weapon wheel as the game scene builds it: what each choice shows on the HUD, the throwable and melee
// pickers, the bomb timer's label, and time running slow while the ring is open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CombatScene.h"
#include "content/WeaponWheelBuild.h"
#include "engine/core/Time.h"
#include "engine/render/WindowPresenter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/Set_BombTimer.h"
#include "tests/support/PngPixels.h"

using namespace engine;
using testing_support::PngPixels;

namespace {

// Every test starts from a combat scene built with contentWheel set, in which weapons 0 to 10 have
// been unlocked on the wheel. A test then drives the wheel, the timer or the buttons through their
// public calls and reads the outcome from widget tints, active flags, the controller `tps` and
// `stats`. Most tests walk a table of steps in one scene without resetting it, so a row's expected
// values can depend on the rows above it and the order of rows matters. The last test checks real
// pixels and needs a window.
struct WeaponWheelTest : CombatScene {
    void SetUp() override {
        CombatScene::SetUp();
        contentWheel = true;
        build();
        for (int id = 0; id <= 10; ++id) wheel->UnlockWeapon(id, 40);
    }
    Color tint(int id) const { return wheel->Weapon[size_t(id)]->color; }
    // A null reference counts as not shown, so an expected false is met by an absent piece as well
    // as by an inactive one.
    static bool shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }
    // The child index stands for the picker's value, so the children must stay in value order and
    // each must carry an Image.
    static Color child_tint(const Ref<GameObject>& picker, int i) {
        return picker->transform()->GetChild(i)->gameObject()->GetComponent<Image>()->color;
    }
    // Reads exactly the first n children in order; the object must have at least that many.
    static std::vector<bool> children_shown(const Ref<GameObject>& o, int n) {
        std::vector<bool> v;
        for (int i = 0; i < n; ++i) v.push_back(o->transform()->GetChild(i)->gameObject()->activeSelf());
        return v;
    }
};

TEST_F(WeaponWheelTest, EachChoiceShowsItsHudPiecesAndTintsOnlyItsSegment) {
    struct Case {
        int id;
        // The flags follow the order of the checks below. The row for 5, for example, expects the
        // ammo text, the ammo purchase and the throwable picker, but neither the gun purchase nor
        // the melee picker.
        bool ammoText, buyAmmo, buyGun, throwables, melee;
    } cases[] = {
        {0, true, true, false, false, false},   {4, true, true, false, false, false},
        {5, true, true, false, true, false},    {6, true, false, false, false, false},
        {7, true, false, false, false, false},  {10, true, false, false, false, false},
        {11, false, false, true, false, false}, {12, false, false, true, false, true},
    };
    ASSERT_EQ(tint(11), wheel->selectedColor) << "fists are chosen at the start";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The scene carries over from case to case, so each call must also undo the previous
        // choice: after 5 has shown the throwable picker, the row for 6 expects it hidden again.
        wheel->Set_Equip(c.id);
        EXPECT_EQ(stats->weapon_Id, c.id);
        EXPECT_EQ(shown(wheel->copyAmmo_Text), c.ammoText);
        EXPECT_EQ(shown(wheel->buyAmmo), c.buyAmmo);
        EXPECT_EQ(shown(wheel->buyGun), c.buyGun);
        EXPECT_EQ(shown(wheel->selectGrenadeType), c.throwables);
        EXPECT_EQ(shown(wheel->selectMeleWeapon_Type), c.melee);
        // Going through all ids, the last one included, proves that exactly one copy and one tint
        // are on, also for ids such as 1 or 8 that are not chosen here.
        for (int id = 0; id <= Weapon_Wheel::kLastWeaponId; ++id) {
            EXPECT_EQ(shown(wheel->Weapon_Copy[size_t(id)]), id == c.id) << "copy " << id;
            EXPECT_EQ(tint(id), id == c.id ? wheel->selectedColor : wheel->UnselectedColor) << "segment " << id;
        }
    }
    // The loop ended on 12, so this is a second call in a row with the same id; a version that
    // toggled the tint would fail here.
    wheel->Set_Equip(12);
    EXPECT_EQ(tint(12), wheel->selectedColor) << "the same choice twice stays chosen";
}

TEST_F(WeaponWheelTest, PickersTintTheirChoiceAndSwitchTheModelsAndRefuseValuesTheyLack) {
    const Color idle = Weapon_Wheel::kPickerIdle;
    EXPECT_FLOAT_EQ(idle.a, 30.f / 255.f);
    GameObject* missile = gun(5)->missile.get();
    GameObject* melee = tps->meleWeapon.get();
    struct Case {
        bool throwable;
        int value;
        int wantField;
        // The length of this list also sets how many picker children are compared: two for
        // throwables, three for melee weapons.
        std::vector<bool> models;   // the missile's two models, or the melee weapon's three
    } cases[] = {
        {true, 1, 1, {false, true}},         {true, 0, 0, {true, false}},
        {true, 7, 0, {true, false}},         {true, -1, 0, {true, false}},
        {false, 2, 2, {false, false, true}}, {false, 1, 1, {false, true, false}},
        {false, 3, 1, {false, true, false}}, {false, 7, 1, {false, true, false}},
    };
    // A refused value must leave the last accepted one in place, so those rows follow a valid
    // choice. Melee 3 is the first value past the three models and comes after 1, so clamping it
    // to 2 or wrapping it to 0 would both show up.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.throwable ? "throwable " : "melee ") + std::to_string(c.value));
        const Ref<GameObject>& picker = c.throwable ? wheel->selectGrenadeType : wheel->selectMeleWeapon_Type;
        if (c.throwable)
            wheel->Set_GrenadeType(c.value);
        else
            wheel->Set_MeleWeaponType(c.value);
        EXPECT_EQ(c.throwable ? tps->grenadeType : tps->meleWeaponType, c.wantField);
        const int n = int(c.models.size());
        for (int i = 0; i < n; ++i) EXPECT_EQ(child_tint(picker, i), i == c.wantField ? wheel->selectedColor : idle) << i;
        EXPECT_EQ(children_shown(Ref<GameObject>(c.throwable ? missile : melee), n), c.models);
    }
}

TEST_F(WeaponWheelTest, TheBombTimerShowsWholeMinutesAndSecondsAndNeverGoesBelowZero) {
    auto* timer = tps->bombRemote_Button->transform()->Find("BombTimer")->gameObject()->GetComponent<Set_BombTimer>();
    // These two checks stop the test before the timer and its text are dereferenced.
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(timer->timerText);
    EXPECT_EQ(timer->timerText->text, "00:02");
    struct Step {
        float add;
        const char* label;
        float timer, bombTimer;
    } steps[] = {
        {65, "01:07", 67, 67},
        {-100, "01:07", 0, 67},   // below 0: stored as 0, the label and the controller keep the last value
        {2, "00:02", 2, 2},
        {58, "01:00", 60, 60},
        {0.9f, "01:00", 60.9f, 60.9f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.add);
        // SetTimer adds its argument to the stored time. From 2, adding 65 gives 67, or 01:07;
        // after the step that stores 0, adding 2 gives 2 and not 69. A fraction is dropped from
        // the label only, so 60.9 still reads 01:00.
        timer->SetTimer(s.add);
        EXPECT_EQ(timer->timerText->text, s.label);
        EXPECT_FLOAT_EQ(timer->timer, s.timer);
        EXPECT_FLOAT_EQ(tps->bombTimer, s.bombTimer);
    }
    // The stored time is 60.9 here, so both the label and the controller have to change back.
    timer->ResetTimer();
    EXPECT_EQ(timer->timerText->text, "00:02");
    EXPECT_FLOAT_EQ(tps->bombTimer, 2);
}

TEST_F(WeaponWheelTest, OpenRunsTimeSlowAndAChoiceOrATapOffTheRingClosesIt) {
    auto* open = tps->openWheel.get();
    auto* outside = wheel->transform()->Find("Outside")->gameObject()->GetComponent<Button>();
    auto segment = [this](int id) { return wheel->Weapon[size_t(id)]->GetComponent<Button>(); };
    struct Step {
        const char* what;
        Button* press;
        bool open;
        float scale;
        int weapon;
    } steps[] = {
        {"open", open, true, content::kWheelOpenTimeScale, 999},
        {"choose the pistol", segment(0), false, 1, 0},
        {"open again", open, true, content::kWheelOpenTimeScale, 0},
        {"tap off the ring", outside, false, 1, 0},
        {"open a third time", open, true, content::kWheelOpenTimeScale, 0},
        {"the wheel button again", open, false, 1, 0},
    };
    // A marker that no segment uses. Still finding it after the first step shows that opening the
    // wheel alone does not write a weapon id.
    stats->weapon_Id = 999;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // The same button opens and closes, depending on the wheel's state, so the steps only work
        // in this order. The last one closes the ring, which also brings the global time scale
        // back to 1.
        s.press->Press();
        EXPECT_EQ(wheel->gameObject()->activeSelf(), s.open);
        EXPECT_FLOAT_EQ(Time::timeScale, s.scale);
        EXPECT_EQ(stats->weapon_Id, s.weapon);
    }
}

} // namespace

namespace {

// On screen: the chosen wedge shows the chosen tint and the corner of its square, off the ring, does not.
TEST_F(WeaponWheelTest, TheChosenWedgeIsDrawnInItsTintAndItsBoxCornerIsNot) {
    WindowPresenter::Options w;
    w.hidden = true;
    w.vsync = false;
    w.sound = false;
    auto presenter = WindowPresenter::Open(w);
    if (!presenter) GTEST_SKIP() << "no OpenGL window on this machine";
    wheel->Set_Equip(0);
    content::show_weapon_wheel(wheel, true);
    // The choice and the opening come before the frames are run and presented, so that the
    // screenshot holds both.
    frames(2);
    presenter->present();
    const auto dir = std::filesystem::temp_directory_path() / "citygame-weapon-wheel-test";
    std::filesystem::create_directories(dir);
    const std::string png = (dir / "wheel.png").string();
    ASSERT_TRUE(presenter->screenshot(png));
    const PngPixels shot = PngPixels::load(png);
    const Rect r = wheel->Weapon[0]->GetComponent<RectTransform>()->screenRect();
    auto row = [&](float y) { return shot.height - 1 - int(y); };   // picture rows run top-down
    // Halfway across the ring straight up from the centre: the pistol's wedge, clear of its label and marker.
    const Vector2 mid = r.center() + Vector2{0, r.height / 2 * 0.55f};
    // The sample sits at 55% of the radius: in a box 400 high, 110 above the centre.
    const auto in = shot.at(int(mid.x), row(mid.y));
    const Color want = wheel->selectedColor;
    // Colour channels run from 0 to 1 and picture bytes from 0 to 255; the margin of 12 is about
    // 5% of that range.
    EXPECT_NEAR(in[0], want.r * 255, 12);
    EXPECT_NEAR(in[1], want.g * 255, 12);
    EXPECT_NEAR(in[2], want.b * 255, 12);
    // Four units in from the left and top edges, as y grows upward in the rect.
    const auto corner = shot.at(int(r.x + 4), row(r.yMax() - 4));
    // Adds up the differences of the three channels, so 21 in each (63) is enough and 20 in each
    // (60) is not. This fails if the whole square is tinted instead of the wedge.
    EXPECT_GT(std::abs(corner[0] - in[0]) + std::abs(corner[1] - in[1]) + std::abs(corner[2] - in[2]), 60)
        << "the box corner is off the ring";
    presenter.reset();
    std::filesystem::remove_all(dir);
}

} // namespace
