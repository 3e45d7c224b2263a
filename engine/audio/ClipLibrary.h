#pragma once
// ClipLibrary: every clip the game plays, synthesized by name on first use and kept.
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipRecipes.h"

namespace engine {

class ClipLibrary {
public:
    ClipLibrary();

    // The clip of that name, made now if it was not made before; nullptr for a name the library does not know.
    ClipPtr get(std::string_view name);
    bool has(std::string_view name) const { return recipes_.count(name) != 0; }
    // All names, sorted.
    std::vector<std::string> names() const;
    // The variants of one sound: `base`_1, `base`_2, ... as far as they go.
    std::vector<ClipPtr> bank(std::string_view base);

private:
    RecipeBook recipes_;
    std::map<std::string, ClipPtr, std::less<>> made_;
    std::mutex mutex_;
};

} // namespace engine
