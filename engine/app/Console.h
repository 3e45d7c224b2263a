#pragma once
// The console: one command a line, typed in the game or run from a script.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"

namespace engine {

class Component;
class GameObject;

class Console {
public:
    static Console& get();

    // Runs one line; false with `error` set when the command fails.
    bool execute(const std::string& line, std::string& error);
    // Runs a script file; returns the exit status (0 ok, 1 a failed line, named in the message).
    int run_script(const std::string& path);
    // Output of print and friends (stdout by default).
    std::function<void(const std::string&)> out;

    // Named roots for paths, e.g. "Curtain" -> the curtain's group.
    void add_root(const std::string& name, std::function<Component*()> find);

    // Path reads and writes, shared with tests.
    bool read(const std::string& path, Value& out, std::string& error);
    bool write(const std::string& path, const Value& v, std::string& error);
    bool call(const std::string& path, const std::vector<Value>& args, Value& result, std::string& error);

    // The object an object path ("/Root/Child") names, as the commands find it: the first active match, else the
    // first inactive one; null when none.
    static GameObject* find_object(const std::string& path);

    static std::vector<std::string> split_words(const std::string& line, std::string& error);
    static Value parse_value(const std::string& word);
    // "==", "!=", "<", "<=", ">", ">=", "~=TOL".
    static bool compare(const Value& a, const std::string& op, const Value& b, std::string& error);

    bool quit_requested = false;

private:
    bool run_frames_until(const std::function<bool()>& done, float timeout, std::string& error);
    std::map<std::string, std::function<Component*()>> roots_;
    size_t log_mark_ = 0;
};

} // namespace engine
