#pragma once
// Picks one of four way objects by the direction of a target, while the target is out of traffic range.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

class WayFinder : public engine::Component {
public:
    engine::Ref<engine::GameObject> frontWay;
    engine::Ref<engine::GameObject> backWay;
    engine::Ref<engine::GameObject> leftWay;
    engine::Ref<engine::GameObject> rightWay;
    engine::Ref<engine::GameObject> temp_Way;  // the last pick
    engine::Ref<engine::Transform> Target;
    float distance = 0;
    bool insideTraffic = false;
    float trafficRange = 10;

    void Update() override;
    // The way toward Target by its bearing, or none while Target is within range (or no way lies that way).
    engine::GameObject* FindWayToPlayer();

    void reflect(engine::Reflect& r) override;

private:
    void measure();
};
