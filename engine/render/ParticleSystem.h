#pragma once
// A particle effect: a burst or a stream, played and stopped by the game; the renderer draws what is live.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"

namespace engine {

class ParticleSystem : public Component {
public:
    Color startColor = Color::white();
    float duration = 1;        // seconds a play lasts
    bool loop = false;
    int playCount = 0;         // times played, for tests and state dumps
    int emitCount = 0;         // particles sent out one by one with Emit

    void Play() {
        ++playCount;
        playing_ = true;
        started_at_ = Time::time;
    }
    // A burst of `count` particles from where the system stands now.
    void Emit(int count) {
        if (count <= 0) return;
        emitCount += count;
        playing_ = true;
        started_at_ = Time::time;
    }
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_ && (loop || Time::time - started_at_ < duration); }
    float age() const { return Time::time - started_at_; }

    void reflect(Reflect& r) override {
        r.field("playCount", playCount);
        r.field("emitCount", emitCount);
        r.property("isPlaying", [this] { return isPlaying(); });
        r.method("Play", &ParticleSystem::Play);
        r.method("Stop", &ParticleSystem::Stop);
    }

private:
    bool playing_ = false;
    float started_at_ = 0;
};

} // namespace engine
