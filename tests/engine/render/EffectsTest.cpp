// Trails and burst particles: what a trail keeps and when a still copy goes, burst particles flying and fading
// out, a played-out copy removing itself, and the camera-facing mesh they are drawn from.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/EffectMesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;

struct EffectsTest : ::testing::Test {
    void SetUp() override { World::reset(); }
    void TearDown() override { World::reset(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) World::get().frame(kDt);
    }
    static bool alive(const Ref<GameObject>& o) { return o && !o->destroying(); }
};

TEST_F(EffectsTest, ATrailFollowsItsObjectAndAStillCopyGoesOnceItsLastPointFades) {
    GameObject* o = GameObject::Create("Trail");
    auto* t = o->AddComponent<TrailRenderer>();
    t->time = 0.2f;
    Ref<GameObject> ref(o);
    for (int i = 1; i <= 6; ++i) {
        o->transform()->set_position({0, 0, 0.5f * float(i)});
        frames(1);
    }
    EXPECT_GE(t->points().size(), 6u);
    DynamicMesh mesh(DynamicMesh::Primitive::Triangles);
    BuildEffectMesh({5, 0, 1.5f}, ~0, mesh);
    EXPECT_EQ(mesh.vertexCount() % 6, 0u);
    EXPECT_GE(mesh.vertexCount(), 6u * 5);
    BuildEffectMesh({5, 0, 1.5f}, 0, mesh);
    EXPECT_TRUE(mesh.empty()) << "a camera that draws no layer sees nothing";
    // Standing still: the points age out and the copy goes after about its time.
    frames(11);
    EXPECT_TRUE(alive(ref));
    frames(3);
    EXPECT_FALSE(alive(ref));
    // A copy with self-removal off stays.
    GameObject* kept = GameObject::Create("Kept");
    kept->AddComponent<TrailRenderer>()->autodestruct = false;
    Ref<GameObject> keptRef(kept);
    frames(30);
    EXPECT_TRUE(alive(keptRef));
}

TEST_F(EffectsTest, ABurstFliesOutFadesAndAPlayedOutCopyRemovesItself) {
    GameObject* o = GameObject::Create("Blast");
    o->transform()->set_position({0, 10, 0});
    auto* p = o->AddComponent<ParticleSystem>();
    p->startLifetime = 0.5f;
    p->duration = 0.5f;
    p->stopAction = ParticleSystem::StopAction::Destroy;
    Ref<GameObject> ref(o);
    frames(1);
    p->Emit(12);
    EXPECT_EQ(p->emitCount, 12);
    ASSERT_EQ(p->particles().size(), 12u);
    const ParticleSystem::Particle first = p->particles()[0];
    EXPECT_GT((p->ParticlePosition(first, 0.2f) - first.position).magnitude(), 0.1f) << "they fly off";
    DynamicMesh mesh(DynamicMesh::Primitive::Triangles);
    BuildEffectMesh({0, 10, -5}, ~0, mesh);
    EXPECT_EQ(mesh.vertexCount(), 12u * 6);
    frames(20);
    EXPECT_EQ(p->particles().size(), 12u);
    frames(12);
    EXPECT_FALSE(alive(ref)) << "played out, its last particle gone";
    // Without the stop action the system stays for the next burst.
    auto* hit = GameObject::Create("Hit")->AddComponent<ParticleSystem>();
    Ref<GameObject> hitRef(hit->gameObject());
    hit->Emit(1);
    frames(60);
    EXPECT_TRUE(alive(hitRef));
    EXPECT_TRUE(hit->particles().empty());
}

} // namespace
