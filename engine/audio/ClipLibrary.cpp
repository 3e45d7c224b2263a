/*
 * Maps names to recipes, filled once in the constructor, and makes a clip from its recipe the
 * first time it is requested. Finished clips stay in a second map, so later requests share the
 * same object.
 */
#include "engine/audio/ClipLibrary.h"

namespace engine {

void addVariants(RecipeBook& book, const std::string& base, int count, const MakeClip& make) {
    for (int i = 1; i <= count; ++i) book[base + "_" + std::to_string(i)] = {make};
}

ClipLibrary::ClipLibrary() {
    addMovementRecipes(recipes_);
    addVoiceRecipes(recipes_);
    addWeaponRecipes(recipes_);
    addVehicleRecipes(recipes_);
    addInterfaceRecipes(recipes_);
    addAmbienceRecipes(recipes_);
    addMusicRecipes(recipes_);
}

ClipPtr ClipLibrary::get(std::string_view name) {
    const auto recipe = recipes_.find(name);
    if (recipe == recipes_.end()) return nullptr;
    // Held through the synthesis as well, so two threads wanting the same new clip do not both
    // make it; a slow recipe makes other callers wait.
    std::lock_guard lock(mutex_);
    if (auto it = made_.find(name); it != made_.end()) return it->second;
    // Seeded by the name alone: a clip is the same whichever clips were made before it.
    Synth synth(Synth::seedOf(name));
    auto clip = std::make_shared<const AudioClip>(recipe->first, recipe->second.make(synth), Synth::kRate, 1,
                                                  recipe->second.loop);
    made_.emplace(recipe->first, clip);
    return clip;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(recipes_.size());
    for (const auto& [name, recipe] : recipes_) out.push_back(name);
    return out;
}

std::vector<ClipPtr> ClipLibrary::bank(std::string_view base) {
    std::vector<ClipPtr> out;
    // Counting stops at the first gap: with _1, _2 and _4 registered, the bank holds two clips.
    for (int i = 1;; ++i) {
        auto clip = get(std::string(base) + "_" + std::to_string(i));
        if (!clip) return out;
        out.push_back(std::move(clip));
    }
}

} // namespace engine
