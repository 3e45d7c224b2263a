/*
 * Decides whether a text is a plain web address and renders addresses for logging. Both public
 * functions walk the text byte by byte and keep no state between calls.
 */
#include "engine/net/WebAddress.h"

#include <cstdio>

namespace engine {

namespace {
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (lower(text[i]) != prefix[i]) return false;
    return true;
}

// Takes an unsigned char because bytes from 0x80 up could be negative as plain char and would pass
// for control characters.
bool isControlOrSpace(unsigned char c) { return c <= 0x20 || c == 0x7f; }
} // namespace

bool isWebAddress(std::string_view url) {
    for (char c : url)
        if (isControlOrSpace(static_cast<unsigned char>(c))) return false;
    std::string_view rest;
    if (startsWithNoCase(url, "http://")) rest = url.substr(7);
    else if (startsWithNoCase(url, "https://")) rest = url.substr(8);
    else return false;
    // A host must follow; "http:///path" names none.
    return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
}

std::string printableAddress(std::string_view url) {
    std::string out;
    out.reserve(url.size());
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            char buf[8];
            // A newline becomes the four characters \x0a, which fit the buffer with their
            // terminator.
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace engine
