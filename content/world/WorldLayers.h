#pragma once
// The layers the world's geometry lives on, named in one place.
#include "engine/core/Layers.h"

namespace world {

constexpr int kWaterLayer = 4;  // built into the engine
constexpr int kGroundLayer = 8;
constexpr int kBuildingLayer = 9;
constexpr int kRoadLayer = 10;
constexpr int kSideWalkLayer = 11;

// Idempotent: every world builder calls it before placing objects.
inline void register_layer_names() {
    engine::LayerMask::SetLayerName(kGroundLayer, "Ground");
    engine::LayerMask::SetLayerName(kBuildingLayer, "Building");
    engine::LayerMask::SetLayerName(kRoadLayer, "Road");
    engine::LayerMask::SetLayerName(kSideWalkLayer, "SideWalk");
}

} // namespace world
