// Hurt cries, death cries and taunts: short voiced tones, a buzzing source through vowel formants.
#include <array>
#include <cmath>
#include <string>

#include "engine/audio/ClipRecipes.h"
#include "engine/audio/Envelope.h"

namespace engine {

namespace {
using Buffer = Synth::Buffer;
using Kind = Biquad::Kind;

struct Vowel {
    double f1, f2, f3;
};
constexpr std::array<Vowel, 5> kVowels{{
    {800, 1200, 2600}, // a
    {500, 1800, 2500}, // e
    {320, 2200, 2900}, // i
    {480, 850, 2600},  // o
    {350, 750, 2400},  // u
}};

struct VoiceShape {
    double pitch;     // Hz, speaking pitch
    double formant;   // scales the vowel formants: shorter vocal tracts sound higher
    float breath;     // share of noise in the source
};

VoiceShape shapeFor(bool female, Synth& s) {
    if (female) return {s.range(195, 245), 1.17, 0.12f};
    return {s.range(100, 135), 1.0, 0.1f};
}

struct Syllable {
    double start, length;
    double pitchFrom, pitchTo; // multiples of the speaking pitch
    Vowel vowel;
    float level;
};

// Renders syllables through a glottal buzz and three formant resonators, with a little vibrato and jitter.
Buffer speak(Synth& s, const VoiceShape& v, const std::vector<Syllable>& syllables, double seconds) {
    Buffer out(size_t(Synth::frames(seconds)));
    for (const Syllable& syl : syllables) {
        const int n = Synth::frames(syl.length);
        const int at = Synth::frames(syl.start);
        Biquad f1(Kind::BandPass, syl.vowel.f1 * v.formant, 6);
        Biquad f2(Kind::BandPass, syl.vowel.f2 * v.formant, 10);
        Biquad f3(Kind::BandPass, syl.vowel.f3 * v.formant, 14);
        Biquad soften(Kind::LowPass, 3500);
        double phase = 0;
        const double vibrato = s.range(4.5f, 6.5f);
        for (int i = 0; i < n && at + i < int(out.size()); ++i) {
            const double t = Synth::seconds(i), u = t / syl.length;
            const double hz = v.pitch * (syl.pitchFrom + (syl.pitchTo - syl.pitchFrom) * u) *
                              (1.0 + 0.015 * Synth::sine(vibrato * t)) * (1.0 + 0.004 * s.noise());
            phase += hz / Synth::kRate;
            const float glottal = soften.process(Synth::saw(phase) * (1.f - v.breath) + s.noise() * v.breath * 2.f);
            const float voiced = f1.process(glottal) + 0.6f * f2.process(glottal) + 0.3f * f3.process(glottal);
            const float env = float(std::min(1.0, t / 0.02) * std::min(1.0, (syl.length - t) / 0.06));
            out[size_t(at + i)] += voiced * env * syl.level;
        }
    }
    return Synth::finish(out, 0.75f);
}

Vowel anyVowel(Synth& s) { return kVowels[size_t(s.pick(int(kVowels.size())))]; }

Buffer hurtCry(Synth& s, bool female) {
    // "Ah!" / "Ugh": one sharp syllable that falls in pitch.
    const VoiceShape v = shapeFor(female, s);
    const double length = s.range(0.25f, 0.42f);
    const double from = s.range(1.35f, 1.6f);
    const Vowel vowel = kVowels[size_t(s.pick(2) == 0 ? 0 : 4)];
    VoiceShape strained = v;
    strained.breath = 0.22f;
    return speak(s, strained, {{0.0, length, from, 0.85, vowel, 1.f}}, length + 0.05);
}

Buffer deathCry(Synth& s, bool female) {
    const VoiceShape v = shapeFor(female, s);
    return speak(s, v, {{0.0, 0.35, 1.6, 1.3, kVowels[0], 1.f}, {0.33, 0.6, 1.3, 0.7, kVowels[3], 0.8f}}, 1.0);
}

// A short phrase: two to four syllables, stressed first, with a questioning or shouting contour.
Buffer taunt(Synth& s, bool female, bool police) {
    VoiceShape v = shapeFor(female, s);
    if (police) {
        v.pitch *= 0.92; // firmer and lower
        v.breath = 0.06f;
    }
    const int count = police ? 2 + s.pick(2) : 2 + s.pick(3);
    std::vector<Syllable> syllables;
    double t = 0;
    for (int i = 0; i < count; ++i) {
        const double length = police ? s.range(0.16f, 0.24f) : s.range(0.11f, 0.22f);
        const double base = i == 0 ? 1.25 : s.range(0.9f, 1.15f);
        const double bend = police ? -0.08 : s.range(-0.2f, 0.15f);
        syllables.push_back({t, length, base, base + bend, anyVowel(s), i == 0 ? 1.f : 0.8f});
        t += length + (police ? 0.07 : s.range(0.02f, 0.08f));
    }
    return speak(s, v, syllables, t + 0.05);
}

// A loudspeaker phrase: a firm low voice, many even syllables in two breaths, squeezed into the horn's narrow band
// and clipped a little.
Buffer announcement(Synth& s) {
    VoiceShape v = shapeFor(false, s);
    v.pitch *= 0.9;
    v.breath = 0.05f;
    std::vector<Syllable> syllables;
    double t = 0.05;
    for (int phrase = 0; phrase < 2; ++phrase) {
        const int count = 5 + s.pick(2);
        for (int i = 0; i < count; ++i) {
            const double length = s.range(0.17f, 0.23f);
            const double base = i == 0 ? 1.2 : 1.0 - 0.03 * i;
            syllables.push_back({t, length, base, base - 0.05, anyVowel(s), i == 0 ? 1.f : 0.85f});
            t += length + 0.05;
        }
        t += 0.35;
    }
    Buffer voice = speak(s, v, syllables, t);
    Biquad low(Kind::HighPass, 450), high(Kind::LowPass, 2800), horn(Kind::BandPass, 1300, 1.2);
    for (float& x : voice) {
        const float band = high.process(low.process(x));
        const float shaped = band * 1.5f + horn.process(band) * 0.8f;
        x = std::tanh(shaped * 3.f);
    }
    return Synth::finish(voice, 0.8f);
}

} // namespace

void addVoiceRecipes(RecipeBook& book) {
    addVariants(book, "hurt_male", 4, [](Synth& s) { return hurtCry(s, false); });
    addVariants(book, "hurt_female", 4, [](Synth& s) { return hurtCry(s, true); });
    book["death_male"] = {[](Synth& s) { return deathCry(s, false); }};
    book["death_female"] = {[](Synth& s) { return deathCry(s, true); }};
    addVariants(book, "taunt_male", 4, [](Synth& s) { return taunt(s, false, false); });
    addVariants(book, "taunt_female", 4, [](Synth& s) { return taunt(s, true, false); });
    addVariants(book, "taunt_police_male", 3, [](Synth& s) { return taunt(s, false, true); });
    addVariants(book, "taunt_police_female", 3, [](Synth& s) { return taunt(s, true, true); });
    book["police_announcement"] = {announcement};
    book["loudspeaker_announcement"] = {announcement};
}

} // namespace engine
