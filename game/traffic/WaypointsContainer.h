#pragma once
// One road segment of the traffic graph: its nodes, lane geometry, the exits of its lane ends and the
// reservations of its lane entries that cars use to take turns at junctions.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/traffic/TrafficSystem.h"

class TrafficCar;

// Lanes: on a two-way way side 1 runs from node 0 to node n-1 and side 0 back; on a one-way way both run
// toward increasing index when rightHand is 0, else toward decreasing index. A single-line one-way way has one
// lane on the centre line, treated as side 1. Side 0 selects side 0, any other value side 1.
class WaypointsContainer : public engine::Component {
public:
    bool oneway = false;
    bool doubleLine = false;
    float width = 2.6f;  // lateral offset of a lane from the node line
    std::vector<engine::Ref<WaypointsContainer>> doNotConnectTo;
    float limitNodeDistance = 30;  // farthest lane end to lane entry that still counts as a junction exit
    float widthToUse = 2;          // signed offset in use: +width driving on the right, -width on the left
    std::vector<engine::Ref<engine::Transform>> waypoints;
    std::vector<engine::Ref<WaypointsContainer>> nextWay0;
    std::vector<engine::Ref<WaypointsContainer>> nextWay1;
    std::vector<int> nextWaySide0;
    std::vector<int> nextWaySide1;
    int rightHand = 1;  // 0 drives on the right; any other value on the left
    bool bloked = false;
    engine::Ref<engine::Transform> nodeZeroCar0;
    engine::Ref<engine::Transform> nodeZeroCar1;
    engine::Ref<engine::Transform> nodeZeroWay0;
    engine::Ref<engine::Transform> nodeZeroWay1;
    std::array<engine::Ref<WaypointsContainer>, 2> directConnectSide;
    std::shared_ptr<TrafficSystem::WpData> wpData;
    float _timer = -1e9f;  // game time of the last rebuild asked for here; far past, so the first one runs
    // The world scene the road under this way belongs to; empty when its ground is always there.
    std::string groundScene;

    // Lane geometry. Point idx of a lane counts from its entry (0) to its end (n-1).
    engine::Vector3 Node(int side, int idx, float nodeSteerCarefully) const;
    engine::Vector3 AvanceNode(int side, int idx, float mts) const;
    engine::Quaternion NodeRotation(int side, int idx) const;
    int GetTotalNodes() const { return int(waypoints.size()) - 1; }
    static float GetAngulo180(const engine::Transform& origem, engine::Vector3 target);

    // Reservations of the lane entries.
    engine::Ref<engine::Transform> GetNodeZeroCar(int side) const { return side == 0 ? nodeZeroCar0 : nodeZeroCar1; }
    engine::Ref<engine::Transform> GetNodeZeroWay(int side) const { return side == 0 ? nodeZeroWay0 : nodeZeroWay1; }
    engine::Ref<engine::Transform> GetNodeZeroOldWay(int side) const;
    bool SetNodeZero(int side, engine::Transform* nodeWay, engine::Transform* nodeCar, bool force);
    bool UnSetNodeZero(int side, engine::Transform* carTransform, bool force);
    bool BookNodeZero(TrafficCar& trafficCar);
    bool TestDoNotConnectTo(const WaypointsContainer* t) const;

    // Graph build, run over the whole scene by TrafficSystem::UpdateAllWayPoints.
    void ResetWay();
    void GetWaypoints();
    void WaypointsSetAngle();
    void NextWaysCloseOnly();
    void NextWays();
    void InvertNodesDirection(int hand_Right);
    void RefreshAllWayPoints();

    std::vector<engine::Ref<WaypointsContainer>>& nextWay(int side) { return side == 0 ? nextWay0 : nextWay1; }
    const std::vector<engine::Ref<WaypointsContainer>>& nextWay(int side) const { return side == 0 ? nextWay0 : nextWay1; }
    std::vector<int>& nextWaySide(int side) { return side == 0 ? nextWaySide0 : nextWaySide1; }
    const std::vector<int>& nextWaySide(int side) const { return side == 0 ? nextWaySide0 : nextWaySide1; }
    bool singleLine() const { return oneway && !doubleLine; }

    void reflect(engine::Reflect& r) override;

private:
    const engine::Transform* node(int i) const;
    // The lane ends that get exits: side 1 then side 0, side 1 alone on a single-line one-way way.
    std::vector<int> laneEnds() const;
    // Whether lane end `side` already continues straight into another way.
    bool continued(int side) const;
    // Calls fn for each lane end without a direct continuation, with its end point and the lane-start table.
    void forEachOpenLaneEnd(const std::function<void(int side, engine::Vector3 end, const TrafficSystem::WpData& table)>& fn);
    bool acceptsJunctionExit(int side, const TrafficSystem::WpData& t, size_t i, engine::Vector3 e, float d) const;
    engine::Ref<engine::Transform>& holder(int side) { return side == 0 ? nodeZeroCar0 : nodeZeroCar1; }
    engine::Ref<engine::Transform>& origin(int side) { return side == 0 ? nodeZeroWay0 : nodeZeroWay1; }
};
