#pragma once
// Where the driving controls come from: the keyboard axes and keys, or the on-screen HUD controls.
enum class ControlMode { simple = 1, touch = 2 };
