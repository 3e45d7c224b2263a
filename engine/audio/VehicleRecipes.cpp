// Engines, tyres and nitro as seamless loops; gears, doors, crashes and broken parts as one-shots.
#include <cmath>
#include <string>

#include "engine/audio/ClipRecipes.h"
#include "engine/audio/Envelope.h"

namespace engine {

namespace {
using Buffer = Synth::Buffer;
using Kind = Biquad::Kind;

// Mixes tones and pulsing noise into a loop whose every part repeats exactly after the given
// seconds. Brightness sets how strong the upper harmonics are and how high both low-pass filters
// open.
Buffer engineLoop(Synth& s, double firingHz, double brightness, double seconds) {
    const int n = Synth::frames(seconds);
    const double half = Synth::wholeCycles(firingHz / 2, seconds); // the half order must close its cycles too
    // Taking f from the rounded half order, not rounding it separately, keeps it exactly twice as
    // high. At 55 Hz and 2 s, half makes 55 cycles and f 110, and multiples of f come out whole
    // too.
    const double f = 2 * half;
    const double wobble = Synth::wholeCycles(1.5, seconds);
    Buffer out(static_cast<size_t>(n));
    // Harmonics of the firing rate with a fixed random phase each, plus the half order that makes it lumpy.
    double phases[10];
    // Entry 0 belongs to the half order and 1 to 9 to the harmonics. Scattered phases keep the
    // harmonics from all peaking at the same moment.
    for (double& p : phases) p = s.uniform();
    for (int i = 0; i < n; ++i) {
        const double t = Synth::seconds(i);
        float v = 0.6f * Synth::sine(half * t + phases[0]);
        // Harmonic k has the level brightness^(k-1) / k: at 0.7 the first three are 1, 0.35 and
        // about 0.16.
        for (int k = 1; k <= 9; ++k)
            v += float(std::pow(brightness, k - 1) / k) * Synth::sine(k * f * t + phases[k]);
        out[size_t(i)] = v * (1.f + 0.08f * Synth::sine(wobble * t));
    }
    // Combustion noise pulsing with each firing.
    const Buffer rumble = s.loopNoise(n, Biquad(Kind::LowPass, 900 * brightness + 300));
    for (int i = 0; i < n; ++i) {
        const double t = Synth::seconds(i);
        // The pulse runs from 0 to 1 at the firing rate, and squaring it below narrows the peaks:
        // halfway up, the noise is at a quarter.
        const float pulse = 0.5f + 0.5f * Synth::sine(f * t);
        out[size_t(i)] += rumble[size_t(i)] * pulse * pulse * 2.5f;
    }
    // An ordinary filter pass would start from rest and not match the loop's end. The cutoff is
    // 2550 Hz for the car and 2925 Hz for the bike.
    Synth::filterLooped(out, Biquad(Kind::LowPass, 2500 * brightness + 800, 0.9));
    Synth::normalize(out, 0.7f);
    return out;
}

Buffer nitroLoop(Synth& s) {
    const double seconds = 2.0;
    const int n = Synth::frames(seconds);
    const Buffer hiss = s.loopNoise(n, Biquad(Kind::BandPass, 2800, 0.6));
    const Buffer roar = s.loopNoise(n, Biquad(Kind::LowPass, 260));
    Buffer out(static_cast<size_t>(n));
    // The two flutters make 6 and 14 whole cycles in the 2 s, so the level at the end meets the
    // level at the start. Together they move it between 0.77 and 1.23 at most.
    const double a = Synth::wholeCycles(3, seconds), b = Synth::wholeCycles(7, seconds);
    for (int i = 0; i < n; ++i) {
        const double t = Synth::seconds(i);
        const float flutter = 1.f + 0.15f * Synth::sine(a * t) + 0.08f * Synth::sine(b * t);
        out[size_t(i)] = (hiss[size_t(i)] * 1.2f + roar[size_t(i)] * 2.f) * flutter;
    }
    Synth::normalize(out, 0.6f);
    return out;
}

Buffer skidLoop(Synth& s) {
    // Rubber squeal: a wavering tone over rough band noise.
    const double seconds = 1.0;
    const int n = Synth::frames(seconds);
    const double hz = Synth::wholeCycles(s.range(950, 1150), seconds), vib = Synth::wholeCycles(6, seconds);
    const Buffer rough = s.loopNoise(n, Biquad(Kind::BandPass, 1800, 1.5));
    Buffer out(static_cast<size_t>(n));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = Synth::seconds(i);
        // The vibrato swings the pitch 35 Hz either way, so the phase has to be summed. Over its 6
        // whole cycles the swing cancels out, and the phase ends on a whole number of turns, which
        // closes the loop for the tone and its octave.
        phase += (hz + 35 * Synth::sine(vib * t)) / Synth::kRate;
        out[size_t(i)] = Synth::sine(phase) * 0.6f + Synth::sine(2 * phase) * 0.2f + rough[size_t(i)] * 1.5f;
    }
    Synth::normalize(out, 0.55f);
    return out;
}

Buffer rollLoop(Synth& s) {
    // Tyres on asphalt: a low road roar with fine grit on top.
    const int n = Synth::frames(2.0);
    const Buffer road = s.loopNoise(n, Biquad(Kind::LowPass, 320));
    const Buffer grit = s.loopNoise(n, Biquad(Kind::BandPass, 2500, 0.8));
    Buffer out(static_cast<size_t>(n));
    // Neither layer has a steady tone, so no frequency needs rounding here; loopNoise already
    // makes each one join up.
    for (int i = 0; i < n; ++i) out[size_t(i)] = road[size_t(i)] * 3.f + grit[size_t(i)] * 0.4f;
    Synth::normalize(out, 0.5f);
    return out;
}

Buffer rotorLoop(Synth& s) {
    // Blades chopping the air: band noise gated by a sharp pulse at the blade rate, over the turbine's whine.
    const double seconds = 2.0;
    const int n = Synth::frames(seconds);
    const Buffer air = s.loopNoise(n, Biquad(Kind::LowPass, 420));
    const Buffer whine = s.loopNoise(n, Biquad(Kind::BandPass, 3200, 4));
    const double blades = Synth::wholeCycles(17, seconds);
    const double hum = Synth::wholeCycles(110, seconds);
    Buffer out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = Synth::seconds(i);
        const float p = 0.5f + 0.5f * Synth::sine(blades * t);
        // The fourth power turns a smooth sine into a short chop: halfway up, p is 0.5 and chop
        // only 0.0625. The air's gain thus rests near 0.4 and leaps to 4.4 at each blade.
        const float chop = p * p * p * p;
        out[size_t(i)] = air[size_t(i)] * (0.4f + 4.f * chop) + whine[size_t(i)] * 0.3f +
                         0.15f * Synth::sine(hum * t) * chop;
    }
    Synth::normalize(out, 0.65f);
    return out;
}

