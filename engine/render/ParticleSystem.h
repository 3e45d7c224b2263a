#pragma once
// A particle effect: a burst or a stream, played and stopped by the game; the renderer draws what is live.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine {

class ParticleSystem : public Component {
public:
    Color startColor = Color::white();
    float duration = 1;        // seconds a play lasts
    bool loop = false;
    int playCount = 0;         // times played, for tests and state dumps
    int emitCount = 0;         // particles sent out one by one with Emit
    // The stream: while on and playing, `rateOverTime` particles a second leave the system.
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 0;   // bursts only unless a stream is asked for
    };
    EmissionModule emission;
    float streamed = 0;        // particles the stream has sent out so far
    // Burst particles: each flies off from where the system stood, falls and fades over its lifetime.
    float startLifetime = 0.5f;
    float startSpeed = 3;
    float startSize = 0.08f;
    float gravityModifier = 1;
    // Destroy: a copy removes itself once it has played out and its last particle is gone.
    enum class StopAction { None, Destroy };
    StopAction stopAction = StopAction::None;
    struct Particle {
        Vector3 position, velocity;
        float bornAt;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    // Where a particle is `age` seconds after it left.
    Vector3 ParticlePosition(const Particle& p, float age) const;

    void Play() {
        ++playCount;
        playing_ = true;
        played_ = true;
        started_at_ = Time::time;
    }
    // A burst of `count` particles from where the system stands now.
    void Emit(int count) {
        if (count <= 0) return;
        emitCount += count;
        playing_ = true;
        played_ = true;
        started_at_ = Time::time;
        Burst(count);
    }
    void Stop() { playing_ = false; }
    // Runs the stream for `dt` seconds: a particle leaves each time the running count passes a whole one.
    void Stream(float dt) {
        if (!emission.enabled || !isPlaying() || emission.rateOverTime <= 0 || dt <= 0) return;
        const float before = streamed;
        streamed += emission.rateOverTime * dt;
        const int whole = int(streamed) - int(before);
        if (whole > 0) Burst(whole);
    }
    void Update() override { Stream(Time::deltaTime); }
    void LateUpdate() override;
    bool isPlaying() const { return playing_ && (loop || Time::time - started_at_ < duration); }
    float age() const { return Time::time - started_at_; }

    void reflect(Reflect& r) override {
        r.field("playCount", playCount);
        r.field("emitCount", emitCount);
        r.field("emissionEnabled", emission.enabled);
        r.field("rateOverTime", emission.rateOverTime);
        r.field("streamed", streamed);
        r.property("isPlaying", [this] { return isPlaying(); });
        r.method("Play", &ParticleSystem::Play);
        r.method("Stop", &ParticleSystem::Stop);
    }

private:
    void Burst(int count);

    bool playing_ = false;
    bool played_ = false;
    float started_at_ = 0;
    std::vector<Particle> particles_;
    uint32_t spray_ = 0x9e3779b9u;   // its own sequence of directions, apart from the game's random source
};

} // namespace engine
