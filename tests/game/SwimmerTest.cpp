// The swimmer at the surface: resting on the swim floor, the swimming clips hold the head and shoulders above the
// water and the rest of the body in it, lying forward while stroking and upright while treading water.
#include <gtest/gtest.h>

#include <cmath>

#include "content/PlayerBuild.h"
#include "content/world/CityLayout.h"
#include "engine/anim/HumanoidBinding.h"
#include "engine/anim/HumanoidClips.h"
#include "engine/anim/HumanoidSkeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

using namespace engine;

namespace {

using B = HumanBodyBones;
constexpr float kWater = world::CityLayout::kWaterLevel;

struct SwimmerTest : ::testing::Test {
    std::array<Transform*, kHumanBoneCount> bones{};
    HumanoidBinding binding;

    void SetUp() override {
        World::reset();
        GameObject* player = GameObject::Create("Player");
        player->transform()->set_position({3, content::kSwimSurfaceTop, -7});
        GameObject* model = GameObject::Create("PlayerModel", player->transform());
        bones = HumanoidSkeleton::Build(model->transform());
        binding.Bind(*model->transform());
    }
    void TearDown() override { World::reset(); }

    Vector3 at(B b) const { return bones[size_t(b)]->position(); }
    // The middle of the head's ball, half a segment out from its joint.
    Vector3 headCentre() const {
        for (const HumanBoneDesc& d : HumanoidSkeleton::bones())
            if (d.bone == B::Head) return bones[size_t(B::Head)]->TransformPoint(d.segment * 0.5f);
        return {};
    }
};

TEST_F(SwimmerTest, HeadAndShouldersRideAboveTheWaterTheBodyInIt) {
    struct Case {
        const char* what;
        AnimationClipPtr clip;
        float minLean, maxLean;   // degrees of the hips-to-neck line from the vertical
    } cases[] = {
        {"stroking", HumanoidClips::Swim(), 45, 75},
        {"treading water", HumanoidClips::SwimIdle(), 0, 30},
    };
    for (const Case& c : cases)
        for (float phase : {0.f, 0.15f, 0.3f, 0.45f, 0.6f, 0.75f, 0.9f}) {
            SCOPED_TRACE(testing::Message() << c.what << " at phase " << phase);
            binding.Apply(c.clip->Sample(phase));
            EXPECT_GT(headCentre().y, kWater + 0.15f);
            EXPECT_GT(at(B::LeftUpperArm).y, kWater);
            EXPECT_GT(at(B::RightUpperArm).y, kWater);
            EXPECT_LT(at(B::Hips).y, kWater - 0.1f);
            EXPECT_LT(at(B::LeftFoot).y, kWater - 0.3f);
            EXPECT_LT(at(B::RightFoot).y, kWater - 0.3f);
            // Nothing dips to the floor the swimmer rests on.
            for (Transform* b : bones) EXPECT_GT(b->position().y, content::kSwimSurfaceTop + 0.2f);
            const Vector3 spine = at(B::Neck) - at(B::Hips);
            const float lean = std::acos(spine.y / spine.magnitude()) * Mathf::Rad2Deg;
            EXPECT_GE(lean, c.minLean);
            EXPECT_LE(lean, c.maxLean);
        }
}

} // namespace
