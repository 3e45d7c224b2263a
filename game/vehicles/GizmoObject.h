#pragma once
// An editor marker: a cube or sphere, with an optional ray along the object's forward. Drawn only while editing.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Color.h"

class GizmoObject : public engine::Component {
public:
    enum class GizmoShape { Cube = 0, Sphere = 1 };

    GizmoShape gizmoShape = GizmoShape::Cube;
    engine::Color gizmoColor = engine::Color::white();
    float gizmoSize = 1;
    bool wireMode = false;
    bool drawRay = false;
    float rayLength = 1;

    void reflect(engine::Reflect& r) override {
        r.field("gizmoShape", gizmoShape);
        r.field("gizmoColor", gizmoColor);
        r.field("gizmoSize", gizmoSize);
        r.field("wireMode", wireMode);
        r.field("drawRay", drawRay);
        r.field("rayLength", rayLength);
    }
};
