#include "engine/ads/Ads.h"

#include "engine/core/World.h"

namespace engine {

namespace {
struct State {
    SimulatedAdNetwork* simulated = nullptr;   // never freed: it outlives every world
    AdService* other = nullptr;
    bool kitOverridden = false;
    InterstitialKit* kit = nullptr;
};

// A fresh world gets the built-in network back, with its default settings and nothing pending.
State& state() {
    static State* s = [] {
        auto* st = new State;
        World::get().add_reset_hook([st] {
            st->other = nullptr;
            st->kitOverridden = false;
            st->kit = nullptr;
            if (st->simulated) {
                st->simulated->reset();
                st->simulated->settings = SimulatedAdSettings{};
            }
        });
        return st;
    }();
    return *s;
}
} // namespace

SimulatedAdNetwork& Ads::simulated() {
    State& s = state();
    if (!s.simulated) s.simulated = new SimulatedAdNetwork;
    return *s.simulated;
}

AdService* Ads::service() {
    State& s = state();
    return s.other ? s.other : &simulated();
}

void Ads::use(AdService* other) { state().other = other; }

InterstitialKit* InterstitialKit::instance() {
    State& s = state();
    return s.kitOverridden ? s.kit : Ads::service();
}

void InterstitialKit::set_instance(InterstitialKit* k) {
    State& s = state();
    s.kitOverridden = true;
    s.kit = k;
}

} // namespace engine
