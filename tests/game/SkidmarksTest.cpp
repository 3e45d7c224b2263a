// Skid marks: sections and strips in the ring, the mesh built from them, and the wheels that lay them.
#include <gtest/gtest.h>

#include <cmath>

#include "content/CarBuild.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/population/AIManager.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/Skidmarks.h"
#include "game/vehicles/VehicleControl.h"
#include "game/vehicles/WheelSkidmarks.h"

using namespace engine;

namespace {

struct SkidmarksTest : ::testing::Test {
    Skidmarks* marks = nullptr;

    void SetUp() override {
        World::reset();
        marks = make_marks(1024);
    }
    void TearDown() override { World::reset(); }

    static Skidmarks* make_marks(int ring) {
        GameObject* o = GameObject::Create("Skidmarks");
        o->SetActive(false);
        o->AddComponent<MeshFilter>();
        o->AddComponent<MeshRenderer>()->vertexAlpha = true;
        auto* m = o->AddComponent<Skidmarks>();
        m->maxMarks = ring;
        o->SetActive(true);
        return m;
    }
    // A strip of `n` sections along +z on flat ground.
    int strip(int n, float z0 = 0, int last = -1) {
        for (int i = 0; i < n; ++i) last = marks->AddSkidMark({0, 0, z0 + float(i)}, Vector3::up(), 0.5f, last);
        return last;
    }
    size_t quads() const { return marks->mesh()->triangles().size() / 6; }
};

TEST_F(SkidmarksTest, IntensityIsClampedAndNegativeAddsNothing) {
    struct Case {
        float intensity;
        int result;
        float alpha;
    };
    for (const Case& c : {Case{0.205f, 0, 0.205f}, Case{1, 1, 1}, Case{2, 2, 1}, Case{-0.1f, -1, 0}}) {
        int before = marks->numMarks;
        int n = marks->AddSkidMark({0, 0, 0}, Vector3::up(), c.intensity, -1);
        EXPECT_EQ(n, c.result) << c.intensity;
        if (n >= 0) EXPECT_FLOAT_EQ(marks->skidmarks[size_t(n)].intensity, c.alpha) << c.intensity;
        else EXPECT_EQ(marks->numMarks, before);
    }
}

TEST_F(SkidmarksTest, StripsBuildQuadsFacingUp) {
    strip(3);            // two quads
    strip(2, 10);        // a new strip: its first section draws nothing
    World::get().frame(0.02f);
    ASSERT_EQ(quads(), 3u);
    const Mesh& m = *marks->mesh();
    ASSERT_EQ(m.vertices().size(), 12u);
    ASSERT_EQ(m.colors().size(), 12u);
    ASSERT_EQ(m.uv().size(), 12u);
    ASSERT_EQ(m.tangents().size(), 12u);
    // The first quad: the strip's start and the next section, half a mark wide to each side, lifted.
    const float half = marks->markWidth * 0.5f;
    EXPECT_EQ(m.vertices()[0], (Vector3{-half, 0.02f, 0}));
    EXPECT_EQ(m.vertices()[1], (Vector3{half, 0.02f, 0}));
    EXPECT_EQ(m.vertices()[2], (Vector3{-half, 0.02f, 1}));
    EXPECT_EQ(m.vertices()[3], (Vector3{half, 0.02f, 1}));
    EXPECT_FLOAT_EQ(m.colors()[0].a, 0.5f);
    for (size_t t = 0; t < m.triangles().size(); t += 3) {
        const Vector3 a = m.vertices()[size_t(m.triangles()[t])], b = m.vertices()[size_t(m.triangles()[t + 1])],
                      c = m.vertices()[size_t(m.triangles()[t + 2])];
        EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0) << t;   // clockwise seen from above
    }
    // The drawn copy follows before drawing.
    MeshFilter::ApplyAll();
    EXPECT_EQ(marks->GetComponent<MeshRenderer>()->mesh->triangleCount(), 6u);
}

TEST_F(SkidmarksTest, FramesWithoutNewSectionsLeaveTheMeshAlone) {
    strip(3);
    World::get().frame(0.02f);
    const auto version = marks->mesh()->version();
    EXPECT_FALSE(marks->updated);
    World::get().frame(0.02f);
    EXPECT_EQ(marks->mesh()->version(), version);
    strip(1, 5, 2);
    World::get().frame(0.02f);
    EXPECT_NE(marks->mesh()->version(), version);
    EXPECT_EQ(quads(), 3u);
}

TEST_F(SkidmarksTest, RingOverwritesTheOldestAndDropsQuadsThatLostTheirPredecessor) {
    World::reset();
    marks = make_marks(4);
    strip(6);   // sections 0..5; the ring keeps 2..5
    World::get().frame(0.02f);
    EXPECT_EQ(marks->numMarks, 6);
    // A section draws while its predecessor's number is above numMarks - maxMarks (here 2).
    EXPECT_EQ(quads(), 2u);
    EXPECT_EQ(marks->mesh()->vertices()[2].z, 4);
}

// A car driven by the player, its body held sliding: wheels slip sideways by atan(side / forward) radians.
struct WheelSkidmarksTest : SkidmarksTest {
    VehicleControl* vc = nullptr;

    void SetUp() override {
        SkidmarksTest::SetUp();
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->set_position({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {400, 1, 400};
        GameObject* o = Instantiate(content::car_templates()[0], {0, 0.05f, 0}, Quaternion::identity());
        vc = o->GetComponent<VehicleControl>();
        for (auto* w : o->GetComponentsInChildren<WheelSkidmarks>()) w->skidmarks = marks;
        o->GetComponent<AIVehicle>()->vehicleStatus = VehicleStatus::Player;
        for (int i = 0; i < 60; ++i) World::get().frame(0.02f);   // settled on its springs
    }
    void slide(float side, float forward, int frames) {
        for (int i = 0; i < frames; ++i) {
            vc->myRigidbody->set_velocity({side, 0, forward});
            vc->myRigidbody->set_angularVelocity(Vector3::zero());
            World::get().frame(0.02f);
        }
    }
    WheelSkidmarks* rear() const {
        return vc->wheels[2].collider->gameObject()->GetComponent<WheelSkidmarks>();
    }
};

TEST_F(WheelSkidmarksTest, OnlySlidingWheelsOfThePlayersCarLayMarks) {
    slide(std::tan(0.3f), 1, 10);
    EXPECT_EQ(marks->numMarks, 0);
    EXPECT_EQ(rear()->lastSkidmark, -1);

    slide(1, 1, 5);   // 45 degrees
    EXPECT_GE(marks->numMarks, 16);
    ASSERT_GE(rear()->lastSkidmark, 0);
    const auto& s = marks->skidmarks[size_t(rear()->lastSkidmark)];
    EXPECT_NEAR(s.intensity, 0.5f * std::atan(1.0f), 0.05f);
    EXPECT_NE(s.lastIndex, -1);

    // Gripping again ends the strip; the next slide starts a new one (a wheel reads the last step's contact).
    slide(0, 1, 3);
    EXPECT_EQ(rear()->lastSkidmark, -1);
    slide(1, 1, 2);
    ASSERT_GE(rear()->lastSkidmark, 0);
    EXPECT_EQ(marks->skidmarks[size_t(rear()->lastSkidmark)].lastIndex, -1);

    // Not the player's: nothing, and a strip in progress ends.
    vc->AIVScript->vehicleStatus = VehicleStatus::AI;
    const int before = marks->numMarks;
    slide(1, 1, 5);
    EXPECT_EQ(marks->numMarks, before);
    EXPECT_EQ(rear()->lastSkidmark, -1);
}

} // namespace
