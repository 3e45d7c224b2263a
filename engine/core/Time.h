#pragma once
// The frame clock: scaled game time, unscaled real time and the fixed physics step.
#include <algorithm>

namespace engine {

struct Time {
    static inline float deltaTime = 0;          // scaled; inside a physics step, the fixed step
    static inline float unscaledDeltaTime = 0;
    static inline float time = 0;               // scaled time since start
    static inline float unscaledTime = 0;
    static inline float realtimeSinceStartup = 0;
    static inline float timeSinceLevelLoad = 0;
    static inline float timeScale = 1;
    static inline float fixedDeltaTime = 0.02f;
    static inline float fixedTime = 0;
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline bool inFixedTimeStep = false;
    static inline long long frameCount = 0;

    // The clocks themselves; the float fields above are their views. A float clock stops advancing by a
    // fixed step once it is large (0.02 s is lost past 2^19 s), so the frame counts in double.
    static inline double timeAsDouble = 0;
    static inline double unscaledTimeAsDouble = 0;
    static inline double realtimeSinceStartupAsDouble = 0;
    static inline double timeSinceLevelLoadAsDouble = 0;
    static inline double fixedTimeAsDouble = 0;

    // Time scales run from a standstill to a hundredfold; anything else (or not a number) is brought in range.
    static constexpr float kMaxTimeScale = 100;
    static float clampTimeScale(double s) { return s > 0 ? float(std::min<double>(s, kMaxTimeScale)) : 0.0f; }
    static void setTimeScale(double s) { timeScale = clampTimeScale(s); }

    static void reset() {
        deltaTime = unscaledDeltaTime = time = unscaledTime = realtimeSinceStartup = 0;
        timeSinceLevelLoad = fixedTime = 0;
        timeAsDouble = unscaledTimeAsDouble = realtimeSinceStartupAsDouble = timeSinceLevelLoadAsDouble = 0;
        fixedTimeAsDouble = 0;
        timeScale = 1;
        fixedDeltaTime = 0.02f;
        inFixedTimeStep = false;
        frameCount = 0;
    }
};

} // namespace engine
