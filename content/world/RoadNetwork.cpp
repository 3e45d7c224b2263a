/*
 * Builds a street graph whose links are plain vector indices, then reads lanes out of it.
 * Junctions go in first, because a segment is laid from the edge of one junction to the edge of
 * another and registers its lanes with both. Lane geometry is not stored: points, directions and
 * exits are worked out on each call from the centre-line nodes and the junctions' lane lists.
 */
#include "content/world/RoadNetwork.h"

#include <algorithm>
#include <cmath>

namespace world {

using engine::Vector3;

float RoadSegment::length() const { return nodes.size() < 2 ? 0.0f : Vector3::Distance(nodes.front(), nodes.back()); }

// Fewer than two nodes give zero, which makes right() zero too.
Vector3 RoadSegment::direction() const { return nodes.size() < 2 ? Vector3::zero() : (nodes.back() - nodes.front()).normalized(); }

Vector3 RoadSegment::right() const {
    Vector3 f = direction();
    return Vector3{f.z, 0.0f, -f.x};  // left-handed, y up: forward +z has right +x
}

int RoadNetwork::addJunction(Vector3 center, float halfSize, WorldScene scene) {
    Junction j;
    j.center = center;
    j.halfSize = halfSize;
    j.scene = scene;
    junctions_.push_back(j);
    return int(junctions_.size()) - 1;
}

int RoadNetwork::addSegment(int a, int b, WorldScene scene, float halfWidth) {
    const Junction& ja = junction(a);
    const Junction& jb = junction(b);
    Vector3 dir = (jb.center - ja.center).normalized();
    Vector3 start = ja.center + dir * ja.halfSize;
    Vector3 end = jb.center - dir * jb.halfSize;
    float length = Vector3::Distance(start, end);
    // Rounded up to keep the spacing within the limit, and at least 1 so that a zero length still
    // gets both end nodes. Centres 100 apart with half sizes of 8 leave 84: 3 intervals, 4 nodes
    // 28 apart.
    int intervals = std::max(1, int(std::ceil(length / kMaxNodeSpacing)));

    RoadSegment s;
    s.startJunction = a;
    s.endJunction = b;
    s.halfWidth = halfWidth;
    s.scene = scene;
    for (int i = 0; i <= intervals; ++i) s.nodes.push_back(Vector3::Lerp(start, end, float(i) / float(intervals)));
    segments_.push_back(std::move(s));

    int id = int(segments_.size()) - 1;
    // Side 1 leaves a and arrives at b; side 0 does the opposite.
    junctions_[size_t(a)].outgoing.push_back({id, 1});
    junctions_[size_t(a)].incoming.push_back({id, 0});
    junctions_[size_t(b)].incoming.push_back({id, 1});
    junctions_[size_t(b)].outgoing.push_back({id, 0});
    return id;
}

Vector3 RoadNetwork::lanePoint(LaneRef lane, int k, int rightHand) const {
    const RoadSegment& s = segment(lane.segment);
    int n = int(s.nodes.size());
    float widthToUse = rightHand == 0 ? s.laneOffset : -s.laneOffset;
    if (lane.side != 0) return s.nodes[size_t(k)] + s.right() * widthToUse;
    // Side 0 travels backwards, so node order and offset both flip: of 4 nodes, k = 0 reads node
    // 3.
    return s.nodes[size_t(n - 1 - k)] - s.right() * widthToUse;
}

std::vector<Vector3> RoadNetwork::lanePoints(LaneRef lane, int rightHand) const {
    std::vector<Vector3> out;
    for (int k = 0; k < nodeCount(lane); ++k) out.push_back(lanePoint(lane, k, rightHand));
    return out;
}

Vector3 RoadNetwork::laneDirection(LaneRef lane) const {
    Vector3 d = segment(lane.segment).direction();
    return lane.side != 0 ? d : d * -1.0f;
}

int RoadNetwork::entryJunction(LaneRef lane) const {
    const RoadSegment& s = segment(lane.segment);
    return lane.side != 0 ? s.startJunction : s.endJunction;
}

int RoadNetwork::endJunction(LaneRef lane) const {
    const RoadSegment& s = segment(lane.segment);
    return lane.side != 0 ? s.endJunction : s.startJunction;
}

std::vector<LaneRef> RoadNetwork::exits(LaneRef lane) const {
    std::vector<LaneRef> out;
    // At a dead end the lane's own reverse is the one outgoing lane, so the result is empty.
    for (LaneRef next : junction(endJunction(lane)).outgoing)
        if (!(next == lane.reversed())) out.push_back(next);
    return out;
}

std::vector<LaneRef> RoadNetwork::lanes() const {
    std::vector<LaneRef> out;
    for (int i = 0; i < int(segments_.size()); ++i) {
        out.push_back({i, 0});
        out.push_back({i, 1});
    }
    return out;
}

} // namespace world
