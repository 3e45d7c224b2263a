/*
 * Lends each Handled object a table slot for its lifetime and recycles slots afterwards, with
 * generations telling successive tenants apart.
 */
#include "engine/core/Handle.h"

#include <vector>

namespace engine {

namespace {
struct Table {
    std::vector<Handled::Slot> slots;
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
        // Growth may move the vector's storage, so the pointer resolve() reads must be refreshed.
        slots_ = t.slots.data();
        slot_count_ = t.slots.size();
    }
    Slot& s = t.slots[index_];
    s.target = this;
    generation_ = s.generation;
}

Handled::~Handled() {
    auto& t = table();
    Slot& s = t.slots[index_];
    s.target = nullptr;
    // A Ref holding generation 1 stops resolving once this becomes 2, even after reuse.
    ++s.generation;
    t.free.push_back(index_);
}

} // namespace engine
