#pragma once
// The engine's log: lines go to stderr while enabled, and are always kept for tests and the console.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    static void write(LogLevel level, std::string_view text);
    // An error that loses the player's data (a save that cannot be written): on stderr even while disabled.
    static void data_loss(std::string_view text);

    // Switched off for the player by the home scene; capture continues.
    static void set_enabled(bool on);
    static bool enabled();
    // Echo to stderr even while disabled (tests and headless scripts want to see everything).
    static void set_echo_always(bool on);

    static const std::vector<LogLine>& lines();
    static void clear();
    // True when a line containing `needle` was written at index >= from.
    static bool contains(std::string_view needle, size_t from = 0);
};

} // namespace engine
