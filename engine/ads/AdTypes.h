#pragma once
// Values the ad layer passes around: a load request, an error, an earned reward.
#include <string>
#include <vector>

namespace engine {

// Targeting for one load; the default request asks for any advertisement.
struct AdRequest {
    std::vector<std::string> keywords;
};

struct AdError {
    std::string message;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

} // namespace engine
