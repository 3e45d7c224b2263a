#pragma once
// What an animator layer is playing: the state's names as hashes, its normalized time and length.
#include <string_view>

namespace engine {

int AnimatorStringToHash(std::string_view name);

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;     // of "Layer.State"
    int tagHash = 0;
    float normalizedTime = 0; // whole cycles played plus the fraction of the current one
    float length = 0;         // seconds of one cycle at speed 1
    float speed = 1;
    bool loop = false;

    // By the state's name or its "Layer.State" path.
    bool IsName(std::string_view name) const {
        int h = AnimatorStringToHash(name);
        return h == shortNameHash || h == fullPathHash;
    }
    bool IsTag(std::string_view tag) const { return AnimatorStringToHash(tag) == tagHash; }
};

} // namespace engine
