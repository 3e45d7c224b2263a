#pragma once
// A record of a spawn's lane side and way, set in scenes; nothing in the game reads it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

class WaypointsContainer;

class DataSpawn : public engine::Component {
public:
    int sideAtual = 0;
    engine::Ref<engine::Transform> atualWay;
    engine::Ref<WaypointsContainer> atualWayScript;

    void reflect(engine::Reflect& r) override {
        r.field("sideAtual", sideAtual);
        r.field("atualWay", atualWay);
        r.field("atualWayScript", atualWayScript);
    }
};
