// Background music: chord progressions with pad, bass, drums and an arpeggio, each a seamless loop.
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/ClipRecipes.h"
#include "engine/audio/Envelope.h"

namespace engine {

namespace {
using Buffer = Synth::Buffer;
using Kind = Biquad::Kind;

// The intervals are semitones above the root, so {9, kMinor} is A, C and E. The octave is not
// stored here; bassPitch and padPitch each choose their own.
struct Chord {
    int pitchClass;            // 0 = C
    std::vector<int> intervals;
};

const std::vector<int> kMinor{0, 3, 7}, kMajor{0, 4, 7}, kMinor7{0, 3, 7, 10}, kMajor7{0, 4, 7, 11};

// Each pattern must hold at least sixteen characters, as render reads steps 0 to 15 without
// checking the length. In the bass a dot lengthens the note before it; in the drums it is a rest.
// Bars count from 0, so an arpFromBar of 8 starts the arpeggio in the ninth bar.
struct Song {
    int bpm;                   // one beat is a whole number of frames at these tempos
    std::vector<Chord> bars;   // one chord a bar, four beats a bar
    // Sixteen steps a bar. Bass: R root, O octave, F fifth. Drums: x hit.
    const char* bass;
    const char* kick;
    const char* snare;
    const char* hat;
    int arpFromBar;            // the arpeggio comes in here
    bool arpUpDown;
};

// One voice of the pad: two detuned triangles and a sine an octave down, slow to swell.
Buffer padNote(double hz, double gate) {
    Buffer out = Envelope{0.25, 0.8, 0.7f, 0.7}.curve(gate);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Synth::seconds(int(i));
        // The two triangles sit 0.3% above and below the note and beat slowly against each other,
        // about 1.3 times a second at 220 Hz. The product replaces the envelope in place, so the
        // envelope's curve alone decides how long the note is.
        out[i] *= Synth::triangle(hz * 1.003 * t) + Synth::triangle(hz * 0.997 * t) + 0.5f * Synth::sine(hz * 0.5 * t);
    }
    return out;
}

Buffer bassNote(double hz, double gate) {
    Buffer out = Envelope{0.004, 0.3, 0.55f, 0.06}.curve(gate);
    Biquad warm(Kind::LowPass, 520, 0.9);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Synth::seconds(int(i));
        // The filter works on the bare waveform and the envelope is applied afterwards, so the
        // low-pass does not blur the attack.
        out[i] *= warm.process(Synth::sine(hz * t) + 0.4f * Synth::saw(hz * t));
    }
    return out;
}

// It takes no gate: each pluck lasts 0.45 s, however close the next one is.
Buffer pluck(double hz) {
    Buffer out = Envelope::strikeCurve(Synth::frames(0.45), 0.003, 0.35);
    Biquad soft(Kind::LowPass, 3000);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Synth::seconds(int(i));
        out[i] *= soft.process(Synth::triangle(hz * t) + 0.25f * Synth::square(hz * t, 0.25));
    }
    return out;
}

Buffer kick() {
    Buffer out = Synth::thump(0.4, 150, 45, 0.3);
    for (size_t i = 0; i < size_t(Synth::frames(0.004)); ++i) out[i] *= 1.5f; // the beater's click
    return out;
}

Buffer snare(Synth& s) {
    Buffer out = s.burst(0.25, Biquad(Kind::BandPass, 1900, 0.8), 0.001, 0.16);
    // The noise is doubled before the drum's body is added, so the body keeps its own level of
    // 0.5.
    Synth::scale(out, 2.f);
    Synth::add(out, Synth::thump(0.15, 200, 170, 0.09), 0, 0.5f);
    return out;
}

Buffer hat(Synth& s) { return s.burst(0.08, Biquad(Kind::HighPass, 7500), 0.0005, 0.04); }

int bassPitch(const Chord& c, char step) {
    // MIDI note 36 is a low C, so a chord on A (9) has its root at 45, which is 110 Hz, its octave
    // at 57 and its fifth at 52. A character other than O or F plays the root.
    const int root = 36 + c.pitchClass;
    if (step == 'O') return root + 12;
    if (step == 'F') return root + 7;
    return root;
}

// Folds the roots into 55 to 66 so that the chords stay close together: G (7) gives 55, C (0)
// gives 60 and F sharp (6) gives 66. Adding 12 before the remainder keeps it from going negative
// for classes below 7.
int padPitch(const Chord& c, int interval) { return 55 + ((c.pitchClass - 7 + 12) % 12) + interval; }

// Notes come back bar after bar: each distinct note is made once.
class NoteCache {
public:
    // make runs only when the key is new, so whatever shapes the note must be in the key. The gate
    // can be compared exactly because the same arithmetic yields the same double each time. The
    // returned reference stays good while more notes are added, since a std::map does not move its
    // elements.
    const Buffer& get(char instrument, int pitch, double gate, const std::function<Buffer()>& make) {
        auto [it, fresh] = notes_.try_emplace({instrument, pitch, gate});
        if (fresh) it->second = make();
        return it->second;
    }

private:
    std::map<std::tuple<char, int, double>, Buffer> notes_;
};

