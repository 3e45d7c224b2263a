/*
 * Turns the street network into a tree of way and node objects under a TrafficSystem, then lets
 * that component set itself up from them.
 */
#include "content/TrafficBuild.h"

#include <string>

#include "content/world/RoadNetwork.h"
#include "engine/core/GameObject.h"
#include "game/traffic/TrafficSystem.h"
#include "game/traffic/WaypointsContainer.h"

using namespace engine;

namespace content {

TrafficSystem* build_traffic_network(const world::RoadNetwork& roads, int trafficHand) {
    GameObject* root = GameObject::Create("Traffic System");
    auto* traffic = root->AddComponent<TrafficSystem>();
    // Set before SetUp_TrafficSystem, which works with the chosen hand.
    traffic->trafficLightHand = trafficHand;
    Transform* ways = GameObject::Create("Ways", root->transform())->transform();
    for (size_t i = 0; i < roads.segments().size(); ++i) {
        const world::RoadSegment& s = roads.segments()[i];
        GameObject* way = GameObject::Create("Way " + std::to_string(i), ways);
        // The way is placed before its nodes exist, so that moving it cannot drag them along; a
        // segment without nodes stays at the origin.
        way->transform()->set_position(s.nodes.empty() ? Vector3::zero() : s.nodes.front());
        auto* w = way->AddComponent<WaypointsContainer>();
        w->width = s.laneOffset;
        w->groundScene = std::string(world::scene_name(s.scene));
        for (size_t k = 0; k < s.nodes.size(); ++k)
            GameObject::Create("Node " + std::to_string(k), way->transform())->transform()->set_position(s.nodes[k]);
    }
    // Must stay last, once each way has its width, scene and nodes.
    traffic->SetUp_TrafficSystem();
    return traffic;
}

} // namespace content
