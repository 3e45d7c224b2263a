#pragma once
// Marks a vehicle's door-handle trigger, the place the player gets in from.
#include "engine/core/Component.h"

class HandleTrigger : public engine::Component {};
