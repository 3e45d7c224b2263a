/*
 * Chooses a way object from the target's bearing relative to this object's forward.
 * FindWayToPlayer sets insideTraffic when the target is in range or the chosen slot is unset, and
 * Update clears it once the distance exceeds trafficRange. Both measure first, and without a
 * Target the distance keeps its last value.
 */
#include "game/traffic/WayFinder.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/math/Vector3.h"

using namespace engine;

void WayFinder::measure() {
    if (Target) distance = Vector3::Distance(transform()->position(), Target->position());
}

void WayFinder::Update() {
    if (!insideTraffic) return;
    measure();
    if (distance > trafficRange) insideTraffic = false;
}

GameObject* WayFinder::FindWayToPlayer() {
    measure();
    if (distance <= trafficRange) {
        insideTraffic = true;
        return nullptr;
    }
    const Vector3 toTarget = Target ? Target->position() - transform()->position() : Vector3::zero();
    const float angle = Vector3::SignedAngle(transform()->forward(), toTarget, Vector3::up());
    Log::info(std::to_string(angle));
    // The bearing falls into quarters of 90 degrees: 45 still counts as front, 60 is right, 135 is
    // back and -90 is left.
    if (angle >= -45 && angle <= 45) {
        temp_Way = frontWay;
        Log::info("Front");
    } else if (angle >= 135 || angle <= -135) {
        temp_Way = backWay;
        Log::info("Back");
    } else if (angle < -45) {
        temp_Way = leftWay;
        Log::info("Left");
    } else {
        temp_Way = rightWay;
        Log::info("Right");
    }
    if (!temp_Way) insideTraffic = true;
    return temp_Way.get();
}

void WayFinder::reflect(Reflect& r) {
    r.field("frontWay", frontWay);
    r.field("backWay", backWay);
    r.field("leftWay", leftWay);
    r.field("rightWay", rightWay);
    r.field("temp_Way", temp_Way);
    r.field("Target", Target);
    r.field("distance", distance);
    r.field("insideTraffic", insideTraffic);
    r.field("trafficRange", trafficRange);
}
