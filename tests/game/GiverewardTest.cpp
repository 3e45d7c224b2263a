// Actions::Givereward: order, snapshot, single subscription per handler, and subscriptions that end with
// their component.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/shop/Actions.h"

using namespace engine;

namespace {

// One list shared by all listeners, so it records the order of calls across objects. It is a
// static that outlives a test, which is why SetUp clears it.
std::vector<std::string>& heard() {
    static std::vector<std::string> h;
    return h;
}

// Derives from Component so that a subscription can be tied to the lifetime of an object in the
// world.
class Listener : public Component {
public:
    std::string id;
    // When set, these make Reward change the subscriptions or the world in the middle of a raise;
    // null leaves that step out.
    Listener* removeOther = nullptr;
    Listener* addOther = nullptr;
    GameObject* destroyOther = nullptr;

    void Reward() {
        // The call is recorded before any change is made, so the list shows who was called
        // regardless of what the handler then does.
        heard().push_back(id);
        if (removeOther) Actions::Givereward.remove(removeOther, &Listener::Reward);
        if (addOther) Actions::Givereward.add(addOther, &Listener::Reward);
        if (destroyOther) Destroy(destroyOther);
    }
    void Other() { heard().push_back(id + ".Other"); }
    // The protocol of a feature: give the reward, then unsubscribe.
    void RewardOnce() {
        heard().push_back(id + ".once");
        Actions::Givereward.remove(this, &Listener::RewardOnce);
    }
};

struct GiverewardTest : ::testing::Test {
    // The action is static, so subscriptions from an earlier test would still be there. One test
    // also calls this directly to start each of its cases from an empty state.
    void SetUp() override {
        World::reset();
        Actions::Givereward.clear();
        heard().clear();
    }
    void TearDown() override { Actions::Givereward.clear(); }

    // The world owns the listener through its object. The pointer returned is valid only until
    // that object or the component is destroyed and a frame has run.
    Listener* make(const std::string& id) {
        auto* l = GameObject::Create(id)->AddComponent<Listener>();
        l->id = id;
        return l;
    }
};

TEST_F(GiverewardTest, EveryHandlerRunsInTheOrderAdded) {
    Listener* a = make("a");
    Listener* b = make("b");
    // b is added before a although a was created first, so the order heard can only come from the
    // order of adding. Two methods of the same listener count as two separate handlers.
    Actions::Givereward.add(b, &Listener::Reward);
    Actions::Givereward.add(a, &Listener::Reward);
    Actions::Givereward.add(a, &Listener::Other);
    EXPECT_FALSE(Actions::Givereward.empty());
    Actions::Givereward.invoke();
    EXPECT_EQ(heard(), (std::vector<std::string>{"b", "a", "a.Other"}));
}

TEST_F(GiverewardTest, AddingTheSameHandlerTwiceKeepsOneSubscription) {
    Listener* a = make("a");
    Actions::Givereward.add(a, &Listener::Reward);
    Actions::Givereward.add(a, &Listener::Reward);
    Actions::Givereward.invoke();
    EXPECT_EQ(heard(), (std::vector<std::string>{"a"}));
    // If the second add had been stored as well, one removal would leave a copy behind and the
    // action would not be empty.
    Actions::Givereward.remove(a, &Listener::Reward);
    EXPECT_TRUE(Actions::Givereward.empty()) << "one removal ends it";
}

TEST_F(GiverewardTest, ChangesDuringARaiseCountFromTheNextRaise) {
    struct Case {
        const char* name;
        bool remove;
        std::vector<std::string> first, second;
    };
    // In the first case a removes b during the raise, yet b is still called, because the raise
    // runs over the handlers it began with. In the second, c is added during the first raise and
    // heard from the second on; adding it again then changes nothing.
    const Case cases[] = {
        {"removing a later handler", true, {"a", "b"}, {"a"}},
        {"adding a handler", false, {"a"}, {"a", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Run by hand for each case, as the fixture does it just once per test and the first case
        // leaves listeners and a subscription behind.
        SetUp();
        Listener* a = make("a");
        Listener* b = make("b");
        Listener* later = make("c");
        if (c.remove) {
            a->removeOther = b;
            Actions::Givereward.add(a, &Listener::Reward);
            Actions::Givereward.add(b, &Listener::Reward);
        } else {
            a->addOther = later;
            Actions::Givereward.add(a, &Listener::Reward);
        }
        Actions::Givereward.invoke();
        EXPECT_EQ(heard(), c.first);
        heard().clear();
        Actions::Givereward.invoke();
        EXPECT_EQ(heard(), c.second);
    }
}

TEST_F(GiverewardTest, AHandlerThatRemovesItselfRunsOnce) {
    Listener* a = make("a");
    Listener* b = make("b");
    Actions::Givereward.add(a, &Listener::RewardOnce);
    Actions::Givereward.add(b, &Listener::RewardOnce);
    // Both handlers unsubscribe while the raise is running. That a removes itself must not make
    // the raise skip b, and the second raise then finds nobody.
    Actions::Givereward.invoke();
    Actions::Givereward.invoke();
    EXPECT_EQ(heard(), (std::vector<std::string>{"a.once", "b.once"}));
    EXPECT_TRUE(Actions::Givereward.empty());
}

TEST_F(GiverewardTest, ADestroyedSubscriberIsNeverCalled) {
    Listener* a = make("a");
    Listener* b = make("b");
    Listener* c = make("c");
    a->destroyOther = b->gameObject();   // destroyed during the raise: skipped at once
    // b stands between a and c, so the result shows that it is passed over and the raise still
    // goes on to c. This differs from a removed handler, which is still called in the raise that
    // removes it.
    Actions::Givereward.add(a, &Listener::Reward);
    Actions::Givereward.add(b, &Listener::Reward);
    Actions::Givereward.add(c, &Listener::Reward);
    Actions::Givereward.invoke();
    EXPECT_EQ(heard(), (std::vector<std::string>{"a", "c"}));

    World::get().frame(0.1f);   // b is gone now
    // Here the component itself is destroyed while its object stays, which must end the
    // subscription just the same.
    Destroy(c);
    World::get().frame(0.1f);
    // b's object is gone by now, so the pointer is dangling and must be cleared before Reward runs
    // again.
    a->destroyOther = nullptr;
    heard().clear();
    Actions::Givereward.invoke();
    EXPECT_EQ(heard(), (std::vector<std::string>{"a"}));
    Destroy(a->gameObject());
    World::get().frame(0.1f);
    EXPECT_TRUE(Actions::Givereward.empty()) << "its subscription ended with it";
}

} // namespace
