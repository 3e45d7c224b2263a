/*
 * Reduces object names to kinds and looks for kinds whose counts climb over a sliding window of
 * samples. Each sample joins the history, the newest window is judged, and the oldest sample is
 * dropped once the history is longer than that. No kind is named until the window is full.
 */
#include "tests/soak/ObjectCensus.h"

#include <cctype>

namespace soak {

std::string ObjectCensus::kind(std::string_view name) {
    std::string k(name);
    for (std::string_view cut : {"(Clone)"})
        for (size_t at; (at = k.find(cut)) != std::string::npos;) k.erase(at, cut.size());
    // "Car (3)", "Car_12", "Car 7": the numbers tell copies apart, not kinds.
    for (size_t open; (open = k.find('(')) != std::string::npos;) {
        // The search restarts at the first bracket each time, so one without digits, as in "Light
        // (day)", has to end the loop or it would never finish.
        size_t close = k.find(')', open);
        if (close == std::string::npos) break;
        bool digits = close > open + 1;
        for (size_t i = open + 1; i < close; ++i) digits = digits && std::isdigit((unsigned char)k[i]);
        if (!digits) break;
        k.erase(open, close - open + 1);
    }
    // Erasing "(3)" from "Car (3)" leaves "Car ", so the trailing space goes here along with plain
    // copy numbers.
    while (!k.empty() && (std::isdigit((unsigned char)k.back()) || k.back() == ' ' || k.back() == '_' || k.back() == '-'))
        k.pop_back();
    // A name made only of digits, such as "42", would trim to nothing, so it stays whole.
    return k.empty() ? std::string(name) : k;
}

std::vector<std::string> ObjectCensus::sample(const Counts& counts) {
    history_.push_back(counts);
    std::vector<std::string> growing;
    if (window_ < 2 || history_.size() < window_) return growing;
    const size_t first = history_.size() - window_;
    // A kind absent from a sample counts as 0 there, so one that first appears inside the window
    // can still be seen growing.
    auto count = [&](size_t i, const std::string& k) {
        auto it = history_[i].find(k);
        return it == history_[i].end() ? size_t(0) : it->second;
    };
    for (const auto& [k, now] : counts) {
        size_t start = count(first, k);
        // Added to the start and not subtracted from now: the counts are unsigned, and a shrinking
        // kind would wrap round to a huge growth.
        if (now < start + minGrowth_) continue;
        // Never fewer, and more in at least half the steps: a scene that loads is one jump, a leak keeps climbing.
        bool rising = true;
        size_t climbs = 0;
        for (size_t i = first + 1; i < history_.size() && rising; ++i) {
            rising = count(i, k) >= count(i - 1, k);
            climbs += count(i, k) > count(i - 1, k);
        }
        // A window of 10 has 9 steps and so needs 5 climbs; a window of 4 has 3 steps and needs 2.
        if (rising && climbs * 2 >= window_ - 1) growing.push_back(k + ": " + std::to_string(start) + " -> " + std::to_string(now));
    }
    if (history_.size() > window_) history_.erase(history_.begin());
    return growing;
}

} // namespace soak
