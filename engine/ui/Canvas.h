#pragma once
// A root of user-interface widgets laid out against a reference resolution; higher sorting orders draw on top.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas : public Component {
public:
    int sortingOrder = 0;
    // Layouts are written for this screen size and scaled to the real one.
    Vector2 referenceResolution{1920, 1080};
    // 0 scales with the screen's width, 1 with its height, in between a blend (in log space).
    float matchWidthOrHeight = 0.5f;

    // Screen pixels per reference unit for the present Screen size.
    float scaleFactor() const;
    // The nearest canvas at or above an object, or null.
    static Canvas* Of(const GameObject& obj);

    // The first canvas brings the event system up.
    void Awake() override;

    void reflect(Reflect& r) override {
        r.field("sortingOrder", sortingOrder);
        r.field("referenceResolution", referenceResolution);
        r.field("matchWidthOrHeight", matchWidthOrHeight);
        r.property("scaleFactor", [this] { return scaleFactor(); });
    }
};

} // namespace engine
