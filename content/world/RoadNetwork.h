#pragma once
// The street graph: straight two-way road segments between junctions, their lanes and lane points.
#include <vector>

#include "content/world/WorldScene.h"
#include "engine/math/Vector3.h"

namespace world {

// One lane: the segment and its side. Side 1 runs from node 0 to the last node, side 0 back.
struct LaneRef {
    int segment = -1;
    int side = 0;
    bool operator==(const LaneRef&) const = default;
    LaneRef reversed() const { return {segment, side == 0 ? 1 : 0}; }
};

// A two-way road between two junctions; its nodes lie on the centre line, from one junction's edge to the other's.
struct RoadSegment {
    std::vector<engine::Vector3> nodes;
    int startJunction = -1;   // at node 0
    int endJunction = -1;     // at the last node
    float laneOffset = 2.6f;  // lane centre from the centre line
    float halfWidth = 5.0f;   // centre line to curb
    WorldScene scene = WorldScene::Base;

    float length() const;
    engine::Vector3 direction() const;  // node 0 toward the last node, unit
    engine::Vector3 right() const;      // to the right of direction()
};

// Where roads meet: a square of half-size `halfSize` around `center` that lanes end and begin at.
struct Junction {
    engine::Vector3 center;
    float halfSize = 8.0f;
    std::vector<LaneRef> incoming;  // lanes that end here
    std::vector<LaneRef> outgoing;  // lanes that begin here
    WorldScene scene = WorldScene::Base;
};

class RoadNetwork {
public:
    // Traffic hand the lane points default to: 0 drives on the right, any other value on the left.
    static constexpr int kTrafficHand = 1;
    static constexpr float kMinNodeSpacing = 20.0f;
    static constexpr float kMaxNodeSpacing = 40.0f;

    int addJunction(engine::Vector3 center, float halfSize, WorldScene scene);
    // A straight road from junction a to junction b, with nodes spaced evenly, at most kMaxNodeSpacing apart.
    int addSegment(int a, int b, WorldScene scene, float halfWidth = 5.0f);

    const std::vector<RoadSegment>& segments() const { return segments_; }
    const std::vector<Junction>& junctions() const { return junctions_; }
    const RoadSegment& segment(int i) const { return segments_[size_t(i)]; }
    const Junction& junction(int i) const { return junctions_[size_t(i)]; }

    int nodeCount(LaneRef lane) const { return int(segment(lane.segment).nodes.size()); }
    // Point k of the lane, counted from its entry (k = 0) to its end, offset to the lane's side for the hand.
    engine::Vector3 lanePoint(LaneRef lane, int k, int rightHand = kTrafficHand) const;
    std::vector<engine::Vector3> lanePoints(LaneRef lane, int rightHand = kTrafficHand) const;
    engine::Vector3 laneDirection(LaneRef lane) const;  // direction of travel
    int entryJunction(LaneRef lane) const;
    int endJunction(LaneRef lane) const;
    // The lanes a car can take from the end of `lane`: every lane leaving its end junction but its own reverse.
    std::vector<LaneRef> exits(LaneRef lane) const;
    std::vector<LaneRef> lanes() const;  // every lane, segment by segment, side 0 then side 1

private:
    std::vector<RoadSegment> segments_;
    std::vector<Junction> junctions_;
};

} // namespace world
