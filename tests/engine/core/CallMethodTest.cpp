// Calling a reflected operation by name on an object's components.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Has a field named like the operation the other components offer: a field is no receiver.
class Decoy : public Component {
public:
    int Ring = 0;
    void reflect(Reflect& r) override { r.field("Ring", Ring); }
};

class Bell : public Component {
public:
    int rung = 0;
    void Ring() { ++rung; }
    void Toll(int times) { rung += times; }
    void reflect(Reflect& r) override {
        r.method("Ring", &Bell::Ring);
        r.method("Toll", &Bell::Toll);
    }
};

struct CallMethodTest : ::testing::Test {
    void SetUp() override { World::reset(); }
    void TearDown() override { World::reset(); }
};

TEST_F(CallMethodTest, TheFirstComponentWithTheOperationIsCalledOnce) {
    GameObject* o = GameObject::Create("Tower", nullptr);
    o->AddComponent<Decoy>();
    Bell* first = o->AddComponent<Bell>();
    Bell* second = o->AddComponent<Bell>();

    EXPECT_EQ(call_method(*o, "Ring"), CallResult::Called);
    EXPECT_EQ(first->rung, 1);
    EXPECT_EQ(second->rung, 0);
}

TEST_F(CallMethodTest, AnOperationWithArgumentsFailsWithItsReasonAndNoneFoundIsNoReceiver) {
    GameObject* o = GameObject::Create("Tower", nullptr);
    o->AddComponent<Decoy>();
    Bell* bell = o->AddComponent<Bell>();

    std::string error;
    EXPECT_EQ(call_method(*o, "Toll", &error), CallResult::Failed);
    EXPECT_NE(error.find("argument"), std::string::npos) << error;
    EXPECT_EQ(bell->rung, 0);

    EXPECT_EQ(call_method(*o, "Chime"), CallResult::NoReceiver);
    GameObject* bare = GameObject::Create("Bare", nullptr);
    bare->AddComponent<Decoy>();
    EXPECT_EQ(call_method(*bare, "Ring"), CallResult::NoReceiver);
}

} // namespace
