#pragma once
// The steps of getting on and off a motorbike, also the value of the player animator's "BikeStatus".
enum class PlayerBikeStatus { Idle = 0, GettingOn = 1, Sit = 2, GettingOff = 3, JumpBike = 4 };
