#pragma once
// The traffic motorbike template and the loops traffic motorbikes ride, laid along the city's road lanes.
#include <string>

#include "engine/core/Template.h"

namespace engine {
class GameObject;
}
namespace world {
class RoadNetwork;
}

namespace content {

// A drawn bike with its rider: box body, Rigidbody, wheel models "FR" and "BR" with their wheel colliders, and
// the sensor points under "RayC" so they turn with the steering. TrafficBike is set up; it gets no path.
engine::Template traffic_motorbike_template();

// A loop object named `name` whose children "Node <k>" run down one lane of road segment `segment` and back up
// the other; null when the segment does not exist.
engine::GameObject* build_motorbike_path(const world::RoadNetwork& roads, int segment, const std::string& name);

} // namespace content