// Everything is added with wrap-around, so the notes still sounding at the end ring on into the start.
Buffer render(Synth& s, const Song& song) {
    const int beat = Synth::kRate * 60 / song.bpm;
    const int step = beat / 4, bar = beat * 4;
    const int bars = int(song.bars.size());
    Buffer pad(size_t(bar) * size_t(bars)), out(pad.size());
    // Each drum is made once and reused for every hit. The snare draws its noise before the hat,
    // so swapping them would change both sounds.
    const Buffer kickHit = kick(), snareHit = snare(s), hatHit = hat(s);
    const double stepSeconds = Synth::seconds(step);
    NoteCache cache;
    for (int b = 0; b < bars; ++b) {
        const Chord& chord = song.bars[size_t(b)];
        const long at = long(b) * bar;
        const double padGate = Synth::seconds(bar) * 0.92;
        for (int interval : chord.intervals) {
            const int pitch = padPitch(chord, interval);
            const Buffer& note = cache.get('p', pitch, padGate, [&] { return padNote(Synth::noteHz(pitch), padGate); });
            Synth::add(pad, note, at, 0.2f, true);
        }
        for (int k = 0; k < 16; ++k) {
            const long when = at + long(k) * step;
            if (song.bass[k] != '.') {
                // A note lasts until the next one or the end of the bar, never into the next bar.
                // In music_1 the opening "R." is two steps of 0.125 s, and 85% of that gives a
                // gate of 0.2125 s.
                int length = 1;
                while (k + length < 16 && song.bass[k + length] == '.') ++length;
                const int pitch = bassPitch(chord, song.bass[k]);
                const double gate = stepSeconds * length * 0.85;
                const Buffer& note = cache.get('b', pitch, gate, [&] { return bassNote(Synth::noteHz(pitch), gate); });
                Synth::add(out, note, when, 0.55f, true);
            }
            if (song.kick[k] == 'x') Synth::add(out, kickHit, when, 0.9f, true);
            if (song.snare[k] == 'x') Synth::add(out, snareHit, when, 0.35f, true);
            // Hats on the beat are accented. The first song's fall between the beats, so they all
            // play at 0.1.
            if (song.hat[k] == 'x') Synth::add(out, hatHit, when, k % 4 == 0 ? 0.16f : 0.1f, true);
        }
        // This skips the rest of the bar's work, so parts that play in every bar must come before
        // it.
        if (b < song.arpFromBar) continue;
        const int tones = int(chord.intervals.size());
        for (int k = 0; k < 8; ++k) {
            int index = k % tones;
            // Odd runs are mirrored: three tones go 0 1 2 2 1 0 0 1, four go 0 1 2 3 3 2 1 0.
            // Without arpUpDown three tones go 0 1 2 0 1 2 0 1.
            if (song.arpUpDown && (k / tones) % 2 == 1) index = tones - 1 - index;
            const int pitch = padPitch(chord, chord.intervals[size_t(index)]) + 12;
            // The gate in the key is 0 because a pluck has a fixed length.
            const Buffer& note = cache.get('a', pitch, 0, [&] { return pluck(Synth::noteHz(pitch)); });
            Synth::add(out, note, at + long(k) * step * 2, 0.13f, true);
        }
    }
    // The pad has its own buffer so that this low-pass dulls it alone and leaves the bass, drums
    // and arpeggio bright.
    Synth::filterLooped(pad, Biquad(Kind::LowPass, 1600, 0.7));
    Synth::add(out, pad, 0, 1.f);
    // The level is set without finish, since a fade at the end would be heard at each repeat.
    Synth::normalize(out, 0.8f);
    return out;
}

std::vector<Chord> repeat(const std::vector<Chord>& chords, int times) {
    std::vector<Chord> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), chords.begin(), chords.end());
    return out;
}
} // namespace

void addMusicRecipes(RecipeBook& book) {
    // Driving through the city at night: A minor, four on the floor, 32 s.
    book["music_1"] = {[](Synth& s) {
                           // The values follow Song's field order. The four patterns share a type,
                           // so the compiler will not notice if two are swapped. Sixteen bars of 2
                           // s make the 32 s, with the arpeggio joining halfway.
                           return render(s, {120, repeat({{9, kMinor}, {5, kMajor}, {0, kMajor}, {7, kMajor}}, 4),
                                             "R.RO.RRO.RR.RO.R", "x...x...x...x...", "....x.......x...",
                                             "..x...x...x...x.", 8, false});
                       },
                       true};
    // Laid back: D minor with sevenths, 90 BPM, 21.3 s.
    book["music_2"] = {[](Synth& s) {
                           return render(s, {90, repeat({{2, kMinor7}, {10, kMajor7}, {7, kMinor7}, {9, kMajor}}, 2),
                                             "R.....R...F.....", "x.....x...x.....", "....x.......x...",
                                             "x.x.x.x.x.x.x.x.", 4, true});
                       },
                       true};
    // Sunny afternoon: C major, 100 BPM, 28.8 s.
    book["music_3"] = {[](Synth& s) {
                           return render(s, {100,
                                             {{0, kMajor}, {9, kMinor}, {5, kMajor}, {7, kMajor},
                                              {0, kMajor}, {4, kMinor}, {5, kMajor}, {7, kMajor},
                                              {2, kMinor7}, {7, kMajor}, {0, kMajor}, {0, kMajor}},
                                             "R..R..R.R..O.R..", "x.....x.x.......", "....x.......x..x",
                                             "x.x.x.x.x.x.x.x.", 0, true});
                       },
                       true};
}

} // namespace engine
