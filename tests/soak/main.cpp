// citygame_soak: random input for some minutes of game time from a seed, headless, with the game's invariants
// checked after every frame; the run is saved as a console script that tests/run-scenario replays.
#include <cstdlib>
#include <iostream>
#include <string>

#include "tests/soak/Soak.h"

namespace {

// The defaults quoted here repeat those in SoakOptions and InvariantLimits and have to be changed
// along with them.
const char* const kUsage =
    "usage: citygame_soak [options]\n"
    "  --seed N           seed of the input and of the game (default 1)\n"
    "  --minutes M        game time to run (default 1)\n"
    "  --dt SECONDS       game time of one frame (default 1/60)\n"
    "  --out DIR          where the script, the report and the data folder go (default soak-out)\n"
    "  --hang-seconds S   wall time without a frame that counts as a hang (default 300)\n"
    "  --replay FILE      run a saved soak script with the checks on, instead of random input\n"
    "  --inject FAULT     plant a fault the checks must find: money, save or objects\n"
    "  --census-seconds S game time between object counts (default 30)\n";

// Reads the options as name and value pairs into o, where a later one overrides an earlier one. On
// false, o may already hold some of the values.
bool parse(int argc, char** argv, soak::SoakOptions& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Every option takes a value, so a name standing last is an error, and so is a lone
        // --help.
        if (i + 1 >= argc) return false;
        std::string v = argv[++i];
        char* end = nullptr;
        double d = std::strtod(v.c_str(), &end);
        // The whole text must be a number: "10x" stops at the x and is rejected, as are negative
        // values and NaN. A numeric option with a bad value then matches no branch below and ends
        // in the final return false.
        bool isNumber = !v.empty() && *end == 0 && d >= 0;
        if (a == "--seed" && isNumber) o.seed = uint32_t(d);
        else if (a == "--minutes" && isNumber) o.minutes = d;
        else if (a == "--dt" && isNumber && d > 0 && d <= 1) o.dt = float(d);
        else if (a == "--hang-seconds" && isNumber && d > 0) o.hangSeconds = d;
        else if (a == "--census-seconds" && isNumber && d > 0) o.limits.censusSeconds = float(d);
        else if (a == "--out") o.out = v;
        else if (a == "--replay") o.replay = v;
        else if (a == "--inject" && (v == "money" || v == "save" || v == "objects")) o.inject = v;
        else return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    soak::SoakOptions o;
    // Status 2 is kept for a run that could not start, apart from 1 for a failed run and 3 for a
    // hang.
    if (!parse(argc, argv, o)) {
        std::cerr << kUsage;
        return 2;
    }
    return soak::Soak::run(o);
}
