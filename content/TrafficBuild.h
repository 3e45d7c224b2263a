#pragma once
// The traffic manager and the road graph of the game scene, made from the generated street network.
namespace world {
class RoadNetwork;
}
class TrafficSystem;

namespace content {

// One way object per road segment (its nodes as children, named "Way <segment>" and "Node <k>"), under a
// "Traffic System" object carrying the TrafficSystem; then the graph, the traffic hand and the spawn points.
TrafficSystem* build_traffic_network(const world::RoadNetwork& roads, int trafficHand);

} // namespace content
