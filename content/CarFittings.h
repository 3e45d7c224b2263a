#pragma once
// What a car carries besides its drive: the door-handle trigger, door, seat, jump point and fixed camera views
// for getting in and out; the smoke anchor, explosion, wreck, paint and loose body parts for damage. And the
// game scene's side of it: the player's get-in logic, the vehicle health bar, the repair button and a parked
// car with a driver at the wheel.
#include "content/CarShapes.h"

#include "engine/core/Template.h"

class DetachObjects;

namespace engine {
class GameObject;
}

namespace content {

// carType: 0 coupe, 1 sports, 3 a car without a door.
void fit_car(engine::GameObject& root, const CarShape& shape, const CarShapeParts& parts, float carType);

void build_car_entry(engine::GameObject* player, engine::GameObject* hud);

// The pieces other car families share: a loose body part (not hinged), the explosion and the wreck.
DetachObjects* car_loose_part(engine::GameObject& car, const char* name, engine::Vector3 at, engine::Vector3 size,
                              engine::Color color);
engine::Template car_explosion_template();
engine::Template car_wreck_template(const CarShape& shape);

} // namespace content
