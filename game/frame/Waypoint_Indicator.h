#pragma once
// Points the player at the current job or mission target: an icon held inside the screen's edges, the distance
// in metres, the target's marker and the route on the minimap.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/MinimapRoute.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class Waypoint_Indicator : public engine::Component {
public:
    // How far inside the screen's edges the icon stays, in pixels.
    static constexpr float kMargin = 72;

    engine::Ref<engine::Image> img;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Text> meter;
    engine::Vector3 offset{};
    float dist = 0;
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::MinimapRoute> minimapRoutes;
    engine::Ref<engine::Transform> minimapItem_Marker;

    void Update() override;

    void ChangeTarget(engine::Transform* newTarget);
    void Enable_WayPoint_Indicator(bool value);

    // The icon's screen point for a target projected to `screen`, on a width x height screen; `behind` when
    // the target lies behind the indicator.
    static engine::Vector2 IconPoint(engine::Vector3 screen, bool behind, int width, int height);
    // The icon's pivot on the screen, in pixels.
    engine::Vector2 iconPoint() const;

    void reflect(engine::Reflect& r) override;
};
