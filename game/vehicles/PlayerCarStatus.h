#pragma once
// The steps of getting into and out of a car, also the value of the player animator's "CarStatus".
enum class PlayerCarStatus { Idle = 0, OpenDoor = 1, inCar = 2, RollDoor = 3, Sit = 4, OutCar = 5, CloseDoor = 6, jumpCar = 7 };
