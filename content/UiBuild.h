#pragma once
// Small helpers for building widget trees in scene builders.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"

namespace engine {
class Canvas;
class Text;
class Button;
class Image;
} // namespace engine

namespace content {

engine::GameObject* make_canvas(const std::string& name, int sortingOrder, engine::Transform* parent = nullptr);
engine::Text* make_text(const std::string& name, engine::Transform* parent, const std::string& text, int size = 32,
                        engine::Color color = engine::Color::white());
engine::Button* make_button(const std::string& name, engine::Transform* parent, const std::string& label);
engine::Image* make_image(const std::string& name, engine::Transform* parent, engine::Color color);
// Makes `line` a pop-up: each time it is switched on it pops in, shows for two seconds and switches itself off
// (on real time when `realTime`, so a paused game does not keep it up).
void make_popup_line(engine::GameObject* line, bool realTime = false);

} // namespace content
