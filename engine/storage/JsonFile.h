#pragma once
// A JSON object kept in one file of the data dir: read once and cached, each change written whole and durably.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class JsonFile {
public:
    // `name` is the file's name in the data dir; `owner` starts the log lines ("Prefs", "SaveFile").
    JsonFile(std::string name, std::string owner);

    // The cached object: read on first use and again whenever the data dir has changed.
    // A file that is not a JSON object is reported once and reads as empty.
    nlohmann::json& data();
    // Writes the cached object over the file. A damaged file is first kept as <name>.damaged so that
    // nothing is lost silently. False (and logged) when the write failed; the cache keeps the change.
    bool commit();
    // The value under `key` in the cached object, or null when absent.
    const nlohmann::json* find(std::string_view key);
    // Stores `value` under `key` and commits.
    void set(std::string_view key, nlohmann::json value);
    // Removes `key` and commits; nothing is written when the key was absent.
    void erase(std::string_view key);
    // Writes only when an earlier commit() failed.
    bool commit_if_unsaved();
    // Deletes the file; the cache becomes empty.
    bool remove();
    // Forgets the cache; the next data() reads the disk again.
    void reload();
    std::filesystem::path path() const;

private:
    void load(const std::filesystem::path& file);
    bool keep_damaged_copy(const std::filesystem::path& file);

    std::string name_;
    std::string owner_;
    std::filesystem::path loaded_from_; // empty until the first read
    nlohmann::json doc_ = nlohmann::json::object();
    bool damaged_ = false;
    bool unsaved_ = false;
};

} // namespace engine
