#pragma once
// The signals at the city's junctions: four-way junctions of the big city carry a hand-switching set of
// TrafficLights2 controllers, those of the small city a TrafficLights, three-way junctions a Traffic_Signals;
// each incoming lane gets a stop volume the traffic cars' sensors see.
namespace engine {
class GameObject;
}
namespace world {
class RoadNetwork;
}

namespace content {

// Under one "Traffic Signals" object; run before the traffic set-up, which switches the hand of the sets.
engine::GameObject* build_traffic_signals(const world::RoadNetwork& roads);

} // namespace content
