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

} // namespace content
