// Lifecycle order, activation, deferred destruction and handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// One log shared by all probes, so the order of callbacks across different objects can be
// compared. It outlives each test and has to be cleared in SetUp.
std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
}

// Writes "id.Callback" to the shared log for each lifecycle callback. Outside a build Awake and
// OnEnable run inside AddComponent, before a caller can set `id`, so those two entries carry the
// default "p".
class Probe : public Component {
public:
    std::string id = "p";
    void Awake() override { calls().push_back(id + ".Awake"); }
    void OnEnable() override { calls().push_back(id + ".OnEnable"); }
    void Start() override { calls().push_back(id + ".Start"); }
    void Update() override { calls().push_back(id + ".Update"); }
    void LateUpdate() override { calls().push_back(id + ".LateUpdate"); }
    void FixedUpdate() override { calls().push_back(id + ".FixedUpdate"); }
    void OnDisable() override { calls().push_back(id + ".OnDisable"); }
    void OnDestroy() override { calls().push_back(id + ".OnDestroy"); }
};

// Differs from Probe only in counting as an engine component, which puts it ahead of game
// components when a build ends.
class EngineProbe : public Probe {
public:
    bool is_engine_component() const override { return true; }
};

struct LifecycleTest : ::testing::Test {
    void SetUp() override {
        World::reset();
        calls().clear();
    }
    void TearDown() override { World::reset(); }
};

