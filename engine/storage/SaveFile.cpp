/*
 * Serves the templates in the header from one shared JsonFile, built on first use, so that loads
 * and saves see the same cached document.
 */
#include "engine/storage/SaveFile.h"

#include "engine/core/Log.h"
#include "engine/storage/JsonFile.h"

#include <string>

namespace engine {

namespace {
JsonFile& file() {
    static JsonFile f("save.json", "SaveFile");
    return f;
}
} // namespace

const nlohmann::json* SaveFile::find(std::string_view key) { return file().find(key); }

bool SaveFile::KeyExists(std::string_view key) { return find(key) != nullptr; }

// Returns nothing: a failed write is logged by JsonFile, and the value stays in its cache.
void SaveFile::store(std::string_view key, nlohmann::json value) {
    file().set(key, std::move(value));
}

// Only logs. The stored value stays as it is, and Load returns false.
void SaveFile::report_mistyped(std::string_view key, const nlohmann::json& stored, const char* why) {
    Log::error("SaveFile: the " + std::string(stored.type_name()) + " stored under \"" + std::string(key) +
               "\" does not load as the type asked for (" + why + ")");
}

void SaveFile::DeleteFile() { file().remove(); }

nlohmann::json SaveFile::snapshot() { return file().data(); }

void SaveFile::reload() { file().reload(); }

} // namespace engine
