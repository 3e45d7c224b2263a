#pragma once
// The joystick that stays where the layout put it: the base behaviour unchanged.
#include "game/player/Joystick.h"

class FixedJoystick : public Joystick {};
