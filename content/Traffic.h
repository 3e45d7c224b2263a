#pragma once
// The game scene's traffic: the road graph with its signals, the spawner's car templates, pool parent and the
// layers its cars' sensors see.
class TrafficSystem;

namespace content {

TrafficSystem* build_traffic();

} // namespace content
