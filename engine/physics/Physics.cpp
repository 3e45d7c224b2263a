// The physics settings: the layer collision matrix and colliders told to ignore each other.
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // Layers index the matrix and also serve as shift counts on 32-bit rows, so anything outside 0
    // to 31 is dropped.
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return;
    PhysicsWorld& w = PhysicsWorld::get();
    PhysicsState& st = w.state();
    uint32_t before1 = st.layer_collides[layer1], before2 = st.layer_collides[layer2];
    // Each pair is stored twice to keep the matrix symmetric: ignoring 8 and 9 clears bit 9 in row
    // 8 and bit 8 in row 9.
    auto set = [&](int a, int b) {
        if (ignore) st.layer_collides[a] &= ~(1u << b);
        else st.layer_collides[a] |= 1u << b;
    };
    set(layer1, layer2);
    set(layer2, layer1);
    // A call that changes nothing skips the work of refiltering, so setting the same rule
    // repeatedly stays cheap.
    if (st.layer_collides[layer1] != before1 || st.layer_collides[layer2] != before2) w.filters_changed();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return !PhysicsWorld::get().state().layers_collide(layer1, layer2);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b || a == b) return;
    PhysicsWorld& w = PhysicsWorld::get();
    uint64_t x = handle_id(a), y = handle_id(b);
    // The smaller id goes first, so (a, b) and (b, a) share one entry. GetIgnoreCollision() must
    // build its key the same way.
    std::pair<uint64_t, uint64_t> key{std::min(x, y), std::max(x, y)};
    auto& set = w.state().ignored;
    // Both branches tell whether the set really changed: insert() reports a new key, erase() a
    // removed one.
    bool changed = ignore ? set.insert(key).second : set.erase(key) > 0;
    if (changed) w.filters_changed(a, b);
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    if (!a || !b) return false;
    uint64_t x = handle_id(a), y = handle_id(b);
    return PhysicsWorld::get().state().ignored.count({std::min(x, y), std::max(x, y)}) > 0;
}

void Physics::ResetSettings() {
    gravity = {0, -9.81f, 0};
    queriesHitTriggers = true;
    PhysicsState& st = PhysicsWorld::get().state();
    for (auto& row : st.layer_collides) row = 0xffffffffu;
    st.ignored.clear();
    // Only raises flags; a query that finds `pending` set syncs the world before it looks.
    st.refilter = true;
    st.pending = true;
}

} // namespace engine
