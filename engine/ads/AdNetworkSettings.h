#pragma once
// The simulated ad network's settings and state as reflected fields, so console scripts can steer it
// (e.g. `set AdNetworkSettings.failLoad true`); lives on the network's kept overlay object.
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {

class AdNetworkSettings : public Component {
public:
    SimulatedAdNetwork* network = nullptr;   // cleared when the network goes

    void Click() { if (network) network->Click(); }
    void Close() { if (network) network->Close(); }

    void reflect(Reflect& r) override {
        if (!network) return;
        network->settings.reflect(r);
        r.property("initialized", [n = network] { return n->initialized(); });
        r.property("showing", [n = network] { return int(n->showing()); });
        r.property("secondsLeft", [n = network] { return n->secondsLeft(); });
        r.property("interstitialReady", [n = network] { return n->interstitialReady(); });
        r.method("Click", &AdNetworkSettings::Click);
        r.method("Close", &AdNetworkSettings::Close);
    }
};

} // namespace engine
