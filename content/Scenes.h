#pragma once
// Builders of the frame's scenes.
namespace content {

void build_home_scene();
void build_shop_scene();
void build_shop_vehicles_scene();
void build_settings_scene();
void build_game_scene();

} // namespace content
