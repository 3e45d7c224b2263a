#pragma once
// The scene's sound hub: its sources, the music shuffler and every clip of the hub, by name from the clip library.
class SoundManager;

namespace content {

// Sets every clip and bank of the hub.
void fill_sound_banks(SoundManager& hub);

// The "SoundManager" object with its sources by purpose, the two ambience loops, the nitro loop and the music.
SoundManager* build_sound_hub();

} // namespace content
