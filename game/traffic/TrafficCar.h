#pragma once
// Drives one traffic car along the road graph; this is the route state its lane-entry reservations read.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

class WaypointsContainer;

class TrafficCar : public engine::Component {
public:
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

    void reflect(engine::Reflect& r) override {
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
    }
};
