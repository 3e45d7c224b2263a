#pragma once
// Where the game keeps its files: the preference store, the save file and anything else per user.
#include <filesystem>

namespace engine {

class DataDir {
public:
    // Use `dir` from now on (the --data-dir option, tests). An empty path goes back to the default.
    static void set(std::filesystem::path dir);
    // $XDG_DATA_HOME/citygame, else $HOME/.local/share/citygame, unless set; created on first use.
    static const std::filesystem::path& get();
};

} // namespace engine
