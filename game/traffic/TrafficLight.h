#pragma once
// One signal head of a four-way junction: its lamps and the stop volumes of its approach.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"

class TrafficLight : public engine::Component {
public:
    engine::Ref<engine::GameObject> Green;
    engine::Ref<engine::GameObject> Yellow;
    engine::Ref<engine::GameObject> Red;
    engine::Ref<engine::GameObject> Pedestrians;
    engine::Ref<engine::GameObject> StopCollider;            // where the cars of this approach stop
    engine::Ref<engine::GameObject> StopPedestrianCollider;  // where people wait

    // "1" red, "2" yellow, "3" green, "4" pedestrians cross. Cars drive only on green.
    void SetStatus(std::string status) {
        show(Red, status == "1");
        show(Yellow, status == "2");
        show(Green, status == "3");
        show(Pedestrians, status == "4");
        show(StopCollider, status != "3");
        show(StopPedestrianCollider, status != "4");
    }

    void reflect(engine::Reflect& r) override {
        r.field("Green", Green);
        r.field("Yellow", Yellow);
        r.field("Red", Red);
        r.field("Pedestrians", Pedestrians);
        r.field("StopCollider", StopCollider);
        r.field("StopPedestrianCollider", StopPedestrianCollider);
        r.method("SetStatus", &TrafficLight::SetStatus);
    }

private:
    static void show(const engine::Ref<engine::GameObject>& o, bool on) {
        if (o) o->SetActive(on);
    }
};
