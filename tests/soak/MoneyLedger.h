#pragma once
// Follows the saved money through the game's money log lines: every change must come as a line whose BEFORE is
// the money saved until then, and the saved money must be where the last line left it.
#include <string>
#include <string_view>

namespace soak {

class MoneyLedger {
public:
    // The money saved when following starts (no saved money counts as 0).
    void start(long long saved);
    // One log line; lines that are not money lines are ignored. Returns a fault, or empty.
    std::string line(std::string_view text);
    // The money saved now; a fault when nothing paid or charged it there. Follows the new value either way.
    std::string saved(long long money);

    long long expected() const { return expected_; }
    long long operations() const { return operations_; }

private:
    long long expected_ = 0;
    long long operations_ = 0;
};

} // namespace soak
