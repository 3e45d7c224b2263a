#pragma once
// The taxi job's content: the "_Taxi System" scene with its taxi points, the HUD's job buttons and the taxis.
#include <cstddef>
#include <string>
#include <vector>

#include "content/world/CityLayout.h"
#include "engine/math/Color.h"

namespace engine {
class GameObject;
class Transform;
}

namespace content {

// How far a destination must lie from its pickup, straight-line.
constexpr float kMinRideDistance = 120;

// The taxi points: on the road by the curb, facing along it with the right-hand side toward the walkway;
// the big city's first.
struct TaxiPoints {
    std::vector<world::Pose> points;
    int bigCity = 0;
};
TaxiPoints taxi_points();
// Job points made the same way from every `stride`-th sidewalk point of each city, starting at `offset`.
TaxiPoints curb_points(size_t stride, size_t offset);
// The points as children of `parent` named `prefix` and the index: tagged "dest_point", a trigger each,
// inactive.
void build_job_points(engine::Transform* parent, const TaxiPoints& pts, const std::string& prefix);
// A job's marker ring on the active point (off).
engine::Transform* job_marker(const std::string& name, engine::Color color);

// A yellow coupe with its sign, rider seat and taxi job (off until the player gets in).
engine::GameObject* make_taxi(const std::string& name, const world::Pose& pose, engine::Transform* parent = nullptr);

// The "_Taxi System" scene's builder.
void build_taxi_system_scene();

// Accept, Start, End and Cancel (captions on their first child) and the hint arrow on `hud`, hidden and bound
// to the registry's job operations.
void build_job_buttons(engine::GameObject* hud);

// The job buttons, the job scene's unload delay and two taxis in the big city.
void build_taxi_job(engine::GameObject* hud);

} // namespace content
