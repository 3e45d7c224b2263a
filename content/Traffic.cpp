#include "content/Traffic.h"

#include "content/NpcTemplate.h"
#include "content/PlayerBuild.h"
#include "content/TrafficBuild.h"
#include "content/TrafficCars.h"
#include "content/TrafficLayers.h"
#include "content/TrafficSignals.h"
#include "content/world/CityLayout.h"
#include "engine/core/GameObject.h"
#include "game/traffic/TrafficSystem.h"

using namespace engine;

namespace content {

namespace {
// Left-hand traffic, as the city's lane markings are laid.
constexpr int kTrafficHand = 1;
} // namespace

TrafficSystem* build_traffic() {
    register_traffic_layers();
    // The signals first: the traffic set-up shows the set of each junction that matches its hand.
    build_traffic_signals(world::layout().roads());
    TrafficSystem* traffic = build_traffic_network(world::layout().roads(), kTrafficHand);
    traffic->Traffic_Cars = traffic_car_templates();
    traffic->CarContainer = GameObject::Create("Traffic Cars", traffic->transform());
    // The cars brake for other traffic, for the signals' stop volumes and for people in the road.
    traffic->rayCastLayer = (1 << kTrafficCarLayer) | (1 << kTrafficStopLayer) | (1 << kPlayerLayer) | (1 << kNPCLayer);
    return traffic;
}

} // namespace content
