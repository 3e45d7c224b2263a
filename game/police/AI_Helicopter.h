#pragma once
// The police helicopter: it flies to a point beside the player and faces him, climbs while something is in its
// way, arms its turret when near and repeats its loudspeaker announcement; it leaves once the level is over.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

class Turret;

class AI_Helicopter : public engine::Component {
public:
    static constexpr float kArmMargin = 5;   // armed this much beyond stopDistance

    engine::Vector3 _offset{};
    engine::Ref<engine::Transform> target;
    float smoothTime = 1;
    float aimTowardsTime = 15;
    float stopDistance = 10;
    engine::Vector3 _currentVelocity{};
    engine::Ref<engine::Transform> rayCastPos;
    float rayCastDist = 10;
    engine::Ref<Turret> turret;
    engine::Ref<engine::AudioSource> anouncement;
    float play_Interval = 5;
    bool once = true;
    // A new helicopter this many seconds after this one is lost while the player is still wanted; none when 0.
    float replaceAfter = 0;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Invoke_New_Helicopter(float time);

    void reflect(engine::Reflect& r) override;

private:
    void Play_Announcement();
    bool Hit_Obstacle() const;
    void Pausing();
};
