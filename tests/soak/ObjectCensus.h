#pragma once
// Counts live objects by kind at regular samples and names the kinds that keep growing: over the last `window`
// samples never fewer from one to the next, more in at least half of those steps, and at least `minGrowth` more
// at the end than at the start.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace soak {

class ObjectCensus {
public:
    using Counts = std::map<std::string, size_t>;

    ObjectCensus(size_t window, size_t minGrowth) : window_(window), minGrowth_(minGrowth) {}

    // An object's kind: its name without "(Clone)", bracketed numbers and trailing digits or separators.
    static std::string kind(std::string_view name);
    // One sample; returns "KIND: FROM -> TO" for each kind that keeps growing.
    std::vector<std::string> sample(const Counts& counts);

    size_t samples() const { return history_.size(); }

private:
    size_t window_;
    size_t minGrowth_;
    std::vector<Counts> history_;
};

} // namespace soak
