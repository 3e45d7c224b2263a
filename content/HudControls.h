#pragma once
// Builders for the HUD's touch controls: round buttons that hold a virtual input button, and the look pad.
#include <string>

#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
class InputButton;
class Transform;
class TouchPad;
} // namespace engine

namespace content {

// Where a round control sits: `anchor` in its parent (0..1), `position` of its centre from it, its diameter;
// all in the canvas's reference units (1920 x 1080, a phone held sideways).
struct HudSpot {
    engine::Vector2 anchor;
    engine::Vector2 position;
    float diameter;
};

// A round button labelled `label` that holds the virtual button `button` while pressed.
engine::InputButton* make_hold_button(const std::string& name, engine::Transform* parent, const std::string& label,
                                      const std::string& button, HudSpot spot);

// The look pad over the right half of `hud`, beneath every other control of it, so a press that misses
// the buttons turns the camera.
engine::TouchPad* make_touch_pad(engine::GameObject* hud);

} // namespace content
