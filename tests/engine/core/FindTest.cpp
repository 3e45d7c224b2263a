// Looking components up by type: creation order, derived and interface types, destruction and world resets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Deliberately not a Component: looking it up shows that a query may name an interface which only
// some component classes also inherit.
struct Labelled {
    virtual ~Labelled() = default;
    std::string label;
};

class Base : public Component {};
class Derived : public Base, public Labelled {};
class Other : public Component, public Labelled {};

// Lists the labels of all T in the order the world returns them. The cast goes sideways from T to
// Labelled, because Base has no label of its own; it throws std::bad_cast for a component that is
// not Labelled, so a plain Base must not be added in these tests.
template <class T>
std::vector<std::string> labels() {
    std::vector<std::string> out;
    for (T* t : World::get().find_all<T>()) out.push_back(dynamic_cast<Labelled&>(*t).label);
    return out;
}

template <class T>
T* add(GameObject* o, const std::string& label) {
    T* t = o->AddComponent<T>();
    t->label = label;
    return t;
}

struct FindTest : ::testing::Test {
    void SetUp() override { World::reset(); }
    void TearDown() override { World::reset(); }
};

TEST_F(FindTest, ListsEveryMatchingTypeInCreationOrderThroughDestructionAndLateCreation) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    add<Derived>(a, "d1");
    add<Other>(b, "o1");
    Derived* d2 = add<Derived>(b, "d2");
    // Asked once before more arrive: the list keeps up with later creation.
    EXPECT_EQ(labels<Labelled>(), (std::vector<std::string>{"d1", "o1", "d2"}));
    add<Other>(a, "o2");
    add<Derived>(a, "d3");

    struct Case {
        const char* when;
        std::vector<std::string> base, labelled, other;
    };
    // Compares three views of the same world: a component base class, an interface shared by
    // unrelated classes, and one concrete class.
    auto check = [](const Case& c) {
        EXPECT_EQ(labels<Base>(), c.base) << c.when;
        EXPECT_EQ(labels<Labelled>(), c.labelled) << c.when;
        EXPECT_EQ(labels<Other>(), c.other) << c.when;
    };
    check({"after creation", {"d1", "d2", "d3"}, {"d1", "o1", "d2", "o2", "d3"}, {"o1", "o2"}});

    Destroy(d2);   // gone from the lists at once, freed at the end of the frame
    check({"destroying", {"d1", "d3"}, {"d1", "o1", "o2", "d3"}, {"o1", "o2"}});
    // The object is freed in this frame; the lists must read the same before and after.
    World::get().frame(1.0f / 60);
    check({"destroyed", {"d1", "d3"}, {"d1", "o1", "o2", "d3"}, {"o1", "o2"}});

    // Takes d1, o2 and d3 with it. Only o1 on object b is left, as d2 went earlier.
    Destroy(a);
    World::get().frame(1.0f / 60);
    check({"object destroyed", {}, {"o1"}, {"o1"}});
    add<Derived>(GameObject::Create("c"), "d4");
    check({"created after", {"d4"}, {"o1", "d4"}, {"o1"}});
    // Both sides are brought to Labelled* so that the same part of the object is compared; o1 is
    // the oldest of either type.
    EXPECT_EQ(World::get().find_first<Labelled>(), dynamic_cast<Labelled*>(World::get().find_first<Other>()));

    World::reset();
    check({"reset", {}, {}, {}});
    EXPECT_EQ(World::get().find_first<Base>(), nullptr);
}

TEST_F(FindTest, DisabledAndInactiveComponentsAreListedButNotDestroyedOnes) {
    GameObject* o = GameObject::Create("o");
    Other* off = add<Other>(o, "off");
    // Two ways of being switched off, on the component itself and through its object; neither
    // hides it from a lookup.
    off->enabled = false;
    GameObject* hidden = GameObject::Create("hidden");
    add<Other>(hidden, "hidden");
    hidden->SetActive(false);
    EXPECT_EQ(labels<Other>(), (std::vector<std::string>{"off", "hidden"}));
    Destroy(hidden);
    World::get().frame(1.0f / 60);
    EXPECT_EQ(labels<Other>(), (std::vector<std::string>{"off"}));
    EXPECT_EQ(World::get().find_first<Other>(), off);
}

} // namespace
