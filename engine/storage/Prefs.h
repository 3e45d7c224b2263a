#pragma once
// The preference store: ints and floats by key, with defaults, kept in prefs.json in the data dir.
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Prefs {
public:
    // A key holding the other type (or anything else) reads as the default, as an absent key does.
    static int GetInt(std::string_view key, int def = 0);
    static float GetFloat(std::string_view key, float def = 0.0f);
    // Each change is on disk when the call returns.
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Retries a write that failed earlier; otherwise there is nothing left to write.
    static void Save();
    // Drops the cache and reads prefs.json again.
    static void reload();
    // Every stored key and value, for the console.
    static nlohmann::json snapshot();
};

} // namespace engine
