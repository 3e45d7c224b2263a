#pragma once
// Removes an object once it is both far from the player and unseen by every camera.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/render/MeshRenderer.h"

class FarObjectRemover : public engine::Component {
public:
    float clearDistance = 150;
    engine::Ref<engine::GameObject> myRoot;
    engine::Ref<engine::MeshRenderer> myBody;

    void Update() override;
    void reflect(engine::Reflect& r) override {
        r.field("clearDistance", clearDistance);
        r.field("myRoot", myRoot);
        r.field("myBody", myBody);
    }
};
