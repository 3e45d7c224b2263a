#pragma once
// Rect-transform layout helpers for the menu scenes: placing widgets, sliders, toggles and button bindings.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class Button;
class Component;
class RectTransform;
class Slider;
class Toggle;
} // namespace engine

namespace content {

// Pins the object's rectangle: `anchor` in the parent (0..1), `position` from it, `size` in reference units.
engine::RectTransform* place(engine::GameObject* o, engine::Vector2 anchor, engine::Vector2 position,
                             engine::Vector2 size);
// Fills the parent, less `inset` on every side.
engine::RectTransform* stretch(engine::GameObject* o, float inset = 0);
// A rounded button with a label, pinned like place().
engine::Button* menu_button(const std::string& name, engine::Transform* parent, const std::string& label,
                            engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
// A full-screen panel with a backdrop that takes the pointer (nothing beneath it is reachable).
engine::GameObject* make_panel(const std::string& name, engine::Transform* parent, engine::Color backdrop);
// A horizontal slider with a track, a fill and a handle.
engine::Slider* make_slider(const std::string& name, engine::Transform* parent, float min, float max);
// A box with a check mark.
engine::Toggle* make_toggle(const std::string& name, engine::Transform* parent);
// Runs `fn` on click while `owner` lives.
void on_click(engine::Button* b, engine::Component* owner, std::function<void()> fn);

} // namespace content
