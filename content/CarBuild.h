#pragma once
// The player's cars: the three templates of the vehicle table in simple shapes, two of them parked ahead of the
// spawn, and the driving set-up of the game scene (skid marks, driving camera, driving controls).
#include <vector>

#include "content/CarShapes.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Transform;
}

namespace content {

// Street Coupe, Sports Car (with nitro), Off-Roader: in the order of the vehicle table.
std::vector<engine::Template> car_templates();
// Their looks, in the same order (the shop's showcase draws them).
std::vector<CarShape> car_shapes();

// The tyre smoke every wheel of the player's vehicles throws up, with its sound source.
engine::Template smoke_template();
// A nitro flame at `at` on `vehicle`, streaming only while the nitro burns.
engine::ParticleSystem* flame(engine::Transform* vehicle, const char* name, engine::Vector3 at);

// An unseen floor under a parked vehicle, so it stands still while the city around it is still loading.
void parking_floor(engine::Vector3 at);

// The scene-wide skid marks, the driving camera and the driving controls on the `hud` canvas; the cars in
// `Player_Stats`; two parked cars ahead of the player's spawn.
void build_cars(engine::GameObject* player, engine::GameObject* hud);

} // namespace content
