#pragma once
// The police car and the heavier military vehicle the wanted level sends at three and four stars: on four wheels,
// with a light bar or a roof hatch, a hinged back door and two seated gunmen who get out when the car stops.
#include "engine/core/Template.h"

namespace content {

engine::Template police_vehicle_template(bool military);

// Sets the registry's police and military vehicle templates. Needs the registry and the police on foot built.
void build_police_cars();

} // namespace content
