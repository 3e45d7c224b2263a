// The world pose a transform keeps between changes: always what a fresh walk up its parents gives, and a world
// version that moves exactly when that pose may have changed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

struct Rig {
    Transform* root;
    Transform* mid;
    Transform* leaf;
    Transform* other;   // a separate root
};

Rig make_rig() {
    Rig r;
    r.root = GameObject::Create("root")->transform();
    r.mid = GameObject::Create("mid", r.root)->transform();
    r.leaf = GameObject::Create("leaf", r.mid)->transform();
    r.other = GameObject::Create("other")->transform();
    r.root->set_localPosition({1, 2, 3});
    r.root->set_localRotation(Quaternion::Euler({0, 30, 0}));
    r.mid->set_localPosition({0, 1, 4});
    r.mid->set_localScale({2, 2, 2});
    r.leaf->set_localPosition({0.5f, 0, -1});
    r.leaf->set_localRotation(Quaternion::Euler({10, 0, 5}));
    r.other->set_localPosition({-5, 0, 0});
    return r;
}

// The world pose worked out from the local poses alone.
Matrix4x4 fresh_matrix(const Transform* t) {
    Matrix4x4 m = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    return t->parent() ? fresh_matrix(t->parent()) * m : m;
}

Quaternion fresh_rotation(const Transform* t) {
    return t->parent() ? (fresh_rotation(t->parent()) * t->localRotation()).normalized() : t->localRotation();
}

void expect_fresh(const Transform* t, const std::string& when) {
    Matrix4x4 cached = t->localToWorldMatrix(), fresh = fresh_matrix(t);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(cached.m[i], fresh.m[i]) << when << " element " << i;
    Vector3 p = t->position(), q = fresh.MultiplyPoint3x4(Vector3::zero());
    EXPECT_NEAR((p - q).magnitude(), 0, 1e-4f) << when;
    EXPECT_NEAR(Quaternion::Angle(t->rotation(), fresh_rotation(t)), 0, 1e-3f) << when;
}

struct TransformPoseTest : ::testing::Test {
    void SetUp() override { World::reset(); }
    void TearDown() override { World::reset(); }
};

TEST_F(TransformPoseTest, CachedPoseFollowsEveryKindOfChange) {
    struct Case {
        const char* change;
        std::function<void(Rig&)> apply;
        bool leafMoves, otherMoves;
    };
    const Case cases[] = {
        {"root moved", [](Rig& r) { r.root->set_position({4, 0, 0}); }, true, false},
        {"root turned", [](Rig& r) { r.root->Rotate({0, 45, 0}); }, true, false},
        {"middle scaled", [](Rig& r) { r.mid->set_localScale({1, 3, 1}); }, true, false},
        {"leaf moved", [](Rig& r) { r.leaf->Translate({0, 1, 0}); }, true, false},
        {"leaf reparented keeping its pose", [](Rig& r) { r.leaf->SetParent(r.other, true); }, true, false},
        {"leaf reparented keeping its local pose", [](Rig& r) { r.leaf->SetParent(r.other, false); }, true, false},
        {"middle detached", [](Rig& r) { r.mid->SetParent(nullptr, false); }, true, false},
        {"other root moved", [](Rig& r) { r.other->set_position({0, 9, 0}); }, false, true},
        {"nothing changed", [](Rig&) {}, false, false},
    };
    for (const Case& c : cases) {
        World::reset();
        Rig r = make_rig();
        // Read the middle only: the leaf's pose stays unread while its parent is worked out.
        expect_fresh(r.mid, std::string(c.change) + " (before)");
        unsigned long long leaf = r.leaf->worldVersion(), other = r.other->worldVersion();
        expect_fresh(r.leaf, std::string(c.change) + " (before)");
        c.apply(r);
        EXPECT_EQ(r.leaf->worldVersion() != leaf, c.leafMoves) << c.change;
        EXPECT_EQ(r.other->worldVersion() != other, c.otherMoves) << c.change;
        for (const Transform* t : {r.root, r.mid, r.leaf, r.other}) expect_fresh(t, c.change);
    }
}

TEST_F(TransformPoseTest, VersionMovesForEveryChangeEvenWhenUnread) {
    Rig r = make_rig();
    unsigned long long seen = r.leaf->worldVersion();
    // Two changes up the chain with no read between: the second must still be noticed after the first.
    r.root->set_position({1, 1, 1});
    unsigned long long first = r.leaf->worldVersion();
    EXPECT_NE(first, seen);
    r.mid->set_position({0, 0, 0});
    r.root->set_position({2, 2, 2});
    EXPECT_NE(r.leaf->worldVersion(), first);
    expect_fresh(r.leaf, "after two changes");
}

} // namespace
