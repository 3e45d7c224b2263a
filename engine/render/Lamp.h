#pragma once
// A lamp's glass: shows the sibling light's intensity as brightness, since only the sun lights the drawn scene.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/math/Color.h"

namespace engine {

class Light;
class MeshRenderer;

class Lamp : public Component {
public:
    Ref<Light> light;               // the light whose intensity the glass shows
    Ref<MeshRenderer> glass;        // the lamp's visible part
    Color offColor = Color::rgba8(60, 60, 60);
    Color onColor = Color::white();
    float fullIntensity = 8;        // the intensity that shows `onColor` in full

    // How lit the glass looks, 0 to 1: the light's intensity over `fullIntensity` while it is on.
    float glow() const;

    void LateUpdate() override;
    void reflect(Reflect& r) override {
        r.field("offColor", offColor);
        r.field("onColor", onColor);
        r.field("fullIntensity", fullIntensity);
        r.property("glow", [this] { return glow(); });
    }
};

} // namespace engine
