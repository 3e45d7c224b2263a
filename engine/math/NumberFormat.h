#pragma once
// Formats numbers for labels with the usual format strings.

#include <string>
#include <string_view>

namespace engine {

// Formats: "0", "00" (minimum digits), "0.0", "0.00", "0.##" (optional decimals), "#" (nothing for 0),
// "F0".."F9" (fixed decimals), "N0".."N9" (fixed decimals with "," thousands separators), "#,##0" (grouped).
// Other characters around the digit pattern are copied as they are. Halves round away from zero.
// An empty format gives the shortest text that reads back as the same value.
std::string FormatNumber(double value, std::string_view format);

}  // namespace engine
