#pragma once
// The garbage job's content in the game scene: the system (off) with its pile points on the sidewalks' curb
// edge, the pile template, the two dump yards, the HUD panel, the collect particle and one garbage truck.
#include <string>

#include "content/world/CityLayout.h"
#include "engine/core/Template.h"

namespace engine {
class GameObject;
class Transform;
}

namespace content {

// Size of the pile pool.
constexpr int kActivePiles = 8;

// A pile: three heaps (children 0-2, hidden), the marker ring (child 3, hidden), tag "garbage", a trigger.
engine::Template garbage_pile_template();

// A green truck with its refuse box, loudspeaker and garbage job wired to its entry and exit.
engine::GameObject* make_garbage_truck(const std::string& name, const world::Pose& pose,
                                       engine::Transform* parent = nullptr);

void build_garbage_job(engine::GameObject* hud);

} // namespace content
