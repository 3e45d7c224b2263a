#pragma once
// A root of user-interface widgets; drawn when enabled, higher sorting orders on top.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas : public Component {
public:
    int sortingOrder = 0;
    Vector2 referenceResolution{1920, 1080};
    void reflect(Reflect& r) override {
        r.field("sortingOrder", sortingOrder);
    }
};

} // namespace engine