Buffer gear(Synth& s) {
    Buffer out(size_t(Synth::frames(0.25)));
    Synth::add(out, s.burst(0.04, Biquad(Kind::BandPass, 2600, 2), 0.0003, 0.01), 0, 0.8f);
    // The second click comes 35 to 50 ms after the first, and the thud starts on the same frame so
    // that they sound as one engagement.
    const int second = Synth::frames(s.range(0.035f, 0.05f));
    Synth::add(out, s.burst(0.04, Biquad(Kind::BandPass, 1900, 2), 0.0003, 0.012), second, 1.f);
    Synth::add(out, Synth::thump(0.15, 140, 80, 0.06), second, 0.8f);
    return Synth::finish(out, 0.6f);
}

Buffer door(Synth& s, bool closing) {
    Buffer out(size_t(Synth::frames(0.5)));
    // On closing, the latch clicks 15 ms after the thud of the door meeting its frame. On opening,
    // the latch comes first and starts the sound.
    const int latch = Synth::frames(closing ? 0.015 : 0.0);
    Synth::add(out, s.burst(0.05, Biquad(Kind::BandPass, 2300, 2.5), 0.0003, 0.015), latch, 0.8f);
    if (closing) {
        Synth::add(out, Synth::thump(0.35, 95, 45, 0.18), 0, 1.f);
        Synth::add(out, s.burst(0.3, Biquad(Kind::LowPass, 700), 0.001, 0.1), 0, 0.9f);
    } else {
        // The door swinging free: a short hinge groan.
        const int groan = Synth::frames(0.08);
        Buffer hinge(size_t(Synth::frames(0.25)));
        Biquad tone(Kind::BandPass, 700, 8);
        for (size_t i = 0; i < hinge.size(); ++i) {
            const double t = Synth::seconds(int(i));
            // The resonance creeps from 700 to 825 Hz over the 0.25 s groan. The 0.25 in the
            // half-sine below must match the hinge buffer's length for the groan to fade out at
            // its end.
            if (i % 32 == 0) tone.tune(700 + 500 * t);
            hinge[i] = tone.process(Synth::saw(t * 90) + s.noise() * 0.3f) * float(std::sin(t / 0.25 * 3.14159));
        }
        Synth::add(out, hinge, groan, 0.5f);
        Synth::add(out, Synth::thump(0.12, 120, 80, 0.05), 0, 0.4f);
    }
    return Synth::finish(out, 0.7f);
}

