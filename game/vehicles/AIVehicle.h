#pragma once
// The drive-state mirror a vehicle carries for the HUD gauges: speed, gearbox, engine speed and nitro charge.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class AIVehicle : public engine::Component {
public:
    bool hasNitro = false;
    float vehicleSpeed = 0;
    bool automaticGear = false;
    bool neutralGear = false;
    int currentGear = 0;       // 0 is reverse
    float motorRPM = 0;
    float powerShift = 0;      // nitro charge, 0 to 100

    void reflect(engine::Reflect& r) override {
        r.field("hasNitro", hasNitro);
        r.field("vehicleSpeed", vehicleSpeed);
        r.field("automaticGear", automaticGear);
        r.field("neutralGear", neutralGear);
        r.field("currentGear", currentGear);
        r.field("motorRPM", motorRPM);
        r.field("powerShift", powerShift);
    }
};
