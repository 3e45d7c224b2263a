#pragma once
// The frame clock: scaled game time, unscaled real time and the fixed physics step.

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

    static void reset() {
        deltaTime = unscaledDeltaTime = time = unscaledTime = realtimeSinceStartup = 0;
        timeSinceLevelLoad = fixedTime = 0;
        timeScale = 1;
        fixedDeltaTime = 0.02f;
        inFixedTimeStep = false;
        frameCount = 0;
    }
};

} // namespace engine
