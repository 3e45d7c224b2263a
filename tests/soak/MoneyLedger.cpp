/*
 * Checks the saved money against a running expected value. Log lines move that value and each
 * reading of the save is compared with it, so a change that no line announced shows up as a
 * difference. Log lines must go in before the save is read, or a real payment looks unexplained.
 */
#include "tests/soak/MoneyLedger.h"

#include <charconv>

#include "game/frame/SavedMoney.h"

namespace soak {

namespace {

// Parses a whole number off the front of the view and moves past it. An empty, non-numeric or
// overflowing start returns false and leaves the view where it was.
bool number(std::string_view& s, long long& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec != std::errc()) return false;
    s.remove_prefix(size_t(end - s.data()));
    return true;
}

bool skip(std::string_view& s, std::string_view what) {
    if (!s.starts_with(what)) return false;
    s.remove_prefix(what.size());
    return true;
}

} // namespace

void MoneyLedger::start(long long saved) { expected_ = saved; }

std::string MoneyLedger::line(std::string_view text) {
    if (!skip(text, saved_money::kLogPrefix)) return {};
    long long before = 0, after = 0;
    std::string_view rest = text;
    // Only the front is parsed, so a trailing reason such as " (reward)" passes. A line that does
    // not parse leaves the expected money and the count alone.
    if (!number(rest, before) || !skip(rest, " -> ") || !number(rest, after))
        return "a money line that does not read as BEFORE -> AFTER: \"" + std::string(text) + "\"";
    ++operations_;
    std::string fault;
    if (before != expected_)
        fault = "an operation started from money " + std::to_string(before) + " while " + std::to_string(expected_) +
                " was saved: \"" + std::string(text) + "\"";
    // Taken over even after a fault, so one stray operation is reported once and not again on the
    // lines after it.
    expected_ = after;
    return fault;
}

std::string MoneyLedger::saved(long long money) {
    if (money == expected_) return {};
    std::string fault = "the saved money changed from " + std::to_string(expected_) + " to " + std::to_string(money) +
                        " without an operation that pays or charges";
    expected_ = money;
    return fault;
}

} // namespace soak
