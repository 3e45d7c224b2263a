#pragma once
// The layers traffic lives on: the cars' bodies and the signals' stop volumes, which the cars' sensors see.
#include "engine/core/Layers.h"

namespace content {

constexpr int kTrafficCarLayer = 20;
constexpr int kTrafficStopLayer = 21;

// Idempotent: every traffic builder calls it before placing objects.
inline void register_traffic_layers() {
    engine::LayerMask::SetLayerName(kTrafficCarLayer, "TrafficCar");
    engine::LayerMask::SetLayerName(kTrafficStopLayer, "TrafficStop");
}

} // namespace content
