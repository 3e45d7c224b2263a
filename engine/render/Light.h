#pragma once
// A light on a scene object; the first enabled directional one is the sun, along its object's forward axis.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Color.h"

namespace engine {

class Light : public Component {
public:
    // Point and spot lights (lamps, headlights) are switched and dimmed by the game; only the sun lights the
    // drawn scene.
    enum class Type { Directional, Point, Spot };

    Type type = Type::Directional;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;       // point and spot
    float spotAngle = 30;   // degrees, spot

    // The enabled directional light on an active object that came first, or null.
    static Light* sun();

    bool is_engine_component() const override { return true; }
    void reflect(Reflect& r) override {
        r.field("type", type);
        r.field("color", color);
        r.field("intensity", intensity);
        r.field("range", range);
        r.field("spotAngle", spotAngle);
    }
};

} // namespace engine
