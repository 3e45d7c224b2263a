#pragma once
// The police helicopter that joins the chase at five stars: body, spinning rotor, loudspeaker and a turret.
#include "engine/core/Template.h"

namespace content {

engine::Template helicopter_template();

// Sets the registry's helicopter template. Needs the registry built first.
void build_helicopter();

} // namespace content
