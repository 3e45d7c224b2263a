#pragma once
// Who is aboard a vehicle, which decides whether its controllers read input and its damage moves the HUD bar.
enum class VehicleStatus { EmptyOff = 0, EmptyOn = 1, AI = 2, Player = 3 };
