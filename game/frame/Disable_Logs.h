#pragma once
// Does nothing: a marker some scenes carry.
#include "engine/core/Component.h"

class Disable_Logs : public engine::Component {};
