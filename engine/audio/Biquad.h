#pragma once
// Biquad: a second-order filter (low-pass, high-pass, band-pass) whose cutoff may move while it runs.
namespace engine {

class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };

    Biquad(Kind kind, double hz, double q = 0.707, int sampleRate = 48000);

    // Recomputes the coefficients; the state is kept, so a sweep stays smooth.
    void tune(double hz, double q);
    void tune(double hz) { tune(hz, q_); }
    float process(float x) {
        const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }
    void reset() { x1_ = x2_ = y1_ = y2_ = 0.f; }

private:
    Kind kind_;
    double q_;
    int rate_;
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

} // namespace engine
