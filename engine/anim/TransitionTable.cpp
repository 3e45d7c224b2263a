/*
 * Flattens a controller's transitions into per-layer arrays with parameter and state look-ups
 * already done. The routes point into the controller's own transitions, so the table has to be
 * built again when those move or change; a comparison of counts tells whether a layer still fits.
 */
#include "engine/anim/TransitionTable.h"

namespace engine {

namespace {

// The first parameter by that hash, as a look-up by hash finds it.
int param_index(const AnimatorController& c, size_t count, int hash) {
    for (size_t i = 0; i < count && i < c.parameters.size(); ++i)
        if (c.parameters[i].nameHash == hash) return int(i);
    return -1;
}

} // namespace

TransitionTable::Route TransitionTable::route(const AnimatorController& c, const AnimatorControllerLayer& def,
                                              const AnimatorStateTransition& t) {
    // The start index is taken before the loop appends, so this route's conditions are the
    // `t.conditions.size()` entries from there on in the shared list.
    Route r{&t, def.StateIndex(t.destinationHash), t.destinationHash, uint32_t(conditions_.size()),
            uint32_t(t.conditions.size())};
    for (const AnimatorCondition& k : t.conditions)
        conditions_.push_back({param_index(c, paramCount_, k.parameterHash), k.parameterHash});
    return r;
}

void TransitionTable::Build(const AnimatorController& c, size_t paramCount) {
    paramCount_ = paramCount;
    layers_.clear();
    conditions_.clear();
    for (const AnimatorControllerLayer& def : c.layers) {
        LayerRoutes l;
        l.stateCount = def.states.size();
        for (const auto& t : def.anyStateTransitions) l.any.push_back(route(c, def, t));
        for (const AnimatorState& s : def.states) {
            // States with 2, 0 and 3 transitions give 0, 2, 2 and a closing 5: state i owns the
            // routes from entry i up to entry i + 1.
            l.stateFirst.push_back(uint32_t(l.routes.size()));
            for (const auto& t : s.transitions) l.routes.push_back(route(c, def, t));
            l.blendParam.push_back(s.blend.empty() ? -1 : param_index(c, paramCount_, s.blendParameterHash));
        }
        l.stateFirst.push_back(uint32_t(l.routes.size()));
        layers_.push_back(std::move(l));
    }
}

// Compares counts only, so an edit that keeps them equal goes unnoticed. `state` must be a valid
// index; a negative layer becomes a huge size_t and returns false.
bool TransitionTable::matches(const AnimatorControllerLayer& def, int layer, int state) const {
    if (size_t(layer) >= layers_.size()) return false;
    const LayerRoutes& l = layers_[size_t(layer)];
    return l.stateCount == def.states.size() && l.any.size() == def.anyStateTransitions.size() &&
           l.stateFirst[size_t(state) + 1] - l.stateFirst[size_t(state)] == def.states[size_t(state)].transitions.size();
}

} // namespace engine
