/*
 * Adds multiplier * |sin(elapsed * zoomSpeed)| to each axis of the scale that Start recorded, so
 * with a multiplier of 0.2 a base of 1 swings between 1 and 1.2.
 */
#include "game/frame/Zoom_InOut_Object.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace engine;

void Zoom_InOut_Object::Start() {
    if (!_object) _object = transform();
    defaultScale = _object->localScale();
    startRealtime_ = Time::realtimeSinceStartup;
}

void Zoom_InOut_Object::Update() {
    Transform* t = _object.get();
    if (!t) return;
    float a = multiplier * std::fabs(std::sin((Time::realtimeSinceStartup - startRealtime_) * zoomSpeed));
    t->set_localScale(defaultScale + Vector3{a, a, a});
}
