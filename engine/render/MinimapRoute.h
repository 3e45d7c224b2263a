#pragma once
// The minimap's route to a destination: its object is shown while a route is wanted, and it runs from the
// minimap's follow target to `destination`.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace engine {

class MinimapRoute : public Component {
public:
    Ref<Transform> destination;   // none: no route
    Ref<Transform> origin;        // where the route starts (the player or the vehicle driven)

    bool hasRoute() const { return destination && origin && isActiveAndEnabled(); }

    bool is_engine_component() const override { return true; }
    void reflect(Reflect& r) override {
        r.field("destination", destination);
        r.field("origin", origin);
        r.property("hasRoute", [this] { return hasRoute(); });
    }
};

} // namespace engine
