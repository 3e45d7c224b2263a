#pragma once
// The recipes that synthesize the game's clips, one source file per family of sounds.
#include <functional>
#include <map>
#include <string>

#include "engine/audio/Synth.h"

namespace engine {

using MakeClip = std::function<Synth::Buffer(Synth&)>;

struct ClipRecipe {
    MakeClip make;
    bool loop = false;
};

using RecipeBook = std::map<std::string, ClipRecipe, std::less<>>;

// Registers `base`_1 ... `base`_`count`; each variant differs through its own seed.
void addVariants(RecipeBook& book, const std::string& base, int count, const MakeClip& make);

void addMovementRecipes(RecipeBook& book);
void addVoiceRecipes(RecipeBook& book);
void addWeaponRecipes(RecipeBook& book);
void addVehicleRecipes(RecipeBook& book);
void addInterfaceRecipes(RecipeBook& book);
void addAmbienceRecipes(RecipeBook& book);
void addMusicRecipes(RecipeBook& book);

} // namespace engine