TEST_F(LifecycleTest, AwakeAndEnableAtOnceOutsideABuild) {
    auto* o = GameObject::Create("a");
    o->AddComponent<Probe>();
    EXPECT_EQ(calls(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    calls().clear();
    World::get().frame(0.02f);
    EXPECT_EQ(calls(), (std::vector<std::string>{"p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, BuildDefersAwakeUntilWiredAndEngineComponentsComeFirst) {
    // Between begin_build and end_build components are added but not woken, which leaves time to
    // set ids and references. The game probe is added first, so the expected order can only come
    // from the engine components being put first.
    World::get().begin_build();
    auto* o = GameObject::Create("a");
    auto* game = o->AddComponent<Probe>();
    game->id = "game";
    auto* eng = o->AddComponent<EngineProbe>();
    eng->id = "eng";
    EXPECT_TRUE(calls().empty());
    World::get().end_build();
    EXPECT_EQ(calls(), (std::vector<std::string>{"eng.Awake", "eng.OnEnable", "game.Awake", "game.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotEnabledOrStarted) {
    World::get().begin_build();
    auto* o = GameObject::Create("a");
    auto* p = o->AddComponent<Probe>();
    // Set inside the build, before OnEnable could run. Awake still comes, but OnEnable and Start
    // wait for the component to be enabled.
    p->enabled = false;
    World::get().end_build();
    World::get().frame(0.02f);
    EXPECT_EQ(calls(), (std::vector<std::string>{"p.Awake"}));
    calls().clear();
    // Assigning `enabled` has an effect at once: OnEnable is logged without a frame in between.
    p->enabled = true;
    EXPECT_EQ(calls(), (std::vector<std::string>{"p.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesWhenFirstActivated) {
    auto* parent = GameObject::Create("parent");
    parent->SetActive(false);
    // The child is active itself but sits below an inactive parent, so its probe is not woken
    // until the parent is activated. Switching the parent off later brings only OnDisable.
    auto* child = GameObject::Create("child", parent->transform());
    child->AddComponent<Probe>();
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(calls(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    calls().clear();
    parent->SetActive(false);
    EXPECT_EQ(calls(), (std::vector<std::string>{"p.OnDisable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredTakesChildrenAndHandlesReadAsNone) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent->transform());
    auto* p = child->AddComponent<Probe>();
    Ref<Probe> ref(p);
    Ref<GameObject> child_ref(child);
    calls().clear();
    Destroy(parent);
    Destroy(parent);   // idempotent
    // Destroy only marks the object. The handle still reads as live until the frame has run, and
    // then it and the child's handle both read as none.
    EXPECT_TRUE(ref);
    World::get().frame(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(child_ref);
    // Start, Update and LateUpdate still run in the frame of the call, then the object goes.
    EXPECT_EQ(calls().back(), "p.OnDestroy");
    EXPECT_TRUE(World::get().objects().empty());
}

TEST_F(LifecycleTest, PhysicsStepsFollowScaledTime) {
    auto* o = GameObject::Create("a");
    o->AddComponent<Probe>();
    World::get().frame(0.02f);   // starts it
    calls().clear();
    World::get().frame(0.05f);   // 2 steps (0.04, 0.06 <= 0.07)
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "p.FixedUpdate"), 2);
    calls().clear();
    Time::timeScale = 0;
    World::get().frame(0.05f);
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "p.FixedUpdate"), 0);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.05f);
}

// Only the per-frame callbacks (and starts) of one frame shorter than a physics step.
std::vector<std::string> frame_calls() {
    calls().clear();
    World::get().frame(0.01f);
    std::vector<std::string> out;
    // The dot in the suffix matters: "a.LateUpdate" ends with "Update" but not with ".Update", so
    // late and fixed updates are left out.
    for (const std::string& c : calls())
        if (c.ends_with(".Start") || c.ends_with(".Update")) out.push_back(c);
    return out;
}

// A class with no per-frame callbacks of its own, between the probes.
class Quiet : public Component {};

TEST_F(LifecycleTest, PerFrameCallbacksFollowEnablingAndActivationFrameByFrame) {
    // Each probe gets its own object with a Quiet beside it, so per-frame calls must skip
    // components that have none without upsetting the order. The id is set after AddComponent,
    // early enough for Start and Update.
    auto make = [](const char* id) {
        auto* p = GameObject::Create(id)->AddComponent<Probe>();
        p->id = id;
        p->gameObject()->AddComponent<Quiet>();
        return p;
    };
    Probe* a = make("a");
    Probe* b = make("b");
    Probe* c = make("c");
    // A build is needed here so that d can be disabled before it is ever enabled.
    World::get().begin_build();
    Probe* d = make("d");
    d->enabled = false;
    World::get().end_build();
    using V = std::vector<std::string>;
    // All starts come before the first update, and both follow creation order.
    EXPECT_EQ(frame_calls(), (V{"a.Start", "b.Start", "c.Start", "a.Update", "b.Update", "c.Update"}));
    EXPECT_EQ(frame_calls(), (V{"a.Update", "b.Update", "c.Update"}));
    b->enabled = false;
    EXPECT_EQ(frame_calls(), (V{"a.Update", "c.Update"}));
    c->gameObject()->SetActive(false);
    // b returns to its place between a and c, not at the end, and is not started a second time.
    b->enabled = true;
    EXPECT_EQ(frame_calls(), (V{"a.Update", "b.Update"}));
    c->gameObject()->SetActive(true);
    d->enabled = true;
    // d has its first Start now, while c, started in the first frame, goes straight back to
    // Update.
    EXPECT_EQ(frame_calls(), (V{"d.Start", "a.Update", "b.Update", "c.Update", "d.Update"}));
    Destroy(b->gameObject());
    // Destroyed before this frame, b still updates in it and is missing from the next.
    EXPECT_EQ(frame_calls(), (V{"a.Update", "b.Update", "c.Update", "d.Update"}));
    EXPECT_EQ(frame_calls(), (V{"a.Update", "c.Update", "d.Update"}));
    // One made inactive starts in the first frame after it is activated.
    Probe* e = make("e");
    e->gameObject()->SetActive(false);
    a->enabled = false;
    EXPECT_EQ(frame_calls(), (V{"c.Update", "d.Update"}));
    e->gameObject()->SetActive(true);
    a->enabled = true;
    // e was woken when created but made inactive before any frame ran, so its Start falls here; a
    // resumes without one.
    EXPECT_EQ(frame_calls(), (V{"e.Start", "a.Update", "c.Update", "d.Update", "e.Update"}));
}

TEST_F(LifecycleTest, ScaledFrameTimeIsCappedAtAThirdOfASecond) {
    // Only the scaled delta is cut, from 2 s to 1/3 s; real time counts the full 2 s.
    World::get().frame(2.0f);
    EXPECT_NEAR(Time::deltaTime, 1.0f / 3.0f, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup, 2.0f, 1e-6);
}

} // namespace
