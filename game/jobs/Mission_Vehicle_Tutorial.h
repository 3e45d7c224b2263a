#pragma once
// A contract whose objective is a service job: one completed taxi, food or package job with a tutorial vehicle
// (the hint arrow points at the job buttons), or one garbage truck filled and emptied at the dump yard.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflect.h"

class Garbage_CollectionSystem;
class AIManager;

class Mission_Vehicle_Tutorial : public engine::Component {
public:
    engine::Ref<Garbage_CollectionSystem> GC_System;
    bool isGarbageTutorial = false;
    engine::Event<> dump_Garbage;
    bool isGarbageFull = false;
    engine::Ref<AIManager> AM;

    void Start() override;
    void Update() override;
    void EnableVehicle_Tutorial(bool active);

    void reflect(engine::Reflect& r) override;

private:
    void Job_Step();
    void Garbage_Step();
    // The system's dump count when the truck was seen full: getting out also empties the truck's gauge, so only
    // a dump after that counts.
    int dumpsWhenFull_ = 0;
};
