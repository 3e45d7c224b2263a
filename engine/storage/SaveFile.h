#pragma once
// The game's save data: typed values by key in save.json in the data dir, each save durable on return.
// Values go through nlohmann::json's to_json/from_json, so a saved record defines those beside itself
// (record_to_json and record_from_json in ReflectedJson.h write them from its reflect()).
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class SaveFile {
public:
    static bool KeyExists(std::string_view key);

    // False when the key is absent or its value is not a T; the latter is logged. `out` changes only on success.
    template <class T>
    static bool Load(std::string_view key, T& out) {
        const nlohmann::json* stored = find(key);
        if (!stored) return false;
        if constexpr (std::is_arithmetic_v<T>) {
            // The library would truncate 3.7 or 5e9 into an int without complaint; money must not change.
            if (!number_fits<T>(*stored)) {
                report_mistyped(key, *stored, "not a number of that kind, or out of its range");
                return false;
            }
        }
        try {
            T value = stored->get<T>();
            out = std::move(value);
            return true;
        } catch (const std::exception& e) {
            report_mistyped(key, *stored, e.what());
            return false;
        }
    }

    // Replaces the value under `key`, keeps every other key, and writes the whole file before returning.
    template <class T>
    static void Save(std::string_view key, const T& value) {
        store(key, nlohmann::json(value));
    }

    // Removes the file; later loads find nothing.
    static void DeleteFile();
    // The whole content, for the console.
    static nlohmann::json snapshot();
    // Drops the cache and reads save.json again.
    static void reload();

private:
    template <class T>
    static bool number_fits(const nlohmann::json& j) {
        if constexpr (std::is_same_v<T, bool>) {
            return j.is_boolean();
        } else if constexpr (std::is_floating_point_v<T>) {
            return j.is_number();
        } else if (j.is_number_unsigned()) {
            return std::in_range<T>(j.get<std::uint64_t>());
        } else if (j.is_number_integer()) {
            return std::in_range<T>(j.get<std::int64_t>());
        }
        return false;
    }
    static const nlohmann::json* find(std::string_view key);
    static void store(std::string_view key, nlohmann::json value);
    static void report_mistyped(std::string_view key, const nlohmann::json& stored, const char* why);
};

} // namespace engine
