#pragma once
// The showroom scene's vehicles: the models the shop shows on its turntable once the showroom is live.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

class Vehicle_Models : public engine::Component {
public:
    static inline engine::Ref<Vehicle_Models> Instance;   // the last one created

    engine::Ref<engine::Transform> VehiclesModels;   // child i shows vehicle i
    engine::Ref<engine::GameObject> turnTable;       // hidden until the shop uses it

    void Awake() override { Instance = this; }
};
