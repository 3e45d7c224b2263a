#pragma once
// A tyre's grip against its slip: rising to an extremum, then easing to an asymptote; times stiffness.
#include <algorithm>

namespace engine {

class Reflect;

struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1;

    // The grip (force per unit of load) at a slip of either sign.
    float Evaluate(float slip) const {
        float s = slip < 0 ? -slip : slip;
        float value;
        if (s < extremumSlip) {
            value = extremumValue * s / extremumSlip;
        } else if (s < asymptoteSlip) {
            float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
            value = extremumValue + (asymptoteValue - extremumValue) * t;
        } else {
            value = s > 0 ? asymptoteValue : 0;
        }
        return std::max(0.0f, value * stiffness);
    }

    void reflect(Reflect& r);
};

} // namespace engine
