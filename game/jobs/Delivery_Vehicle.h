#pragma once
// A job vehicle whose whole behaviour is wired in its scene: four event lists raised on entry, exit and the
// job points it drives into, whether the component is on or off.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"

class Delivery_Vehicle : public engine::Component {
public:
    engine::Event<> Start_Vehicle;
    engine::Event<> Exit_Vehicle;
    engine::Event<> Reached_Dest_Point;
    engine::Event<> Not_Reached_Dest_Point;

    void OnEnable() override { Start_Vehicle.invoke(); }
    void Start__Vehicle() { Start_Vehicle.invoke(); }
    void Exit__Vehicle();
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void reflect(engine::Reflect& r) override {
        r.method("Start__Vehicle", &Delivery_Vehicle::Start__Vehicle);
        r.method("Exit__Vehicle", &Delivery_Vehicle::Exit__Vehicle);
    }
};
