#pragma once
// One soak run: boots the game headless from a fresh data folder, feeds it random input through the console for
// some minutes of game time, checks the invariants after every frame and writes each console line to a script
// that tests/run-scenario replays (with checkpoints that fail the replay where it strays from the run).
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "tests/soak/Invariants.h"

namespace soak {

struct SoakOptions {
    uint32_t seed = 1;
    double minutes = 1;
    float dt = 1.0f / 60.0f;
    std::string out = "soak-out";
    double hangSeconds = 300;
    std::string replay;        // run this saved script's lines instead of random ones, with the checks on
    std::string inject;        // a fault to plant, to show the checks find it: "money", "save" or "objects"
    InvariantLimits limits;
};

class Soak {
public:
    // Exit status: 0 clean, 1 a failed invariant or command, 3 a hang (from the watchdog).
    static int run(const SoakOptions& o);
};

} // namespace soak
