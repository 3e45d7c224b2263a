#pragma once
// A ribbon left behind a moving object: points fade out over `time` seconds; with autodestruct the object goes
// by itself once it has stood still long enough for its last point to fade.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class TrailRenderer : public Component {
public:
    struct Point {
        Vector3 position;
        float bornAt;
    };

    float time = 0.1f;               // seconds a point lives
    float startWidth = 0.05f, endWidth = 0.0f;
    Color startColor{1, 0.9f, 0.5f, 1}, endColor{1, 0.6f, 0.2f, 0};
    float minVertexDistance = 0.05f;
    bool autodestruct = true;

    bool is_engine_component() const override { return true; }
    void OnEnable() override;
    void LateUpdate() override;

    const std::vector<Point>& points() const { return points_; }
    // Where the ribbon ends now: the object's own position.
    Vector3 head() const;

    void reflect(Reflect& r) override {
        r.field("time", time);
        r.field("startWidth", startWidth);
        r.field("autodestruct", autodestruct);
        r.property("pointCount", [this] { return (long long)points_.size(); });
    }

private:
    std::vector<Point> points_;
};

} // namespace engine
