/*
 * Picks the one folder for per-user files and hands it out. Both the choice and the path worked
 * out from it sit in one shared state: set() records a choice and clears the resolved path, and
 * the next get() resolves it again and creates the folder.
 */
#include "engine/storage/DataDir.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {
struct DataDirState {
    std::filesystem::path chosen;   // from set(); empty means the default
    std::filesystem::path resolved; // what get() hands out; empty until first use
};
DataDirState& state() {
    static DataDirState s;
    return s;
}

std::filesystem::path absolute_env(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return {};
    std::filesystem::path p(value);
    // The base-directory convention says relative values are to be ignored.
    return p.is_absolute() ? p : std::filesystem::path{};
}

std::filesystem::path default_dir() {
    if (auto xdg = absolute_env("XDG_DATA_HOME"); !xdg.empty()) return xdg / "citygame";
    auto home = absolute_env("HOME");
    // Reached when HOME is unset, empty or relative. The passwd entry is the C library's own
    // storage, so its string is copied into `home` at once.
    if (home.empty())
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) home = pw->pw_dir;
    if (home.empty()) {
        std::error_code ec;
        home = std::filesystem::current_path(ec);
    }
    return home / ".local" / "share" / "citygame";
}
} // namespace

void DataDir::set(std::filesystem::path dir) {
    auto& s = state();
    if (!dir.empty()) {
        std::error_code ec;
        auto abs = std::filesystem::absolute(dir, ec);
        // Made absolute now, so that a later change of working directory does not move the folder.
        if (!ec) dir = abs;
    }
    s.chosen = std::move(dir);
    s.resolved.clear();
}

const std::filesystem::path& DataDir::get() {
    auto& s = state();
    if (s.resolved.empty()) {
        // Resolved once per set(). If the folder cannot be created, the path is still handed out
        // and the error is logged only this once.
        s.resolved = s.chosen.empty() ? default_dir() : s.chosen;
        std::error_code ec;
        std::filesystem::create_directories(s.resolved, ec);
        if (ec) Log::error("DataDir: cannot create " + s.resolved.string() + ": " + ec.message());
    }
    return s.resolved;
}

} // namespace engine
