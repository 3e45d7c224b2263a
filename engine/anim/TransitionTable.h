#pragma once
// A controller's transitions as one animator runs them: each destination state and each condition's parameter
// found once when the controller is bound, so that a step looks nothing up by hash.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace engine {

class TransitionTable {
public:
    // The parameter a condition reads: its index among the controller's (-1 when none has the hash) and the
    // hash it was found by, so that a condition edited since is looked up again.
    struct Condition {
        int param;
        int hash;
    };
    struct Route {
        const AnimatorStateTransition* transition;
        int destination;           // state index in the layer; -1 when absent
        int destinationHash;       // what `destination` was found by
        uint32_t firstCondition, conditionCount;
    };

    // Parameters are found among the first `paramCount` of the controller's (those the animator holds).
    void Build(const AnimatorController& c, size_t paramCount);

    // A layer's any-state routes, and the routes out of one of its states.
    const std::vector<Route>& anyState(int layer) const { return layers_[size_t(layer)].any; }
    const Route* fromState(int layer, int state, size_t& count) const {
        const LayerRoutes& l = layers_[size_t(layer)];
        const uint32_t first = l.stateFirst[size_t(state)];
        count = l.stateFirst[size_t(state) + 1] - first;
        return l.routes.data() + first;
    }
    // The route's destination, looked up again if its transition was pointed elsewhere since.
    static int destination(const AnimatorControllerLayer& def, const Route& r) {
        return r.destinationHash == r.transition->destinationHash ? r.destination
                                                                  : def.StateIndex(r.transition->destinationHash);
    }
    const Condition* conditions(const Route& r) const { return conditions_.data() + r.firstCondition; }
    // The parameter index a state blends by (-1 when none matches).
    int blendParam(int layer, int state) const {
        if (size_t(layer) >= layers_.size()) return -1;
        const auto& b = layers_[size_t(layer)].blendParam;
        return size_t(state) < b.size() ? b[size_t(state)] : -1;
    }

    // Whether the layer's states and the transitions out of `state` are still those the routes were built from
    // (a controller edited after binding); a route whose conditions grew is checked where it is used.
    bool matches(const AnimatorControllerLayer& def, int layer, int state) const;

private:
    struct LayerRoutes {
        size_t stateCount = 0;
        std::vector<Route> any;
        std::vector<uint32_t> stateFirst;   // per state, and one past the last
        std::vector<Route> routes;
        std::vector<int> blendParam;
    };
    Route route(const AnimatorController& c, const AnimatorControllerLayer& def, const AnimatorStateTransition& t);

    size_t paramCount_ = 0;
    std::vector<LayerRoutes> layers_;
    std::vector<Condition> conditions_;
};

} // namespace engine
