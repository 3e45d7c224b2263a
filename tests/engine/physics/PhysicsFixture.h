/*
 * Gives every physics test a world that is reset both before and after it, and static helpers that
 * create a named object, place it and attach a collider. The helpers return the collider, so a
 * test can go on adjusting it, and a body is added to a collider already made, which lets calls
 * nest as body(box(...)). Time moves only when a test asks for steps. The contact log turns
 * callbacks into lines of text in one list shared by all its instances, so a test that compares
 * the list has to clear it first.
 */
#pragma once
// A fresh world per test and small builders for boxes, spheres and bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

struct PhysicsTest : ::testing::Test {
    void SetUp() override { World::reset(); }
    void TearDown() override { World::reset(); }

    static void steps(int n) {
        for (int i = 0; i < n; ++i) World::get().frame(Time::fixedDeltaTime);
    }
    static BoxCollider* box(const std::string& name, Vector3 pos, Vector3 size = {1, 1, 1}, Transform* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->transform()->set_position(pos);
        auto* b = o->AddComponent<BoxCollider>();
        b->size = size;
        return b;
    }
    static SphereCollider* sphere(const std::string& name, Vector3 pos, float radius = 0.5f) {
        GameObject* o = GameObject::Create(name);
        o->transform()->set_position(pos);
        auto* s = o->AddComponent<SphereCollider>();
        s->radius = radius;
        return s;
    }
    static Rigidbody* body(Collider* c, float mass = 1) {
        auto* r = c->gameObject()->AddComponent<Rigidbody>();
        r->mass = mass;
        return r;
    }
    // Centred half a unit down with a height of 1, so the top face lies at y = 0 and reaches 20
    // units each way in x and z.
    static BoxCollider* ground() { return box("Ground", {0, -0.5f, 0}, {40, 1, 40}); }
};

// Writes every contact callback it hears as "Object.Kind(Other)".
class ContactLog : public Component {
public:
    static std::vector<std::string>& lines() {
        // Static, so it keeps its lines from one test to the next in the same process.
        static std::vector<std::string> l;
        return l;
    }
    void OnTriggerEnter(Collider& c) override { add("TriggerEnter", c); }
    void OnTriggerStay(Collider& c) override { add("TriggerStay", c); }
    void OnTriggerExit(Collider& c) override { add("TriggerExit", c); }
    void OnCollisionEnter(const Collision& c) override { add("CollisionEnter", *c.collider); last = c; }
    void OnCollisionStay(const Collision& c) override { add("CollisionStay", *c.collider); }
    void OnCollisionExit(const Collision& c) override { add("CollisionExit", *c.collider); }
    Collision last;

private:
    void add(const char* kind, Collider& other) {
        lines().push_back(gameObject()->name + "." + kind + "(" + other.gameObject()->name + ")");
    }
};

} // namespace physics_test
