/*
 * Checks the clips that ClipLibrary makes by name: their format, length and loudness, the seams of
 * the loops, the names and banks that must exist, and that the samples come out the same each
 * time. Most tests walk names() or a fixed list on one shared library, so a clip made for one test
 * is reused by the next. The last test builds a second library to compare with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/ClipLibrary.h"

using namespace engine;

namespace {
// Searching backwards from position 0 can match only at the very start, so the rest of the string
// is not scanned.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Sums in double, as a long clip adds up very many small squares. An empty span gives 0 instead of
// a division by zero.
double rms(std::span<const float> s) {
    double sum = 0;
    for (float x : s) sum += double(x) * x;
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

ClipLibrary& shared() {
    static ClipLibrary library; // made once: the loops take a moment
    return library;
}
} // namespace

TEST(ClipLibrary, EveryClipHasASensibleLengthAndIsHeard) {
    auto& library = shared();
    ASSERT_FALSE(library.names().empty());
    for (const std::string& name : library.names()) {
        const ClipPtr clip = library.get(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->sampleRate(), 48000) << name;
        EXPECT_EQ(clip->channels(), 1) << name;
        EXPECT_GE(clip->length(), 0.05) << name;
        EXPECT_LE(clip->length(), 40.0) << name;
        float peak = 0;
        for (float s : clip->samples()) {
            // Checked before the peak is taken, because std::max(peak, NaN) returns peak and a NaN
            // would go unnoticed.
            ASSERT_TRUE(std::isfinite(s)) << name;
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_GT(peak, 0.2f) << name;
        EXPECT_LE(peak, 1.f) << name;
        // A lone click can pass the peak check but not this one: a single sample of 0.5 in 48000
        // has an rms of about 0.002.
        EXPECT_GT(rms(clip->samples()), 0.01) << name;
    }
}

TEST(ClipLibrary, LoopsJoinWithoutAJump) {
    auto& library = shared();
    int loops = 0;
    for (const std::string& name : library.names()) {
        const ClipPtr clip = library.get(name);
        if (!clip->loopable()) continue;
        ++loops;
        const auto s = clip->samples();
        std::vector<float> steps;
        for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
        // Puts the step at 99.9% of the sorted order in its place without sorting the rest. For
        // 48000 samples there are 47999 steps and the index is 47951, so the 47 steps above it,
        // such as sharp attacks, do not loosen the limit for the seam.
        std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 999 / 1000), steps.end());
        const float ordinary = steps[steps.size() * 999 / 1000];
        // The step from the last sample back to the first is no bigger than the clip's own ordinary steps.
        EXPECT_LE(std::fabs(s.front() - s.back()), ordinary) << name;
    }
    // Keeps the test from passing merely because few clips are marked as loopable.
    EXPECT_GE(loops, 8);
}

TEST(ClipLibrary, MusicLoopsAreLongAndThereAreAtLeastThree) {
    auto& library = shared();
    int music = 0;
    for (const std::string& name : library.names()) {
        if (!startsWith(name, "music_")) continue;
        ++music;
        const ClipPtr clip = library.get(name);
        EXPECT_TRUE(clip->loopable()) << name;
        EXPECT_GE(clip->length(), 20.0) << name;
        EXPECT_LE(clip->length(), 40.0) << name;
    }
    EXPECT_GE(music, 3);
}

TEST(ClipLibrary, TheSoundsTheGameAsksForExist) {
    auto& library = shared();
    for (const char* name :
         {"slap", "melee_swing", "jump", "land", "land_water", "fall_hit_ground", "hurt_ground", "death_male",
          "death_female", "gunshot_shotgun", "gunshot_sniper", "gunshot_launcher", "gun_empty", "gun_zoom",
          "magazine_unload", "magazine_load", "projectile_load", "grenade_hit_ground", "bomb_hit_ground",
          "engine_car_loop", "engine_bike_loop", "nitro_loop", "tyre_skid_loop", "road_roll_loop", "gear_switch",
          "door_open", "door_close", "hit_object", "knock_driver", "detach_part", "ui_click_1", "ui_click_2",
          "ui_swipe", "cash", "pickup", "use_item", "ambience_city_loop", "ambience_ocean_loop",
          "police_announcement", "helicopter_rotor_loop"})
        EXPECT_TRUE(library.has(name)) << name;
    // A bank is a set of variants under one base name; atLeast is the fewest that will do.
    struct Bank { const char* base; size_t atLeast; };
    for (const Bank b : {Bank{"footstep_concrete", 3}, Bank{"footstep_grass", 3}, Bank{"footstep_water", 3},
                         Bank{"swim_stroke", 2}, Bank{"punch", 3}, Bank{"hurt_male", 3}, Bank{"hurt_female", 3},
                         Bank{"taunt_male", 3}, Bank{"taunt_female", 3}, Bank{"taunt_police_male", 2},
                         Bank{"taunt_police_female", 2}, Bank{"gunshot_pistol", 2}, Bank{"gunshot_rifle", 2},
                         Bank{"explosion", 3}, Bank{"crash", 2}, Bank{"music", 3}}) {
        const auto bank = library.bank(b.base);
        EXPECT_GE(bank.size(), b.atLeast) << b.base;
        // Variants of one sound are different sounds.
        for (size_t i = 1; i < bank.size(); ++i)
            EXPECT_FALSE(std::ranges::equal(bank[i]->samples(), bank[0]->samples())) << b.base << " " << i;
    }
}

// An unknown or empty name gives a null clip, and an unknown base an empty bank, so callers can
// test the result.
TEST(ClipLibrary, UnknownNamesGiveNothing) {
    auto& library = shared();
    EXPECT_EQ(library.get("no_such_clip"), nullptr);
    EXPECT_EQ(library.get(""), nullptr);
    EXPECT_FALSE(library.has("footstep_concrete")); // a bank's base is not itself a clip
    EXPECT_TRUE(library.bank("no_such_bank").empty());
}

// This compares pointers, not samples: both calls must return the same object.
TEST(ClipLibrary, ClipsAreMadeOnceAndShared) {
    auto& library = shared();
    EXPECT_EQ(library.get("door_open"), library.get("door_open"));
}

// The second library makes its clips in reverse order of names(). If a clip's samples depended on
// what was made before it, as with one random sequence running through all clips, the two would
// differ.
TEST(ClipLibrary, TwoLibrariesMakeTheSameSamplesWhateverTheOrder) {
    auto& first = shared();
    ClipLibrary second;
    auto names = second.names();
    std::reverse(names.begin(), names.end());
    for (const std::string& name : names)
        EXPECT_TRUE(std::ranges::equal(second.get(name)->samples(), first.get(name)->samples())) << name;
}
