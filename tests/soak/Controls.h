#pragma once
// The on-screen controls a finger could reach now: widgets with pointer handlers, active and enabled, whose
// rectangle is on the screen and topmost there (the event system's hit test lands on them).
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {
class GameObject;
}

namespace soak {

struct Control {
    enum class Kind { Tap, Hold, Drag };
    engine::GameObject* object = nullptr;
    Kind kind = Kind::Tap;
    std::string name;   // the object's name, and the button's label when it has one
    engine::Rect onScreen;
    engine::Vector2 at;  // a point of the rectangle that the hit test gives to this control
};

// Controls never tapped: they end the program.
bool never_tapped(const std::string& nameOrLabel);

std::vector<Control> visible_controls();

// Whether a tap at `p` reaches `object` (the nearest pointer handler at or above the hit is on it).
bool reaches(engine::GameObject* object, engine::Vector2 p);
// Whether a tap at `p` would reach a control that is never tapped.
bool reaches_never_tapped(engine::Vector2 p);

} // namespace soak
