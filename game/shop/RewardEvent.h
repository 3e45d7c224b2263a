#pragma once
// A global parameterless event whose handlers are component methods: the same method of the same component
// subscribes once however often it is added, and a subscription ends with its component.
#include <any>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

class RewardEvent {
public:
    template <class C>
    void add(C* owner, void (C::*method)()) {
        purge();
        if (!owner || contains(owner, method)) return;
        handlers_.push_back({engine::Ref<engine::Component>(owner), std::any(method),
                             [method](engine::Component* c) { (static_cast<C*>(c)->*method)(); }});
    }

    template <class C>
    void remove(C* owner, void (C::*method)()) {
        std::erase_if(handlers_, [&](const Handler& h) { return matches(h, owner, method); });
    }

    template <class C>
    bool contains(C* owner, void (C::*method)()) const {
        for (const Handler& h : handlers_)
            if (matches(h, owner, method)) return true;
        return false;
    }

    // Every handler present now, in the order added; handlers added or removed meanwhile count from the next
    // raise on, but a component destroyed meanwhile is skipped.
    void invoke() {
        purge();
        std::vector<Handler> snapshot = handlers_;
        for (const Handler& h : snapshot)
            if (engine::Component* c = live(h)) h.call(c);
    }

    // No live handler.
    bool empty() const {
        for (const Handler& h : handlers_)
            if (live(h)) return false;
        return true;
    }
    void clear() { handlers_.clear(); }

private:
    struct Handler {
        engine::Ref<engine::Component> owner;
        std::any method;
        std::function<void(engine::Component*)> call;
    };

    // The owner, unless it is gone or on its way out (its own or an ancestor's destruction is pending).
    static engine::Component* live(const Handler& h) {
        engine::Component* c = h.owner.get();
        if (!c || c->destroying()) return nullptr;
        for (engine::Transform* t = c->transform(); t; t = t->parent())
            if (t->gameObject()->destroying()) return nullptr;
        return c;
    }
    template <class C>
    static bool matches(const Handler& h, C* owner, void (C::*method)()) {
        if (h.owner.get() != static_cast<engine::Component*>(owner)) return false;
        auto* m = std::any_cast<void (C::*)()>(&h.method);
        return m && *m == method;
    }
    void purge() {
        std::erase_if(handlers_, [](const Handler& h) { return !live(h); });
    }

    std::vector<Handler> handlers_;
};
