#include "engine/storage/Prefs.h"

#include "engine/core/Log.h"
#include "engine/storage/JsonFile.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <string>

namespace engine {

namespace {
JsonFile& store() {
    static JsonFile file("prefs.json", "Prefs");
    return file;
}
} // namespace

int Prefs::GetInt(std::string_view key, int def) {
    const auto* v = store().find(key);
    if (!v || !v->is_number_integer()) return def;
    if (v->is_number_unsigned()) {
        auto u = v->get<std::uint64_t>();
        return std::in_range<int>(u) ? int(u) : def;
    }
    auto i = v->get<std::int64_t>();
    return std::in_range<int>(i) ? int(i) : def;
}

float Prefs::GetFloat(std::string_view key, float def) {
    const auto* v = store().find(key);
    if (!v || !v->is_number_float()) return def;
    double d = v->get<double>();
    // A hand-edited value beyond float's range would turn into infinity.
    return std::isfinite(float(d)) ? float(d) : def;
}

void Prefs::SetInt(std::string_view key, int value) { store().set(key, value); }

void Prefs::SetFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity: the file would hold null and the key would silently read as the default.
    if (!std::isfinite(value)) {
        Log::error("Prefs: refusing to store a non-finite value under \"" + std::string(key) + "\"");
        return;
    }
    store().set(key, double(value));
}

bool Prefs::HasKey(std::string_view key) { return store().find(key) != nullptr; }

void Prefs::DeleteKey(std::string_view key) { store().erase(key); }

void Prefs::DeleteAll() {
    store().data() = nlohmann::json::object();
    store().commit();
}

void Prefs::Save() { store().commit_if_unsaved(); }

void Prefs::reload() { store().reload(); }

nlohmann::json Prefs::snapshot() { return store().data(); }

} // namespace engine
