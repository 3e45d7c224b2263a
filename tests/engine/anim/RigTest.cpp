// Bone-constraint rigs after the animator's step: an aim constraint turns its bone's axis toward the weighted
// mean of its sources, a two-bone constraint reaches a limb's tip to its target, both by the rig's weight times
// their own, and constraints added later are found once the rigs are rebuilt.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidClips.h"
#include "engine/anim/HumanoidSkeleton.h"
#include "engine/anim/Rig.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;
using B = HumanBodyBones;

struct RigTest : ::testing::Test {
    GameObject* go = nullptr;
    Animator* anim = nullptr;
    Rig* rig = nullptr;

    void SetUp() override {
        World::reset();
        auto ctl = std::make_shared<AnimatorController>();
        ctl->AddLayer("Base Layer").AddState("Idle", HumanoidClips::Idle());
        go = GameObject::Create("Character");
        HumanoidSkeleton::Build(go->transform());
        anim = go->AddComponent<Animator>();
        anim->runtimeAnimatorController = ctl;
        anim->Rebind();
        rig = GameObject::Create("Rig", go->transform())->AddComponent<Rig>();
    }
    void TearDown() override { World::reset(); }

    Transform* bone(B b) const { return anim->GetBoneTransform(b); }
    static Transform* point(Vector3 at) {
        GameObject* o = GameObject::Create("Target");
        o->transform()->set_position(at);
        return o->transform();
    }
    AimConstraint* aim_arm(std::vector<WeightedTransform> sources) {
        auto* c = GameObject::Create("Aim", rig->transform())->AddComponent<AimConstraint>();
        c->constrainedObject = bone(B::RightUpperArm);
        c->aimAxis = {0, -1, 0};   // the arm hangs along its own down axis
        c->sourceObjects = std::move(sources);
        anim->RebuildRigs();
        return c;
    }
    // Degrees between the arm (shoulder to hand) and the way to a point.
    float arm_off(Vector3 target) const {
        const Vector3 s = bone(B::RightUpperArm)->position();
        return Vector3::Angle(bone(B::RightLowerArm)->position() - s, target - s);
    }
};

TEST_F(RigTest, AnAimConstraintPointsItsAxisAtTheSourcesByItsWeight) {
    const Vector3 shoulder = bone(B::RightUpperArm)->position();
    Transform* ahead = point(shoulder + Vector3{0, 0, 3});
    AimConstraint* c = aim_arm({{ahead, 1}});
    struct Case { float rigWeight, ownWeight, maxOff, minOff; };
    const Case cases[] = {{1, 1, 0.5f, 0}, {1, 0.5f, 50, 40}, {0.5f, 1, 50, 40}, {0, 1, 91, 89}, {1, 0, 91, 89}};
    for (const Case& k : cases) {
        rig->weight = k.rigWeight;
        c->weight = k.ownWeight;
        anim->Update(kDt);
        const float off = arm_off(ahead->position());
        EXPECT_LE(off, k.maxOff) << k.rigWeight << " " << k.ownWeight;
        EXPECT_GE(off, k.minOff) << k.rigWeight << " " << k.ownWeight;
    }
    // Two sources aim at their weighted mean.
    rig->weight = 1;
    c->weight = 1;
    Transform* up = point(shoulder + Vector3{0, 3, 3});
    c->sourceObjects = {{ahead, 1}, {up, 1}};
    anim->Update(kDt);
    EXPECT_LT(arm_off(shoulder + Vector3{0, 1.5f, 3}), 0.5f);
}

TEST_F(RigTest, ATwoBoneConstraintReachesTheTipToItsTarget) {
    auto* c = GameObject::Create("Reach", rig->transform())->AddComponent<TwoBoneConstraint>();
    c->root = bone(B::LeftUpperArm);
    c->mid = bone(B::LeftLowerArm);
    c->tip = bone(B::LeftHand);
    c->matchTargetRotation = false;
    Transform* target = point(bone(B::LeftUpperArm)->position() + Vector3{0.1f, -0.1f, 0.35f});
    c->target = target;
    anim->RebuildRigs();
    anim->Update(kDt);
    EXPECT_LT((bone(B::LeftHand)->position() - target->position()).magnitude(), 1e-3f);
    rig->weight = 0;
    anim->Update(kDt);
    EXPECT_GT((bone(B::LeftHand)->position() - target->position()).magnitude(), 0.1f) << "at rest again";
}

TEST_F(RigTest, AConstraintAddedLaterWaitsForTheRigsToBeRebuilt) {
    const Vector3 shoulder = bone(B::RightUpperArm)->position();
    Transform* ahead = point(shoulder + Vector3{0, 0, 3});
    anim->Update(kDt);   // the rig is found, empty
    auto* c = GameObject::Create("Aim", rig->transform())->AddComponent<AimConstraint>();
    c->constrainedObject = bone(B::RightUpperArm);
    c->aimAxis = {0, -1, 0};
    c->sourceObjects = {{ahead, 1}};
    anim->Update(kDt);
    EXPECT_GT(arm_off(ahead->position()), 80) << "not yet part of the rig";
    rig->Build();
    anim->Update(kDt);
    EXPECT_LT(arm_off(ahead->position()), 0.5f);
}

} // namespace
