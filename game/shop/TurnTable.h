#pragma once
// Turns its object about its own axes on real time, so a showroom keeps turning under a paused game.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

class TurnTable : public engine::Component {
public:
    engine::Vector3 rotate;   // degrees a second about the object's own axes

    void Update() override { transform()->Rotate(rotate * engine::Time::unscaledDeltaTime, engine::Space::Self); }

    void reflect(engine::Reflect& r) override { r.field("rotate", rotate); }
};
