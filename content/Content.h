#pragma once
// Registers the game's scenes and hooks with the program.
namespace engine { class App; }

namespace content {

void install(engine::App& app);
// Scenes alone (tests build them without a program).
void register_scenes();

} // namespace content
