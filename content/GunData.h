#pragma once
// The designer's description of one gun in the player's hand (data/guns.json); its damage is the weapon
// record's.
#include <array>
#include <string>

#include <nlohmann/json.hpp>

namespace content {

struct GunData {
    int id = 0;
    std::string model;
    std::string shots;            // the clip bank of its shot sounds
    int length = 4;
    float volume = 1;
    float vehicleDamage = 10;
    float bulletForce = 100;
    float intensity = 0.5f;
    bool isProjectile = false;
    std::array<float, 3> size{};  // the drawn body; long guns are held with both hands
    std::array<int, 3> color{};
};

inline void from_json(const nlohmann::json& j, GunData& g) {
    g.id = j.value("id", 0);
    g.model = j.value("model", "");
    g.shots = j.value("shots", "");
    g.length = j.value("length", 4);
    g.volume = j.value("volume", 1.0f);
    g.vehicleDamage = j.value("vehicleDamage", 10.0f);
    g.bulletForce = j.value("bulletForce", 100.0f);
    g.intensity = j.value("intensity", 0.5f);
    g.isProjectile = j.value("isProjectile", false);
    g.size = j.value("size", std::array<float, 3>{});
    g.color = j.value("color", std::array<int, 3>{});
}

} // namespace content
