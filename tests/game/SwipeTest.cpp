// The page carousel: page bands, snapping to the page where a drag ended, edges that belong to no band, and a
// page button gliding the bar to its page.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "game/frame/swipe.h"

using namespace engine;

namespace {

struct SwipeTest : ::testing::Test {
    void SetUp() override {
        World::reset();
        Input::Reset();
        GameObject* barObj = GameObject::Create("Scrollbar");
        bar = barObj->AddComponent<Scrollbar>();
        GameObject* pages = GameObject::Create("Pages");
        for (int i = 0; i < 5; ++i) GameObject::Create("Page" + std::to_string(i), pages->transform());
        carousel = pages->AddComponent<swipe>();
        carousel->scrollbar = barObj;
    }
    void TearDown() override { World::reset(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) World::get().frame(1.f / 60);
    }
    // Holds the pointer down at a bar value (the user drags), then lets go.
    void drag_to(float v) {
        Input::PostKey("Mouse0", true);
        Input::BeginFrame();
        bar->SetValueWithoutNotify(v);
        frames(1);
        Input::PostKey("Mouse0", false);
        Input::BeginFrame();
    }
    Scrollbar* bar = nullptr;
    swipe* carousel = nullptr;
};

TEST_F(SwipeTest, BandsAreOpenIntervalsAroundEachPage) {
    frames(1);   // builds the page positions 0, 0.25, 0.5, 0.75, 1
    ASSERT_EQ(carousel->pos.size(), 5u);
    struct Case { float v; int page; };
    for (Case c : {Case{0, 0}, Case{0.1f, 0}, Case{0.13f, 1}, Case{0.6f, 2}, Case{0.99f, 4}, Case{0.125f, -1},
                   Case{0.375f, -1}, Case{1.125f, -1}, Case{-0.2f, -1}})
        EXPECT_EQ(carousel->PageAt(c.v), c.page) << c.v;
}

TEST_F(SwipeTest, ReleasingADragSnapsToThePageWhoseBandHoldsIt) {
    struct Case { float release, settle; };
    for (Case c : {Case{0.3f, 0.25f}, Case{0.4f, 0.5f}, Case{0.9f, 1}, Case{0.05f, 0}}) {
        drag_to(c.release);
        EXPECT_FLOAT_EQ(carousel->scroll_pos, c.release);
        frames(120);
        EXPECT_NEAR(bar->value(), c.settle, 1e-3f) << "released at " << c.release;
        // The selected page grows to 1, the others shrink to 0.8 (z flattened).
        int page = carousel->PageAt(c.release);
        Vector3 s = carousel->transform()->GetChild(page)->localScale();
        EXPECT_NEAR(s.x, 1, 1e-3f);
        EXPECT_EQ(s.z, 0);
        EXPECT_NEAR(carousel->transform()->GetChild((page + 1) % 5)->localScale().y, 0.8f, 1e-3f);
    }
}

TEST_F(SwipeTest, AReleaseOnABandEdgeDoesNotSnap) {
    drag_to(0.375f);
    frames(30);
    EXPECT_FLOAT_EQ(bar->value(), 0.375f);
}

TEST_F(SwipeTest, APageButtonGlidesTheBarToItsPage) {
    frames(1);
    Transform* pages = carousel->transform();
    auto* third = pages->GetChild(3)->gameObject()->AddComponent<Button>();
    carousel->WhichBtnClicked(third);
    EXPECT_TRUE(carousel->runIt);
    EXPECT_EQ(carousel->btnNumber, 3);
    EXPECT_FLOAT_EQ(carousel->scroll_pos, 0.75f);
    frames(90);
    EXPECT_FALSE(carousel->runIt);
    EXPECT_NEAR(bar->value(), 0.75f, 1e-3f);
    EXPECT_EQ(third->gameObject()->name, ".");
}

} // namespace
