#pragma once
// A list of handlers raised in the order added; a handler bound to a component dies with it.
#include <functional>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    // Returns an id for remove().
    int add(Fn fn) { return add_bound(nullptr, std::move(fn)); }
    // The handler runs only while `owner` is alive.
    template <class T>
    int add(T* owner, Fn fn) { return add_bound(owner, std::move(fn)); }
    void remove(int id) {
        for (size_t i = 0; i < handlers_.size(); ++i)
            if (handlers_[i].id == id) { handlers_.erase(handlers_.begin() + long(i)); return; }
    }
    void clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }
    bool empty() const { return handlers_.empty(); }

    // Raised on a snapshot: handlers added or removed while raising take effect next time.
    void invoke(Args... args) const {
        auto snapshot = handlers_;
        for (auto& h : snapshot) {
            if (h.bound && !h.owner) continue;
            h.fn(args...);
        }
    }
    void operator()(Args... args) const { invoke(args...); }

private:
    struct Handler {
        int id;
        bool bound;
        Ref<Handled> owner;
        Fn fn;
    };
    int add_bound(Handled* owner, Fn fn) {
        int id = next_id_++;
        handlers_.push_back({id, owner != nullptr, Ref<Handled>(owner), std::move(fn)});
        return id;
    }
    std::vector<Handler> handlers_;
    int next_id_ = 1;
};

} // namespace engine
