#pragma once
// The scene's lighting environment: ambient light and distance fog, shared by every camera.
#include "engine/math/Color.h"

namespace engine {

struct RenderSettings {
    static constexpr Color kDefaultAmbient{0.4f, 0.42f, 0.48f, 1};
    static constexpr Color kDefaultFogColor{0.7f, 0.75f, 0.8f, 1};
    static constexpr float kDefaultFogStart = 50;
    static constexpr float kDefaultFogEnd = 300;

    static inline Color ambientLight = kDefaultAmbient;
    static inline bool fog = false;
    static inline Color fogColor = kDefaultFogColor;
    static inline float fogStartDistance = kDefaultFogStart;
    static inline float fogEndDistance = kDefaultFogEnd;

    // Back to the defaults (a fresh world for tests).
    static void Reset() {
        ambientLight = kDefaultAmbient;
        fog = false;
        fogColor = kDefaultFogColor;
        fogStartDistance = kDefaultFogStart;
        fogEndDistance = kDefaultFogEnd;
    }
};

} // namespace engine
