/*
 * Turns a number into label text by working on decimal digits instead of binary arithmetic. The
 * format is parsed into a Pattern, the value becomes a Decimal of digit strings, and that is
 * rounded, trimmed, padded and grouped before sign, prefix and suffix are joined on. The order
 * matters: the sign is decided after rounding, and padding comes before grouping.
 */
#include "engine/math/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

// A non-negative decimal number as digit strings.
struct Decimal {
    std::string whole;
    std::string fraction;
};

// |value| to 15 significant digits, so 2.675 reads as written rather than as its binary neighbour.
Decimal toDecimal(double value) {
    char buf[64];
    // One digit before the point and 14 after make the 15.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string text(buf, res.ptr);
    const std::size_t e = text.find('e');
    // Skips the point at index 1: 1234.5 gives digits 123450000000000 and exponent 3, so the whole
    // part is 1234.
    const std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    const int exponent = std::atoi(text.c_str() + e + 1);
    Decimal d;
    if (exponent >= 0) {
        const std::size_t wholeLen = static_cast<std::size_t>(exponent) + 1;
        d.whole = digits.substr(0, wholeLen);
        // Values of 1e15 and above have more whole places than digits; zeros fill the rest.
        if (d.whole.size() < wholeLen) d.whole.append(wholeLen - d.whole.size(), '0');
        if (wholeLen < digits.size()) d.fraction = digits.substr(wholeLen);
    } else {
        d.whole = "0";
        // 0.05 has exponent -2, so one zero goes in front of its digits.
        d.fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return d;
}

// Keeps `decimals` fraction digits, rounding halves away from zero.
void roundTo(Decimal& d, std::size_t decimals) {
    if (d.fraction.size() <= decimals) {
        d.fraction.append(decimals - d.fraction.size(), '0');
        return;
    }
    // The first dropped digit alone decides, which is enough for halves away from zero because the
    // sign is handled elsewhere.
    const bool up = d.fraction[decimals] >= '5';
    d.fraction.resize(decimals);
    if (!up) return;
    // Joining both parts lets a carry cross the point: 9.99 to one decimal becomes 99, then 100,
    // and splits into 10 and 0.
    std::string all = d.whole + d.fraction;
    // Signed, so that the loop can run past the front to -1 when every digit is 9.
    int i = static_cast<int>(all.size()) - 1;
    for (; i >= 0 && all[i] == '9'; --i) all[i] = '0';
    if (i >= 0) {
        ++all[i];
    } else {
        all.insert(all.begin(), '1');
    }
    d.whole = all.substr(0, all.size() - decimals);
    d.fraction = all.substr(all.size() - decimals);
}

std::string grouped(const std::string& whole) {
    std::string out;
    const std::size_t n = whole.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes wherever the digits left are a multiple of three: 1234567 gets one before
        // the 2 and one before the 5.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += whole[i];
    }
    return out;
}

struct Pattern {
    std::string prefix, suffix;
    std::size_t minWhole = 1;      // zero-padded width of the whole part
    std::size_t minFraction = 0;   // decimals always shown
    std::size_t maxFraction = 0;   // decimals shown when not zero
    bool group = false;
};

// Accepts the letter alone or with one or two digits. Anything else, such as a word starting with
// F, is treated as a custom pattern.
bool isStandard(std::string_view f) {
    if (f.empty() || (f[0] != 'F' && f[0] != 'f' && f[0] != 'N' && f[0] != 'n')) return false;
    for (std::size_t i = 1; i < f.size(); ++i)
        if (f[i] < '0' || f[i] > '9') return false;
    return f.size() <= 3;
}

// Reads "F2"/"N0" or a custom pattern such as "#,##0.0#"; false when the format has no digit placeholder.
bool parse(std::string_view f, Pattern& p) {
    if (isStandard(f)) {
        // A bare letter means two decimals. minWhole keeps its default of 1, so 0.5 under F2 shows
        // as 0.50.
        const std::size_t n = f.size() > 1 ? std::strtoul(std::string(f.substr(1)).c_str(), nullptr, 10) : 2;
        p.minFraction = p.maxFraction = n;
        p.group = f[0] == 'N' || f[0] == 'n';
        return true;
    }
    const std::size_t start = f.find_first_of("0#");
    // The caller then shows the format text itself in place of the number.
    if (start == std::string_view::npos) return false;
    std::size_t end = start;
    while (end < f.size() && std::string_view("0#,.").find(f[end]) != std::string_view::npos) ++end;
    p.prefix = f.substr(0, start);
    p.suffix = f.substr(end);
    // Custom patterns count their own zeros, so one with only # before the point can show no whole
    // digits.
    p.minWhole = 0;
    bool inFraction = false;
    for (std::size_t i = start; i < end; ++i) {
        const char c = f[i];
        if (c == '.') {
            if (inFraction) break;
            inFraction = true;
        } else if (c == ',') {
            if (!inFraction) p.group = true;
        } else if (inFraction) {
            ++p.maxFraction;
            // A 0 also makes the # places before it compulsory: 0.#0 always shows two decimals,
            // while 0.0# shows one or two.
            if (c == '0') p.minFraction = p.maxFraction;
        } else if (c == '0') {
            ++p.minWhole;
        }
    }
    return true;
}

}  // namespace

std::string FormatNumber(double value, std::string_view format) {
    // NaN and infinity must leave here, since toDecimal expects digits and an exponent.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (format.empty()) {
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, value);
        return std::string(buf, res.ptr);
    }
    Pattern p;
    if (!parse(format, p)) return std::string(format);

    Decimal d = toDecimal(value);
    roundTo(d, p.maxFraction);
    while (d.fraction.size() > p.minFraction && d.fraction.back() == '0') d.fraction.pop_back();
    const std::size_t lead = d.whole.find_first_not_of('0');
    // Zero becomes an empty whole part, and the padding below restores as many zeros as the
    // pattern asks for: 0.5 gives .5 under #.0 and 0.5 under 0.0.
    d.whole = lead == std::string::npos ? std::string() : d.whole.substr(lead);
    // Only a non-zero result keeps its sign: -0.4 shows as "0", not "-0".
    const bool negative = value < 0 && (!d.whole.empty() || d.fraction.find_first_not_of('0') != std::string::npos);
    if (d.whole.size() < p.minWhole) d.whole.insert(0, p.minWhole - d.whole.size(), '0');

    // The minus goes before the prefix, so -5 with the format $0 reads -$5.
    std::string out = negative ? "-" : "";
    out += p.prefix;
    // Padding zeros are grouped like other digits: 12 under 0,000 gives 0,012.
    out += p.group ? grouped(d.whole) : d.whole;
    if (!d.fraction.empty()) out += '.' + d.fraction;
    out += p.suffix;
    return out;
}

}  // namespace engine
