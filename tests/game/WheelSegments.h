#pragma once
// A weapon wheel's segments for fixtures: one locked button per weapon id, each with an icon and an owned marker.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/combat/Weapon_Wheel.h"

inline void add_wheel_segments(Weapon_Wheel* wheel) {
    for (int id = 0; id <= Weapon_Wheel::kLastWeaponId; ++id) {
        engine::GameObject* seg = engine::GameObject::Create("Segment_" + std::to_string(id), wheel->transform());
        auto* img = seg->AddComponent<engine::Image>();
        seg->AddComponent<engine::Button>()->interactable = false;
        engine::GameObject::Create("Icon", seg->transform());
        engine::GameObject::Create("Unlocked", seg->transform())->SetActive(false);
        wheel->Weapon.emplace_back(img);
    }
}
