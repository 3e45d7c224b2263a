#pragma once
// Random input for the soak, written as console lines: taps, holds and drags on the controls on the screen,
// keys, virtual buttons and axes, camera drags, waits; in the game scene also getting in and out of vehicles,
// jumping to the current job's target, kills, hurting the player, and scene changes.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace soak {

struct Action {
    std::string kind;                 // for the report
    std::vector<std::string> lines;   // console lines, frames included
};

class Actions {
public:
    explicit Actions(uint32_t seed);
    Action next();

private:
    int between(int lo, int hi);
    float uniform(float lo, float hi);
    bool chance(float p);
    std::string frames(int lo, int hi);

    Action tap_control();
    Action tap_anywhere();
    Action key();
    Action virtual_button();
    Action axes();
    Action look_drag();
    Action wait();
    Action vehicle();
    Action job_target();
    Action kill();
    Action hurt();
    Action scene_change();

    std::mt19937 rng_;
    std::vector<std::string> keys_;
};

} // namespace soak
