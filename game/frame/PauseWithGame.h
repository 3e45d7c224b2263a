#pragma once
// A source that pauses while the game is paused (time scale 0 or below) and resumes from pause after.
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

// A paused source still counts as playing, so the game's pause is undone by asking whether it is paused.
inline void pause_with_game(engine::AudioSource* s) {
    if (!s) return;
    if (engine::Time::timeScale <= 0) {
        if (s->isPlaying() && !s->isPaused()) s->Pause();
    } else if (s->isPaused()) {
        s->UnPause();
    }
}
