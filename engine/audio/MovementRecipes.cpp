// Footsteps, swim strokes, jumps, landings, and the thuds and swishes of hand-to-hand fighting.
#include <cmath>
#include <string>

#include "engine/audio/ClipRecipes.h"
#include "engine/audio/Envelope.h"

namespace engine {

namespace {
using Buffer = Synth::Buffer;
using Kind = Biquad::Kind;

Buffer footConcrete(Synth& s) {
    // Heel then toe: two short scuffs on a hard surface over a soft body thud.
    Buffer out(size_t(Synth::frames(0.22)));
    // One draw sets the grit for heel and toe, so both scuff the same surface, the toe 1.3 times
    // higher: 2000 Hz gives 2000 and 2600.
    const double grit = s.range(1800, 3200);
    Synth::add(out, s.burst(0.08, Biquad(Kind::BandPass, grit, 1.2), 0.001, 0.035), 0, 1.f);
    // The toe lands 30 to 50 ms after the heel and its 60 ms burst is over by 110 ms, well inside
    // the 220 ms buffer; add would cut off what ran past the end.
    const int toe = Synth::frames(s.range(0.03f, 0.05f));
    Synth::add(out, s.burst(0.06, Biquad(Kind::BandPass, grit * 1.3, 1.5), 0.001, 0.025), toe, 0.6f);
    Synth::add(out, Synth::thump(0.12, s.range(95, 120), 55, 0.07), 0, 0.7f);
    return Synth::finish(out, 0.7f);
}

Buffer footGrass(Synth& s) {
    // A rustle: sparse crackles of bright noise inside a soft swell.
    Buffer out(size_t(Synth::frames(0.26)));
    Biquad band(Kind::BandPass, s.range(3500, 5000), 0.8);
    Biquad body(Kind::LowPass, 700);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Synth::seconds(int(i));
        // About 8 samples in 100 get noise ten times as strong as the rest. Both branches draw two
        // random numbers, so the sequence stays in step whichever is taken.
        const float crackle = s.uniform() < 0.08f ? s.noise() * 3.f : s.noise() * 0.3f;
        out[i] = band.process(crackle) * Envelope::strike(t, 0.02, 0.18) +
                 body.process(s.noise()) * Envelope::strike(t, 0.005, 0.06) * 0.6f;
    }
    return Synth::finish(out, 0.55f);
}

// A bubble: a short sine whose pitch rises as it closes.
void addBubble(Synth& s, Buffer& out, double at) {
    const double hz = s.range(350, 900);
    const int n = Synth::frames(0.05);
    Buffer b(static_cast<size_t>(n));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = Synth::seconds(i);
        // The phase is summed frame by frame because the pitch moves; the current pitch times t
        // would climb twice as fast. Over the 50 ms it rises by 30%, say from 600 to 780 Hz.
        phase += hz * (1.0 + 6.0 * t) / Synth::kRate;
        b[size_t(i)] = Synth::sine(phase) * Envelope::strike(t, 0.002, 0.04);
    }
    Synth::add(out, b, Synth::frames(at), s.range(0.15f, 0.35f));
}

Buffer splash(Synth& s, double seconds, double fromHz, double toHz, int bubbles, float peakLevel) {
    Buffer out(size_t(Synth::frames(seconds)));
    Biquad wash(Kind::LowPass, fromHz, 0.9);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Synth::seconds(int(i));
        // The cutoff slides by equal ratios: from 2500 to 600 Hz it passes about 1225 Hz halfway.
        // Retuning every 32 frames, about 0.7 ms, saves a pow on the frames between.
        if (i % 32 == 0) wash.tune(fromHz * std::pow(toHz / fromHz, std::min(1.0, t / seconds)));
        out[i] = wash.process(s.noise()) * Envelope::strike(t, 0.01, seconds * 0.7);
    }
    // Bubbles start within the first 70%: in a 0.35 s splash the last begins by 0.245 s, so its 50
    // ms still fit.
    for (int b = 0; b < bubbles; ++b) addBubble(s, out, s.range(0.02f, float(seconds * 0.7)));
    return Synth::finish(out, peakLevel);
}

