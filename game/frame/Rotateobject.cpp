/*
 * Turns the object at a steady rate and sets the child's height from a sine of the time since
 * Start.
 */
#include "game/frame/Rotateobject.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

using namespace engine;

void Rotateobject::Start() {
    startTime_ = Time::time;
    if (canRotate) transform()->Rotate(Vector3::up(), Random::Range(0.f, 360.f), Space::Self);
}

void Rotateobject::Update() {
    if (canRotate) transform()->Rotate(Vector3::up(), speed * Time::deltaTime, Space::Self);
    if (Transform* c = child.get()) {
        Vector3 p = c->localPosition();
        // The sine takes radians: at floatingSpeed 0.25 a full bob lasts about 25 seconds, within
        // floating_Dist either side of y_Offset.
        p.y = y_Offset + floating_Dist * std::sin((Time::time - startTime_) * floatingSpeed);
        c->set_localPosition(p);
    }
}
