#include "engine/ads/Ads.h"

#include "engine/core/World.h"

namespace engine {

namespace {
struct State {
    SimulatedAdNetwork* simulated = nullptr;   // never freed: it outlives every world
    AdService* other = nullptr;
    InterstitialKit* kit = nullptr;
};

// A fresh world gets the built-in network back, with its default settings and nothing pending, and no kit
// instance until an initializer registers one.
State& state() {
    static State* s = [] {
        auto* st = new State;
        World::get().add_reset_hook([st] {
            st->other = nullptr;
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

InterstitialKit* InterstitialKit::instance() { return state().kit; }

void InterstitialKit::set_instance(InterstitialKit* k) { state().kit = k; }

} // namespace engine
