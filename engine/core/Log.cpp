/*
 * Appends each message to one in-memory history and, depending on two switches, prints it to
 * stderr as well. Both write paths meet in keep(), which stores the text before it echoes. The
 * query functions read the same history.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
struct LogState {
    bool enabled = true;
    bool echo_always = false;
    std::vector<LogLine> lines;
};
LogState& state() {
    static LogState s;
    return s;
}
const char* prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    }
    return "";
}
} // namespace

namespace {
void keep(LogLevel level, std::string_view text, bool echo) {
    auto& s = state();
    s.lines.push_back({level, std::string(text)});
    // At 100001 lines the oldest 50000 go and 50001 stay, so an index saved earlier for contains()
    // then points at a later line.
    if (s.lines.size() > 100000) s.lines.erase(s.lines.begin(), s.lines.begin() + 50000);
    // A string_view need not end in a null, so its length is passed as the precision.
    if (echo) std::fprintf(stderr, "%s%.*s\n", prefix(level), int(text.size()), text.data());
}
} // namespace

void Log::write(LogLevel level, std::string_view text) { keep(level, text, state().enabled || state().echo_always); }
void Log::data_loss(std::string_view text) { keep(LogLevel::Error, text, true); }

void Log::set_enabled(bool on) { state().enabled = on; }
bool Log::enabled() { return state().enabled; }
void Log::set_echo_always(bool on) { state().echo_always = on; }
const std::vector<LogLine>& Log::lines() { return state().lines; }
void Log::clear() { state().lines.clear(); }

bool Log::contains(std::string_view needle, size_t from) {
    const auto& l = state().lines;
    for (size_t i = from; i < l.size(); ++i)
        if (l[i].text.find(needle) != std::string::npos) return true;
    return false;
}

} // namespace engine
