#pragma once
// A dropped-magazine prop: falls when dropped, lies for a while, then is hidden back under its holder.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

class Magazine : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Collider> collider;
    float deactivate_Time = 5;
    engine::Ref<engine::Transform> Parent;
    float timer = 0;

    void Update() override;
    void OnDisable() override;
    void Active_Magazine();

    void reflect(engine::Reflect& r) override {
        r.field("deactivate_Time", deactivate_Time);
        r.field("timer", timer);
        r.method("Active_Magazine", &Magazine::Active_Magazine);
    }
};
