#include "engine/core/Handle.h"

#include <vector>

namespace engine {

namespace {
struct Slot {
    Handled* target = nullptr;
    uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
};
// Never destroyed: objects may still be released during static destruction at exit.
Table& table() {
    static Table* t = new Table;
    return *t;
}
} // namespace

Handled::Handled() {
    auto& t = table();
    if (!t.free.empty()) {
        index_ = t.free.back();
        t.free.pop_back();
    } else {
        index_ = uint32_t(t.slots.size());
        t.slots.push_back({});
    }
    Slot& s = t.slots[index_];
    s.target = this;
    generation_ = s.generation;
}

Handled::~Handled() {
    auto& t = table();
    Slot& s = t.slots[index_];
    s.target = nullptr;
    ++s.generation;
    t.free.push_back(index_);
}

Handled* Handled::resolve(uint32_t index, uint32_t generation) {
    auto& t = table();
    if (index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[index];
    return s.generation == generation ? s.target : nullptr;
}

} // namespace engine
