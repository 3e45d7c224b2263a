// Gunshots by kind, the handling sounds of guns, thrown things landing, and explosions.
#include <cmath>
#include <string>

#include "engine/audio/ClipRecipes.h"
#include "engine/audio/Envelope.h"

namespace engine {

namespace {
using Buffer = Synth::Buffer;
using Kind = Biquad::Kind;

// The recipes at the end fill this by position, so reordering fields would give their numbers new
// meanings without a compile error.
struct ShotShape {
    double seconds;
    double crackHz, crackDecay;   // the supersonic snap
    double bodyHz, bodyDecay;     // the muzzle blast
    double thumpHz, thumpDecay;   // the low push
    double tailDecay;             // the street answering back
    float tailLevel;
    double echoDelay;             // a distinct echo off far buildings, 0 for none
};

// Mixes crack, body and thump from time zero, with a softer-edged tail 10 ms behind. The crack and
// body keep different noise bands, so each can decay at its own rate.
Buffer gunshot(Synth& s, const ShotShape& g) {
    Buffer out(size_t(Synth::frames(g.seconds)));
    // Each rendering shifts the body's cutoff by up to 15 percent: a pistol's 2600 Hz lands
    // between 2210 and 2990 Hz.
    const double body = g.bodyHz * s.range(0.85f, 1.15f);
    Synth::add(out, s.burst(g.seconds, Biquad(Kind::HighPass, g.crackHz), 0.0003, g.crackDecay), 0, 1.f);
    Synth::add(out, s.burst(g.seconds, Biquad(Kind::LowPass, body, 1.1), 0.0008, g.bodyDecay), 0, 1.2f);
    Synth::add(out, Synth::thump(g.seconds, g.thumpHz, g.thumpHz * 0.35, g.thumpDecay), 0, 0.9f);
    Buffer tail = s.burst(g.seconds, Biquad(Kind::LowPass, 900), 0.02, g.tailDecay);
    Synth::add(out, tail, Synth::frames(0.01), g.tailLevel);
    if (g.echoDelay > 0) {
        // Copied before any repeat is mixed in, so both echoes are of the dry shot. A delay of
        // 0.38 s puts them at 0.38 s and about 0.87 s, so the clip must be long enough to hold the
        // second.
        Buffer echo = out;
        Biquad dull(Kind::LowPass, 1500);
        for (float& x : echo) x = dull.process(x);
        Synth::add(out, echo, Synth::frames(g.echoDelay), 0.3f);
        Synth::add(out, echo, Synth::frames(g.echoDelay * 2.3), 0.12f);
    }
    return Synth::finish(out, 0.95f);
}

Buffer launcher(Synth& s) {
    // A thump out of the tube, then the rocket's rising hiss.
    const double seconds = 1.3;
    Buffer out(size_t(Synth::frames(seconds)));
    Synth::add(out, Synth::thump(0.4, 110, 40, 0.25), 0, 1.f);
    Synth::add(out, s.burst(0.3, Biquad(Kind::LowPass, 1200), 0.001, 0.12), 0, 0.8f);
    Biquad hiss(Kind::BandPass, 600, 1.2);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Synth::seconds(int(i));
        // The filter is retuned once per 32 samples rather than on each one. Its centre climbs
        // from 600 Hz through 1800 Hz at 0.3 s to 3000 Hz at 0.6 s, then stays there.
        if (i % 32 == 0) hiss.tune(600 + 2400 * std::min(1.0, t / 0.6));
        // The 80 ms fade-in lets the thump speak first; the exponential has the hiss down to about
        // 6 percent when the clip ends.
        const float env = float(std::min(1.0, t / 0.08) * std::exp(-2.2 * t));
        out[i] += hiss.process(s.noise()) * env * 0.9f;
    }
    return Synth::finish(out, 0.9f);
}

Buffer explosion(Synth& s, double seconds, double boomHz, double brightHz, float crackles) {
    Buffer out(size_t(Synth::frames(seconds)));
    Synth::add(out, Synth::thump(seconds, boomHz, boomHz * 0.4, seconds * 0.5), 0, 1.2f);
    Biquad roar(Kind::LowPass, brightHz, 0.8);
    Biquad spark(Kind::HighPass, 2500);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Synth::seconds(int(i));
        // Dividing by the length makes long and short blasts darken by the same proportion. With
        // 5000 Hz the cutoff starts at 5120 and ends near 530; the added 120 Hz keeps it from
        // sinking towards zero.
        if (i % 32 == 0) roar.tune(brightHz * std::exp(-2.5 * t / seconds) + 120);
        out[i] += roar.process(s.noise()) * Envelope::strike(t, 0.004, seconds * 0.75) * 1.4f;
        // Debris and burning bits: sparse clicks that thin out.
        const float chance = crackles * 0.01f * Envelope::strike(t, 0.05, seconds * 0.8);
        // A crackles value of 3 gives a 3 percent chance per sample before the envelope scales it,
        // so density follows the sample rate.
        const float click = s.uniform() < chance ? s.noise() * 4.f : 0.f;
        // The filter is fed the zeros between clicks as well, so its response to one click dies
        // away instead of freezing until the next.
        out[i] += spark.process(click) * 0.3f;
    }
    return Synth::finish(out, 0.98f);
}

