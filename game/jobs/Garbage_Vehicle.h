#pragma once
// The garbage truck's component: getting in starts the garbage job with this truck's own load, getting out
// keeps the load in the truck; piles and the dump yard it stands in run the collect bar; a loudspeaker
// announcement repeats while it is driven and pauses with the game.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"

class Garbage_CollectionSystem;

class Garbage_Vehicle : public engine::Component {
public:
    // The first announcement this long after getting in.
    static constexpr float kFirstAnnouncement = 4;

    float _currentGarbage = 0;
    engine::Ref<engine::AudioSource> anouncement;
    float play_Interval = 0;
    bool playerIsDrivingThis = false;
    engine::Ref<Garbage_CollectionSystem> GC_System;

    void Start__Vehicle();
    void Exit_Vehicle();
    void Play_Announcement();

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override { Contact(other); }
    void OnTriggerStay(engine::Collider& other) override { Contact(other); }
    void OnTriggerExit(engine::Collider& other) override;

    void reflect(engine::Reflect& r) override;

private:
    bool Working() const;
    void Contact(engine::Collider& other);
};
