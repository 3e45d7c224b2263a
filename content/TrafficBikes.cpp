/*
 * Puts up to kBikesPerHalf motorbikes into one half of the big city, each with its own loop of
 * nodes to ride. The builder keeps the blocks of the requested scene, spreads its picks over that
 * list and has block_loop turn each pick into points. From those it makes a path object with node
 * children, then a bike on the first point that is handed the path. Blocks that lack a road on
 * some side yield no points and are passed over.
 */
#include "content/TrafficBikes.h"

#include <array>
#include <string>
#include <vector>

#include "content/TrafficLayers.h"
#include "content/TrafficMotorbike.h"
#include "content/world/CityLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/traffic/TrafficBike.h"

using namespace engine;

namespace content {

namespace {

// Six bikes in the big city, three in each half.
constexpr int kBikesPerHalf = 3;
// Lane points are far apart; a bike steers more smoothly with points between them.
constexpr float kPointSpacing = 10;

// The lane from junction a to junction b, or none when no road joins them.
world::LaneRef lane_between(const world::RoadNetwork& roads, int a, int b) {
    // Lane 1 runs from a segment's start junction to its end junction and lane 0 runs back. For a
    // segment from 4 to 7, asking for 7 to 4 gives lane 0.
    for (size_t i = 0; i < roads.segments().size(); ++i) {
        const world::RoadSegment& s = roads.segments()[i];
        if (s.startJunction == a && s.endJunction == b) return {int(i), 1};
        if (s.startJunction == b && s.endJunction == a) return {int(i), 0};
    }
    // The default LaneRef stands for no road; block_loop recognises it by its negative segment.
    return {};
}

// The points around a block, lane after lane, corners in order; empty unless every side is a road.
std::vector<Vector3> block_loop(const world::RoadNetwork& roads, const world::City& city, const world::CityBlock& b) {
    // Neighbours in this list must share a side of the block, since each pair is looked up as a
    // road; the modulo below joins the last corner to the first.
    const std::array<int, 4> corners{city.junctionAt(b.col, b.row), city.junctionAt(b.col, b.row + 1),
                                     city.junctionAt(b.col + 1, b.row + 1), city.junctionAt(b.col + 1, b.row)};
    std::vector<Vector3> points;
    for (size_t i = 0; i < corners.size(); ++i) {
        const world::LaneRef lane = lane_between(roads, corners[i], corners[(i + 1) % corners.size()]);
        if (lane.segment < 0) return {};
        const std::vector<Vector3> lp = roads.lanePoints(lane);
        for (size_t k = 0; k + 1 < lp.size(); ++k) {
            // A 35 m stretch gives 3 steps, so points at 0, 1/3 and 2/3 of it; one under 10 m
            // still gives its start point.
            const int steps = std::max(1, int(Vector3::Distance(lp[k], lp[k + 1]) / kPointSpacing));
            for (int s = 0; s < steps; ++s) points.push_back(Vector3::Lerp(lp[k], lp[k + 1], float(s) / float(steps)));
        }
        // The steps stop short of each stretch's end because the next stretch starts there; only
        // the lane's last point is left to add.
        points.push_back(lp.back());
    }
    return points;
}

} // namespace

void build_traffic_bikes(world::WorldScene scene, GameObject* root) {
    if (scene != world::WorldScene::BigCity1 && scene != world::WorldScene::BigCity2) return;
    register_traffic_layers();
    const world::CityLayout& layout = world::layout();
    const world::City& city = layout.bigCity();
    std::vector<const world::CityBlock*> blocks;
    // The far corners use col + 1 and row + 1, so a block without a further road line on both axes
    // is left out.
    for (const world::CityBlock& b : layout.blocks())
        if (b.scene == scene && b.city == 0 && b.col + 1 < int(city.roadX.size()) && b.row + 1 < int(city.roadZ.size()))
            blocks.push_back(&b);
    if (blocks.empty()) return;
    Transform* group = GameObject::Create("Traffic Bikes", root->transform())->transform();
    const Template bike = traffic_motorbike_template();
    // With 14 blocks the stride is 4: blocks 0, 4 and 8 are tried, and 12 only if one of those had
    // no loop. Fewer than three blocks would give 0 and an endless loop, hence the minimum of 1.
    const size_t stride = std::max<size_t>(1, blocks.size() / kBikesPerHalf);
    int made = 0;
    for (size_t i = 0; i < blocks.size() && made < kBikesPerHalf; i += stride) {
        const std::vector<Vector3> points = block_loop(layout.roads(), city, *blocks[i]);
        if (points.size() < 2) continue;
        GameObject* path = GameObject::Create("Bike Loop " + std::to_string(made), group);
        path->transform()->set_position(points.front());
        for (size_t k = 0; k < points.size(); ++k)
            GameObject::Create("Node " + std::to_string(k), path->transform())->transform()->set_position(points[k]);
        // Starts just above the road, facing the second point, which the size check above
        // guarantees.
        GameObject* b = Instantiate(bike, points.front() + Vector3{0, 0.05f, 0},
                                    Quaternion::LookRotation(points[1] - points[0]), group);
        b->GetComponent<TrafficBike>()->path = path;
        ++made;
    }
}

} // namespace content
