// Button clicks, the swipe, the till, and the chimes of picking things up and using them.
#include <cmath>
#include <string>

#include "engine/audio/ClipRecipes.h"
#include "engine/audio/Envelope.h"

namespace engine {

namespace {
using Buffer = Synth::Buffer;
using Kind = Biquad::Kind;

// A soft, rounded note: a sine with a touch of its octave, struck.
Buffer blip(double seconds, double hz, double decay) {
    Buffer out(size_t(Synth::frames(seconds)));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Synth::seconds(int(i));
        // hz * t is a phase in cycles, so doubling it gives the octave.
        out[i] = (Synth::sine(hz * t) + 0.25f * Synth::sine(2 * hz * t)) * Envelope::strike(t, 0.002, decay);
    }
    return out;
}

Buffer notes(const std::vector<double>& midi, double step, double decay, float peakLevel) {
    // Leaves room for the last note to ring out: four notes at a step of 0.055 with a decay of
    // 0.15 get 0.42 s, while the last one starts at 0.165 and ends at 0.365. A decay longer than
    // the step makes neighbouring notes overlap.
    Buffer out(size_t(Synth::frames(step * double(midi.size()) + decay + 0.05)));
    for (size_t k = 0; k < midi.size(); ++k)
        Synth::add(out, blip(decay + 0.05, Synth::noteHz(midi[k]), decay), Synth::frames(step * double(k)), 1.f);
    return Synth::finish(out, peakLevel);
}

Buffer click(Synth& s, double hz) {
    // At twice the decay time the strike has fallen to about 0.01%, so cutting the note there
    // leaves no audible step.
    Buffer out = blip(0.06, hz, 0.03);
    Synth::add(out, s.burst(0.01, Biquad(Kind::HighPass, 4000), 0.0002, 0.004), 0, 0.5f);
    return Synth::finish(out, 0.45f);
}

Buffer swipe(Synth& s) {
    const double seconds = 0.2;
    Buffer out(size_t(Synth::frames(seconds)));
    Biquad band(Kind::BandPass, 800, 1.5);
    for (size_t i = 0; i < out.size(); ++i) {
        const double u = Synth::seconds(int(i)) / seconds;
        // The centre climbs by equal ratios, from 800 Hz through about 1789 Hz halfway to 4000 Hz
        // at the end. Retuning once in 32 samples spares the trigonometry on the others.
        if (i % 32 == 0) band.tune(800 * std::pow(5.0, u));
        // Half a sine wave as loudness: zero at both ends and full in the middle, so the noise
        // neither starts nor stops abruptly.
        out[i] = band.process(s.noise()) * float(std::sin(u * 3.14159));
    }
    return Synth::finish(out, 0.4f);
}

Buffer cash(Synth& s) {
    // The till: a drawer clack, then two bright bells.
    Buffer out(size_t(Synth::frames(0.8)));
    Synth::add(out, s.burst(0.05, Biquad(Kind::BandPass, 1500, 2), 0.0003, 0.02), 0, 0.7f);
    // The partials are not whole multiples of the lowest one, which gives a metallic ring. The
    // second bell enters 0.08 s later and about a fifth higher.
    Synth::add(out, Synth::ring(0.7, {2093, 2093 * 2.76, 2093 * 5.4}, 0.5), Synth::frames(0.04), 0.6f);
    Synth::add(out, Synth::ring(0.7, {3136, 3136 * 2.76}, 0.45), Synth::frames(0.12), 0.5f);
    return Synth::finish(out, 0.55f);
}

Buffer useItem(Synth& s) {
    // A gulp that rises, then a sparkle.
    Buffer out(size_t(Synth::frames(0.5)));
    double phase = 0;
    for (int i = 0; i < Synth::frames(0.18); ++i) {
        const double t = Synth::seconds(i);
        // The pitch glides from 250 Hz to about 700 Hz over 0.18 s. Adding up each frame's share
        // of a cycle keeps the wave continuous; multiplying the current frequency by t would make
        // the glide too steep.
        phase += (250 + 2500 * t) / Synth::kRate;
        out[size_t(i)] = Synth::sine(phase) * Envelope::strike(t, 0.01, 0.17);
    }
    Synth::add(out, notes({84, 91}, 0.06, 0.2, 1.f), Synth::frames(0.15), 0.4f);
    Synth::add(out, s.burst(0.3, Biquad(Kind::HighPass, 6000), 0.02, 0.2), Synth::frames(0.15), 0.1f);
    return Synth::finish(out, 0.5f);
}
} // namespace

void addInterfaceRecipes(RecipeBook& book) {
    // The two clicks are registered by hand because their pitches differ, but they keep the
    // numbering that ClipLibrary::bank looks for.
    book["ui_click_1"] = {[](Synth& s) { return click(s, 1200); }};
    book["ui_click_2"] = {[](Synth& s) { return click(s, 900); }};
    book["ui_swipe"] = {swipe};
    book["cash"] = {cash};
    book["pickup"] = {[](Synth&) { return notes({72, 76, 79, 84}, 0.055, 0.15, 0.55f); }};
    book["use_item"] = {useItem};
}

} // namespace engine
