#pragma once
// Writes that survive a crash or power cut: the old content or the new, never a torn file.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class DurableFile {
public:
    // Writes `content` to a temporary file beside `file`, flushes it to disk and renames it over `file`.
    // Creates the folder if needed. On failure `file` is untouched and `error` says why.
    static bool replace(const std::filesystem::path& file, std::string_view content, std::string& error);
    // Removes `file` and makes the removal itself durable. A missing file is not an error.
    static bool remove(const std::filesystem::path& file, std::string& error);
};

} // namespace engine
