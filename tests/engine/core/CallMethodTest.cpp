// Calling a reflected operation by name on an object's components.
#include <gtest/gtest.h>

#include <cmath>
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

// Offers operations with no argument, an int and an unsigned char, plus an int and a float field,
// so one component covers the receiver tests and the range tests. `pitch` is not reflected and
// changes only through Tune.
class Bell : public Component {
public:
    int rung = 0;
    void Ring() { ++rung; }
    void Toll(int times) { rung += times; }
    unsigned char pitch = 0;
    float tone = 0;
    void Tune(unsigned char p) { pitch = p; }
    void reflect(Reflect& r) override {
        r.method("Ring", &Bell::Ring);
        r.method("Toll", &Bell::Toll);
        r.method("Tune", &Bell::Tune);
        r.field("rung", rung);
        r.field("tone", tone);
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

    // The Decoy was added first and has a "Ring" too, but as a field it is passed over; the search
    // stops at the first Bell, so the second stays at 0.
    EXPECT_EQ(call_method(*o, "Ring"), CallResult::Called);
    EXPECT_EQ(first->rung, 1);
    EXPECT_EQ(second->rung, 0);
}

TEST_F(CallMethodTest, AnOperationWithArgumentsFailsWithItsReasonAndNoneFoundIsNoReceiver) {
    GameObject* o = GameObject::Create("Tower", nullptr);
    o->AddComponent<Decoy>();
    Bell* bell = o->AddComponent<Bell>();

    std::string error;
    // A call by name supplies no arguments and Toll needs one, so the operation is found but
    // cannot run. That is Failed with a reason, distinct from NoReceiver, where no component
    // offers the operation.
    EXPECT_EQ(call_method(*o, "Toll", &error), CallResult::Failed);
    EXPECT_NE(error.find("argument"), std::string::npos) << error;
    EXPECT_EQ(bell->rung, 0);

    EXPECT_EQ(call_method(*o, "Chime"), CallResult::NoReceiver);
    GameObject* bare = GameObject::Create("Bare", nullptr);
    bare->AddComponent<Decoy>();
    EXPECT_EQ(call_method(*bare, "Ring"), CallResult::NoReceiver);
}

// A number that does not fit the parameter or field is refused, never wrapped or cast undefined.
TEST_F(CallMethodTest, ArgumentsAndFieldsOutOfTheirTypesRangeAreRefused) {
    Bell* bell = GameObject::Create("Tower", nullptr)->AddComponent<Bell>();
    // Finds one reflected member of the Bell by walking its reflect() with a finder, and hands the
    // node over to the caller. Methods and fields both come back as nodes, told apart by kind().
    auto member = [bell](const char* name) {
        ReflectFinder f(name);
        f.walk(*bell);
        return std::move(f.found);
    };
    // Values sit on both sides of each limit. 2147483647 is the largest int and passes, 2147483648
    // does not; 4294967296 would wrap to 0 in 32 bits, and 256 would wrap to 0 in an unsigned
    // char. A fraction such as -2.6 is accepted for an int; what it becomes is not checked here.
    struct Case {
        const char* member;
        Value arg;
        bool accepted;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"Toll", Value(4294967296ll), false},
        {"Toll", Value(2147483648ll), false},
        {"Toll", Value(-2147483649.0), false},
        {"Toll", Value(1e300), false},
        {"Toll", Value(nan), false},
        {"Toll", Value(2147483647ll), true},
        {"Toll", Value(-2.6), true},
        {"Tune", Value(256ll), false},
        {"Tune", Value(-1ll), false},
        {"Tune", Value(255ll), true},
        {"rung", Value(1e19), false},
        {"rung", Value(-7ll), true},
        {"tone", Value(1e300), false},
        {"tone", Value(0.25), true},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a refused value which still got through to `rung` shows
        // up below.
        bell->rung = 0;
        ReflectNodePtr node = member(c.member);
        ASSERT_TRUE(node) << c.member;
        bool ok;
        std::string error;
        if (node->kind() == ReflectNode::Kind::Method) {
            Value result;
            ok = node->call({c.arg}, result, error);
        } else {
            ok = node->set(c.arg);
        }
        EXPECT_EQ(ok, c.accepted) << c.member << " " << to_string(c.arg);
        if (!ok) {
            EXPECT_EQ(bell->rung, 0) << c.member << " " << to_string(c.arg);
        }
    }
    // What the accepted Tune and tone cases left behind.
    EXPECT_EQ(bell->pitch, 255);
    EXPECT_EQ(bell->tone, 0.25f);
}

} // namespace
