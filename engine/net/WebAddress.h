#pragma once
// Checks on web addresses shared by the HTTP fetcher and the link opener.
#include <string>
#include <string_view>

namespace engine {

// True for "http://host..." or "https://host..." (scheme in any case) with no spaces or control characters.
bool isWebAddress(std::string_view url);

// The address with control characters escaped, safe to put on one log line.
std::string printableAddress(std::string_view url);

} // namespace engine
