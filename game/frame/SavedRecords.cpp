// JSON form of the saved records. Every field is written; reading needs an object and takes what is there,
// so older saves with fewer fields still load.
#include "game/frame/MISC_Info.h"
#include "game/frame/Vehicles_Info.h"
#include "game/frame/Weapon_Info.h"

namespace {
template <class T>
void take(const nlohmann::json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it != j.end() && !it->is_null()) out = it->get<T>();
}
void need_object(const nlohmann::json& j) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "a saved record must be an object", &j);
}
} // namespace

void to_json(nlohmann::json& j, const Weapon_Info& w) {
    j = {{"weapon_name", w.weapon_name}, {"id", w.id}, {"purchased", w.purchased}, {"ammo", w.ammo},
         {"price", w.price}, {"ammoPrice", w.ammoPrice}, {"clip", w.clip}, {"damage", w.damage}};
}

void from_json(const nlohmann::json& j, Weapon_Info& w) {
    need_object(j);
    take(j, "weapon_name", w.weapon_name);
    take(j, "id", w.id);
    take(j, "purchased", w.purchased);
    take(j, "ammo", w.ammo);
    take(j, "price", w.price);
    take(j, "ammoPrice", w.ammoPrice);
    take(j, "clip", w.clip);
    take(j, "damage", w.damage);
}

void to_json(nlohmann::json& j, const Vehicles_Info& v) {
    j = {{"vehicle_name", v.vehicle_name}, {"purchased", v.purchased}, {"price", v.price},
         {"deliverPrice", v.deliverPrice}, {"speed", v.speed}, {"efficiency", v.efficiency}};
}

void from_json(const nlohmann::json& j, Vehicles_Info& v) {
    need_object(j);
    take(j, "vehicle_name", v.vehicle_name);
    take(j, "purchased", v.purchased);
    take(j, "price", v.price);
    take(j, "deliverPrice", v.deliverPrice);
    take(j, "speed", v.speed);
    take(j, "efficiency", v.efficiency);
}

void to_json(nlohmann::json& j, const MISC_Info& m) {
    j = {{"itemCount", m.itemCount}, {"misc_name", m.misc_name}, {"price", m.price}, {"description", m.description}};
}

void from_json(const nlohmann::json& j, MISC_Info& m) {
    need_object(j);
    take(j, "itemCount", m.itemCount);
    take(j, "misc_name", m.misc_name);
    take(j, "price", m.price);
    take(j, "description", m.description);
}