Buffer mechanism(Synth& s, double seconds, const std::vector<double>& clicks, double hz, float peakLevel) {
    // Metal parts meeting: each click a very short band of noise over a tiny ring of the part.
    Buffer out(size_t(Synth::frames(seconds)));
    for (double at : clicks) {
        // Drawn anew for each click, so the clicks of one sound differ: 3500 Hz gives 2975 to 4200
        // Hz.
        const double centre = hz * s.range(0.85f, 1.2f);
        Buffer click = s.burst(0.05, Biquad(Kind::BandPass, centre, 2.5), 0.0003, 0.012);
        // The ring is tuned from the same centre and joined to the click before placement, so both
        // shift together in pitch and time.
        Synth::add(click, Synth::ring(0.05, {centre * 0.7, centre * 1.9}, 0.02), 0, 0.3f);
        Synth::add(out, click, Synth::frames(at), 1.f);
    }
    return Synth::finish(out, peakLevel);
}

Buffer zoom(Synth& s) {
    // A lens servo: a whirring tone that slides up.
    const double seconds = 0.3;
    Buffer out(size_t(Synth::frames(seconds)));
    double phase = 0;
    Biquad soft(Kind::LowPass, 2500);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Synth::seconds(int(i));
        // Summing phase step by step keeps the wave continuous while the pitch slides from 600 to
        // 1100 Hz. Multiplying the current pitch by t instead would make it end at 1600 Hz.
        phase += (600 + 500 * t / seconds) / Synth::kRate;
        // Ramps of 30 ms in and 50 ms out bring both ends to silence, avoiding a click.
        const float env = float(std::min(1.0, t / 0.03) * std::min(1.0, (seconds - t) / 0.05));
        out[i] = soft.process(Synth::square(phase, 0.3) * 0.5f + s.noise() * 0.2f) * env;
    }
    return Synth::finish(out, 0.4f);
}

Buffer bounce(Synth& s, double hz) {
    // Something small and heavy hitting the ground and skipping once.
    Buffer out(size_t(Synth::frames(0.5)));
    Buffer hit = Synth::ring(0.2, {hz, hz * 2.3, hz * 3.9}, 0.12);
    Synth::add(hit, s.burst(0.2, Biquad(Kind::LowPass, 1200), 0.0005, 0.05), 0, 0.8f);
    Synth::add(out, hit, 0, 1.f);
    // The skip reuses the same 0.2 s hit at a lower level. Starting at 0.22 s at the latest, it
    // ends by 0.42 s, inside the 0.5 s buffer.
    Synth::add(out, hit, Synth::frames(s.range(0.16f, 0.22f)), 0.4f);
    return Synth::finish(out, 0.7f);
}
} // namespace

void addWeaponRecipes(RecipeBook& book) {
    addVariants(book, "gunshot_pistol", 3, [](Synth& s) {
        return gunshot(s, {0.7, 1500, 0.03, 2600, 0.1, 180, 0.08, 0.5, 0.15f, 0});
    });
    addVariants(book, "gunshot_rifle", 3, [](Synth& s) {
        return gunshot(s, {0.9, 2500, 0.025, 3400, 0.13, 150, 0.1, 0.7, 0.2f, 0});
    });
    book["gunshot_shotgun"] = {[](Synth& s) { return gunshot(s, {1.2, 1000, 0.04, 1800, 0.25, 110, 0.2, 0.9, 0.25f, 0}); }};
    book["gunshot_sniper"] = {[](Synth& s) { return gunshot(s, {2.4, 3000, 0.02, 3000, 0.18, 90, 0.25, 1.4, 0.3f, 0.38}); }};
    book["gunshot_launcher"] = {launcher};
    book["gun_empty"] = {[](Synth& s) { return mechanism(s, 0.12, {0.0}, 3500, 0.45f); }};
    book["gun_zoom"] = {zoom};
    book["magazine_unload"] = {[](Synth& s) { return mechanism(s, 0.35, {0.0, 0.09}, 2200, 0.6f); }};
    book["magazine_load"] = {[](Synth& s) { return mechanism(s, 0.4, {0.0, 0.05, 0.22}, 2000, 0.65f); }};
    book["projectile_load"] = {[](Synth& s) { return mechanism(s, 0.5, {0.0, 0.3}, 1200, 0.65f); }};
    book["grenade_hit_ground"] = {[](Synth& s) { return bounce(s, 620); }};
    book["bomb_hit_ground"] = {[](Synth& s) { return bounce(s, 380); }};
    // Rocket, grenade, bomb: from the sharpest to the deepest.
    book["explosion_1"] = {[](Synth& s) { return explosion(s, 2.6, 75, 5000, 3.f); }};
    book["explosion_2"] = {[](Synth& s) { return explosion(s, 2.2, 90, 6000, 4.f); }};
    book["explosion_3"] = {[](Synth& s) { return explosion(s, 3.2, 55, 3500, 2.f); }};
}

} // namespace engine
