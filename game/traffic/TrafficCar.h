#pragma once
// Drives one traffic car along the road graph; this is the route state its lane-entry reservations read.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/traffic/TrafficSystem.h"
#include "game/traffic/WaypointsContainer.h"

class TrafficCar : public engine::Component {
public:
    enum class StatusCar {
        transitingNormally = 0,
        waitingForAnotherVehicleToPass = 1,
        stoppedAtTrafficLights = 2,
        bloked = 3,
        Undefined = 4,
        crashed = 5,
    };

    StatusCar status = StatusCar::transitingNormally;
    engine::Ref<engine::Transform> mRayC1;  // left front sensor point
    engine::Ref<engine::Transform> mRayC2;  // right front sensor point
    float steer = 0;                        // degrees, positive to the right
    float speed = 0;                        // km/h, refreshed by the drive tick
    engine::Ref<TrafficSystem> tSystem;     // its rayCastLayer is what the sensors see
    int currentNode = 0;  // 0: crossing a junction toward the entry of the current lane
    engine::Ref<engine::Transform> atualWay;
    int sideAtual = 0;
    engine::Ref<WaypointsContainer> atualWayScript;
    bool nodeSteerCarefully = false;  // the turn into the current lane crosses the opposing traffic
    engine::Ref<engine::Transform> myOldWay;
    int myOldSideAtual = 0;
    engine::Ref<WaypointsContainer> myOldWayScript;
    engine::Vector3 _avanceNode = engine::Vector3::zero();  // advance point of a careful turn; zero: none
    engine::Ref<engine::Transform> behind;                   // what the forward sensors saw ahead last

    // Still in the first phase of a careful turn: heading for the lane entry, advance point not yet reached.
    bool Get_avanceNode() const {
        return currentNode == 0 && nodeSteerCarefully && _avanceNode != engine::Vector3::zero();
    }

    // Sensing and exit choice. Exit t is entry t of the current lane end's exit list.
    float FixedRaycasts();  // the sensors' brake demand; sets behind and may set status
    int TestWay();          // index of the chosen exit; -1 when the lane end has none
    bool CheckStoped(int way) const;
    float VerifyTraffic(int t, float mts) const;  // clear metres along exit t's first segment, at most mts
    bool VerifyNodeSteerCarefully2(int t) const;  // exit t cuts across the other lane of a two-lane one-way road
    engine::Vector3 GetNodeNextWay(int way, int node) const;
    static float GetAngulo(const engine::Transform& origem, engine::Vector3 target);  // 0 ahead, 90 right, 0..360
    static bool InTheFieldOfVision(engine::Vector3 source, const engine::Transform& target);
    // The current lane end's exits and their sides (lane end 1 on a single-line one-way way).
    const std::vector<engine::Ref<WaypointsContainer>>& exitWays() const;
    const std::vector<int>& exitSides() const;

    void reflect(engine::Reflect& r) override {
        r.field("status", status);
        r.field("mRayC1", mRayC1);
        r.field("mRayC2", mRayC2);
        r.field("steer", steer);
        r.field("speed", speed);
        r.field("tSystem", tSystem);
        r.field("currentNode", currentNode);
        r.field("atualWay", atualWay);
        r.field("sideAtual", sideAtual);
        r.field("atualWayScript", atualWayScript);
        r.field("nodeSteerCarefully", nodeSteerCarefully);
        r.field("myOldWay", myOldWay);
        r.field("myOldSideAtual", myOldSideAtual);
        r.field("myOldWayScript", myOldWayScript);
        r.field("_avanceNode", _avanceNode);
        r.field("behind", behind);
        r.method("Get_avanceNode", &TrafficCar::Get_avanceNode);
        r.method("FixedRaycasts", &TrafficCar::FixedRaycasts);
        r.method("TestWay", &TrafficCar::TestWay);
    }
};