Buffer swimStroke(Synth& s) {
    // An arm through water: a slow swell of washing noise and a few bubbles.
    const double seconds = 0.7;
    Buffer out(size_t(Synth::frames(seconds)));
    Biquad wash(Kind::BandPass, 500, 0.7);
    const double top = s.range(1200, 1700);
    for (size_t i = 0; i < out.size(); ++i) {
        // t runs from 0 to 1 over the stroke, not in seconds, so half a sine cycle spans the
        // buffer: the band climbs from 500 Hz to top and back while the squared sine brings the
        // level up from zero and down again.
        const double t = Synth::seconds(int(i)) / seconds;
        if (i % 32 == 0) wash.tune(500 + (top - 500) * std::sin(t * 3.14159));
        out[i] = wash.process(s.noise()) * float(std::sin(t * 3.14159) * std::sin(t * 3.14159));
    }
    for (int b = 0; b < 4; ++b) addBubble(s, out, s.range(0.2f, 0.6f));
    return Synth::finish(out, 0.5f);
}

// Air moved fast past the ear: band-passed noise whose centre rises and falls.
Buffer whoosh(Synth& s, double seconds, double lowHz, double highHz, float peakLevel) {
    Buffer out(size_t(Synth::frames(seconds)));
    Biquad band(Kind::BandPass, lowHz, 1.4);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Synth::seconds(int(i)) / seconds;
        const double shape = std::sin(t * 3.14159);
        // A quarter of the way into the jump, shape is 0.707: the centre is at about 1078 Hz on
        // its way from 300 to 1400, and the level is at half.
        if (i % 32 == 0) band.tune(lowHz + (highHz - lowHz) * shape);
        out[i] = band.process(s.noise()) * float(shape * shape);
    }
    return Synth::finish(out, peakLevel);
}

Buffer bodyHit(Synth& s, double seconds, double thudHz, double lowPassHz, float peakLevel) {
    Buffer out(size_t(Synth::frames(seconds)));
    // Drawn once, so start and end keep their ratio: a punch at 120 Hz starts between 108 and 138
    // Hz and falls to 45% of that during the first half of the sound.
    const double hz = thudHz * s.range(0.9f, 1.15f);
    Synth::add(out, Synth::thump(seconds, hz, hz * 0.45, seconds * 0.5), 0, 1.f);
    const double cut = lowPassHz * s.range(0.8f, 1.2f);
    Synth::add(out, s.burst(seconds, Biquad(Kind::LowPass, cut), 0.001, seconds * 0.3), 0, 0.8f);
    return Synth::finish(out, peakLevel);
}

Buffer slap(Synth& s) {
    Buffer out(size_t(Synth::frames(0.2)));
    Synth::add(out, s.burst(0.2, Biquad(Kind::HighPass, 1800), 0.0005, 0.05), 0, 1.f);
    Synth::add(out, s.burst(0.2, Biquad(Kind::BandPass, 900, 2), 0.0005, 0.04), 0, 0.7f);
    return Synth::finish(out, 0.8f);
}

} // namespace

// These entries leave out the second value that the music and engine loops set to true. Their
// functions end in finish, whose fade to silence suits a one-shot but would leave a gap in a loop.
void addMovementRecipes(RecipeBook& book) {
    addVariants(book, "footstep_concrete", 4, footConcrete);
    addVariants(book, "footstep_grass", 4, footGrass);
    addVariants(book, "footstep_water", 4, [](Synth& s) { return splash(s, 0.35, 2500, 600, 2, 0.5f); });
    addVariants(book, "swim_stroke", 3, swimStroke);
    book["jump"] = {[](Synth& s) { return whoosh(s, 0.25, 300, 1400, 0.45f); }};
    book["land"] = {[](Synth& s) { return bodyHit(s, 0.3, 80, 900, 0.7f); }};
    book["land_water"] = {[](Synth& s) { return splash(s, 0.9, 4000, 400, 8, 0.8f); }};
    book["fall_hit_ground"] = {[](Synth& s) { return bodyHit(s, 0.45, 70, 1200, 0.85f); }};
    book["hurt_ground"] = {[](Synth& s) { return bodyHit(s, 0.35, 95, 1500, 0.8f); }};
    addVariants(book, "punch", 4, [](Synth& s) { return bodyHit(s, 0.25, 120, 1800, 0.85f); });
    book["slap"] = {slap};
    book["melee_swing"] = {[](Synth& s) { return whoosh(s, 0.32, 350, 1900, 0.55f); }};
}

} // namespace engine