// Bent metal: inharmonic partials struck many times, over a heavy thud, with glass for the worst.
Buffer impact(Synth& s, double seconds, int strikes, float glass, float peakLevel) {
    Buffer out(size_t(Synth::frames(seconds)));
    Synth::add(out, Synth::thump(seconds, 85, 35, 0.3), 0, 1.f);
    Synth::add(out, s.burst(seconds, Biquad(Kind::LowPass, 1800), 0.001, seconds * 0.3), 0, 1.f);
    // All strikes share this pitch, so they sound like one piece of metal; only their time and
    // level vary. The uneven ratios used below keep the partials from blending into a musical
    // note.
    const double metal = s.range(300, 500);
    for (int k = 0; k < strikes; ++k) {
        // A strike can start as late as 0.25 s and rings for 0.6 s, so in the 0.5 and 0.6 s
        // impacts its tail may be cut by the buffer's end, where finish fades it.
        const int at = Synth::frames(s.range(0.f, 0.25f));
        const float level = s.range(0.2f, 0.6f);
        Synth::add(out, Synth::ring(0.6, {metal, metal * 2.76, metal * 4.4, metal * 6.9}, 0.35), at, level);
    }
    // The product is cut to a whole number: glass of 1 gives 12 shards, 0.5 gives 6 and 0 none.
    const int pieces = int(glass * 12);
    for (int k = 0; k < pieces; ++k) {
        const int at = Synth::frames(s.range(0.05f, float(seconds * 0.6)));
        const double hz = s.range(3000, 7500);
        Synth::add(out, Synth::ring(0.15, {hz, hz * 1.5}, 0.06), at, 0.15f);
    }
    return Synth::finish(out, peakLevel);
}

Buffer scrape(Synth& s) {
    // A part torn off and dragged a little: a clang, then grinding noise.
    Buffer out = impact(s, 0.9, 2, 0.f, 1.f);
    Biquad grind(Kind::BandPass, 1500, 1.2);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Synth::seconds(int(i));
        // One half-sine swell spans the 0.9 s asked of impact above, so the two lengths must
        // change together. The clang arrives at a peak of 1, and the second finish levels it again
        // with the grinding included.
        out[i] += grind.process(s.noise()) * float(std::max(0.0, std::sin(t / 0.9 * 3.14159))) * 0.6f;
    }
    return Synth::finish(out, 0.75f);
}
} // namespace

// Entries marked true come from functions that end in normalize, so their ends stay at full level
// and join. The one-shots end in finish instead. Crashes, hit objects and the knocked driver share
// impact and differ in length, strikes, glass and level.
void addVehicleRecipes(RecipeBook& book) {
    book["engine_car_loop"] = {[](Synth& s) { return engineLoop(s, 55, 0.7, 2.0); }, true};
    book["engine_bike_loop"] = {[](Synth& s) { return engineLoop(s, 85, 0.85, 2.0); }, true};
    book["nitro_loop"] = {nitroLoop, true};
    book["tyre_skid_loop"] = {skidLoop, true};
    book["road_roll_loop"] = {rollLoop, true};
    book["helicopter_rotor_loop"] = {rotorLoop, true};
    book["gear_switch"] = {gear};
    book["door_open"] = {[](Synth& s) { return door(s, false); }};
    book["door_close"] = {[](Synth& s) { return door(s, true); }};
    addVariants(book, "crash", 3, [](Synth& s) { return impact(s, 1.6, 6, 1.f, 0.95f); });
    book["hit_object"] = {[](Synth& s) { return impact(s, 0.6, 2, 0.f, 0.8f); }};
    book["knock_driver"] = {[](Synth& s) { return impact(s, 0.5, 1, 0.f, 0.75f); }};
    book["detach_part"] = {scrape};
}

} // namespace engine
