/*
 * Runs a small command language against the live program, from a script or one line at a time.
 * execute() splits a line into words, turns value words into typed values and picks the command.
 * Commands that read, set or call go through resolve(), which follows a dotted path to a
 * reflection node or a stored JSON value. Commands that let time pass step frames through App, so
 * they stop when the program quits. Failures travel back as false plus a message, and run_script()
 * ends at the first one.
 */
#include "engine/app/Console.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/app/App.h"
#include "engine/app/ConsoleMouse.h"
#include "engine/app/StateDump.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/KeyMap.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/ReflectedJson.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/Button.h"

namespace engine {

namespace {

// One dotted part of a path with the indices that follow it: "items[2][0].x" becomes {items, [2,
// 0]} and {x, []}.
struct Segment {
    std::string name;
    std::vector<size_t> indices;
};

// Splits the part of a path after its head. An empty string gives no segments, and one that starts
// with '[' gives a first segment with an empty name, which the walkers treat as indexing the
// current value.
bool parse_segments(const std::string& rest, std::vector<Segment>& out, std::string& error) {
    size_t i = 0;
    while (i < rest.size()) {
        Segment s;
        while (i < rest.size() && rest[i] != '.' && rest[i] != '[') s.name += rest[i++];
        while (i < rest.size() && rest[i] == '[') {
            size_t close = rest.find(']', i);
            if (close == std::string::npos) { error = "missing ] in path"; return false; }
            std::string num = rest.substr(i + 1, close - i - 1);
            char* end = nullptr;
            long v = std::strtol(num.c_str(), &end, 10);
            // The whole text between the brackets has to be a number, so "[]", "[2x]" and "[-1]"
            // are refused before the cast to an unsigned index.
            if (num.empty() || *end || v < 0) { error = "bad index [" + num + "]"; return false; }
            s.indices.push_back(size_t(v));
            i = close + 1;
        }
        out.push_back(std::move(s));
        if (i < rest.size() && rest[i] == '.') ++i;
    }
    return true;
}

// Integers are tested before is_number(), which is true for them as well; the other order would
// turn them into doubles. Arrays and objects come back as their JSON text.
Value json_to_value(const nlohmann::json& j) {
    if (j.is_boolean()) return Value(j.get<bool>());
    if (j.is_number_integer() || j.is_number_unsigned()) return Value(j.get<long long>());
    if (j.is_number()) return Value(j.get<double>());
    if (j.is_string()) return Value(j.get<std::string>());
    if (j.is_null()) return Value();
    return Value(j.dump());
}

// Works on its own copy of the document and narrows it step by step, so nothing here reaches the
// stored data. With no segments the whole document is returned as text.
bool walk_json(nlohmann::json j, const std::vector<Segment>& segs, Value& out, std::string& error) {
    for (auto& s : segs) {
        if (!s.name.empty()) {
            if (j.is_array() && (s.name == "length" || s.name == "Count")) {
                j = nlohmann::json(j.size());
                continue;
            }
            if (!j.is_object() || !j.contains(s.name)) { error = "no stored value '" + s.name + "'"; return false; }
            // The child is copied into a temporary first, because it lives inside the j that is
            // being replaced.
            j = nlohmann::json(j[s.name]);
        }
        for (size_t idx : s.indices) {
            if (!j.is_array() || idx >= j.size()) { error = "index " + std::to_string(idx) + " out of range"; return false; }
            j = nlohmann::json(j[idx]);
        }
    }
    out = json_to_value(j);
    return true;
}

// Prefers a component that is active and enabled, and settles for the first other match if there
// is none. One being destroyed is never returned. With `on` set, just that object's components are
// looked at.
Component* find_component_by_type(const std::string& type, GameObject* on = nullptr) {
    Component* fallback = nullptr;
    auto consider = [&](Component* c) -> Component* {
        if (!c || c->destroying() || c->type_name() != type) return nullptr;
        if (c->isActiveAndEnabled()) return c;
        if (!fallback) fallback = c;
        return nullptr;
    };
    if (on) {
        for (auto& c : on->components())
            if (Component* hit = consider(c.get())) return hit;
        return fallback;
    }
    for (Component* c : World::get().components())
        if (Component* hit = consider(c)) return hit;
    return fallback;
}

// Expects a leading '/', which is cut off unchecked. Several roots may share a name, so the search
// goes on past a match that is inactive in the hierarchy and returns the first such match if no
// active one turns up.
GameObject* find_object_by_path(const std::string& path) {
    // "/A/B/C": a root named A, then children.
    std::string p = path.substr(1);
    auto slash = p.find('/');
    std::string head = p.substr(0, slash);
    GameObject* fallback = nullptr;
    for (auto& o : World::get().objects()) {
        if (o->transform()->parent() || o->name != head || o->destroying()) continue;
        GameObject* hit = o.get();
        // Without a second slash the root itself is the hit; otherwise the text after it, "B/C"
        // for "/A/B/C", is searched from the root's transform.
        if (slash != std::string::npos) {
            Transform* t = o->transform()->Find(p.substr(slash + 1));
            hit = t ? t->gameObject() : nullptr;
        }
        if (!hit) continue;
        if (hit->activeInHierarchy()) return hit;
        if (!fallback) fallback = hit;
    }
    return fallback;
}

// Walks reflected members from a node.
ReflectNodePtr descend(ReflectNodePtr node, const Segment& s, std::string& error) {
    // Takes the name first and the indices after it, each step replacing the node by the one
    // below. An empty name skips straight to the indices.
    if (!s.name.empty()) {
        if (!node) { error = "no value"; return nullptr; }
        // Arrays answer to both names for their size; this has to come before the record test,
        // which would refuse an array.
        if (node->kind() == ReflectNode::Kind::Array && (s.name == "length" || s.name == "Count")) {
            return std::make_unique<reflect_detail::ConstNode>(Value((long long)node->size()));
        }
        if (node->kind() != ReflectNode::Kind::Record) { error = "'" + s.name + "' is not a member of a value"; return nullptr; }
        ReflectFinder f(s.name);
        node->members(f);
        if (!f.found) { error = "no member '" + s.name + "'"; return nullptr; }
        node = std::move(f.found);
    }
    for (size_t idx : s.indices) {
        if (!node || node->kind() != ReflectNode::Kind::Array) { error = "'" + s.name + "' is not an array"; return nullptr; }
        if (idx >= node->size()) { error = "index " + std::to_string(idx) + " out of range (size " + std::to_string(node->size()) + ")"; return nullptr; }
        node = node->element(idx);
    }
    return node;
}

// Stands for a component's enabled flag as a scalar, so a path can end in it without going through
// the component's reflected members. A value that does not read as a bool leaves the flag
// unchanged.
class EnabledNode : public ReflectNode {
public:
    explicit EnabledNode(Component* c) : c_(c) {}
    Kind kind() const override { return Kind::Scalar; }
    Value get() const override { return Value(bool(c_->enabled)); }
    bool set(const Value& v) override {
        bool b;
        if (!value_to_bool(v, b)) return false;
        c_->enabled = b;
        return true;
    }
private:
    Component* c_;
};

// Makes a component the record at the top of a path; its members are those that the Reflect walk
// of the component reports. It borrows the component, so a node is meant to be used at once and
// not kept across frames.
class ComponentNode : public ReflectNode {
public:
    explicit ComponentNode(Component* c) : c_(c) {}
    Kind kind() const override { return Kind::Record; }
    void members(Reflect& r) const override { r.walk(*c_); }
private:
    Component* c_;
};

// `from` is the first segment that names a member: 0 when the path's head already named the
// component, 1 when the first segment did.
ReflectNodePtr component_member(Component* c, const std::vector<Segment>& segs, size_t from, std::string& error) {
    if (from >= segs.size()) { error = "path names a component, not a value"; return nullptr; }
    ReflectNodePtr node;
    // Caught before the reflected members are searched. The flag is a scalar, so a further name
    // after it fails in descend().
    if (segs[from].name == "enabled" && segs[from].indices.empty()) {
        node = std::make_unique<EnabledNode>(c);
        ++from;
    } else {
        node = std::make_unique<ComponentNode>(c);
    }
    for (size_t i = from; i < segs.size(); ++i) {
        node = descend(std::move(node), segs[i], error);
        if (!node) return nullptr;
    }
    return node;
}

// Transform values of an object path: position, rotation (Euler), localScale, ...
class TransformValueNode : public ReflectNode {
public:
    TransformValueNode(Transform* t, std::string which) : t_(t), which_(std::move(which)) {}
    Kind kind() const override { return Kind::Record; }
    // Reads afresh at each call. Names not tested here fall through to localScale, which relies on
    // resolve() passing just the names in its own list.
    Vector3 read() const {
        if (which_ == "position") return t_->position();
        if (which_ == "localPosition") return t_->localPosition();
        if (which_ == "rotation" || which_ == "eulerAngles") return t_->eulerAngles();
        if (which_ == "localRotation" || which_ == "localEulerAngles") return t_->localEulerAngles();
        if (which_ == "forward") return t_->forward();
        if (which_ == "right") return t_->right();
        return t_->localScale();
    }
    void write(const Vector3& v) {
        if (which_ == "position") t_->set_position(v);
        else if (which_ == "localPosition") t_->set_localPosition(v);
        else if (which_ == "rotation" || which_ == "eulerAngles") t_->set_eulerAngles(v);
        else if (which_ == "localRotation" || which_ == "localEulerAngles") t_->set_localEulerAngles(v);
        else if (which_ == "localScale") t_->set_localScale(v);
    }
    Value get() const override {
        Vector3 v = read();
        std::ostringstream s;
        s << v;
        return Value(s.str());
    }
    // Gives a node for x, y or z, or null for another name. The node keeps a pointer to this
    // object, which therefore has to outlive it.
    ReflectNodePtr axis(const std::string& n) {
        int a = n == "x" ? 0 : n == "y" ? 1 : n == "z" ? 2 : -1;
        if (a < 0) return nullptr;
        struct Axis : ReflectNode {
            TransformValueNode* owner; int axis;
            Axis(TransformValueNode* o, int ax) : owner(o), axis(ax) {}
            Kind kind() const override { return Kind::Scalar; }
            Value get() const override { return Value(double(owner->read()[axis])); }
            bool set(const Value& v) override {
                double d;
                if (!value_to_double(v, d)) return false;
                // The setters take a whole vector, so one axis is changed by reading all three,
                // replacing one and writing them back: setting y to 5 on (1, 2, 3) writes (1, 5,
                // 3).
                Vector3 cur = owner->read();
                cur[axis] = float(d);
                owner->write(cur);
                return true;
            }
        };
        return std::make_unique<Axis>(this, a);
    }
private:
    Transform* t_;
    std::string which_;
};

// A scalar backed by two functions. With an empty setter it is read-only and set() reports
// failure.
class FnNode : public ReflectNode {
public:
    FnNode(std::function<Value()> g, std::function<bool(const Value&)> s) : g_(std::move(g)), s_(std::move(s)) {}
    Kind kind() const override { return Kind::Scalar; }
    Value get() const override { return g_(); }
    bool set(const Value& v) override { return s_ ? s_(v) : false; }
private:
    std::function<Value()> g_;
    std::function<bool(const Value&)> s_;
};

// The node refers to the float itself, so f has to outlive it; resolve() uses it for the fields of
// Time.
ReflectNodePtr float_node(float& f) {
    return std::make_unique<FnNode>([&f] { return Value(double(f)); },
                                    [&f](const Value& v) { double d; if (!value_to_double(v, d)) return false; f = float(d); return true; });
}

// A count of frames: digits only, not negative.
bool parse_count(const std::string& word, long long& n, std::string& error) {
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE from an
    // earlier call would make a good number fail.
    errno = 0;
    n = std::strtoll(word.c_str(), &end, 10);
    if (word.empty() || *end || errno == ERANGE || n < 0) {
        error = "'" + word + "' is not a frame count (a whole number, 0 or more)";
        return false;
    }
    return true;
}

// Seconds or a tolerance: a finite number, not negative.
bool parse_amount(const std::string& word, const char* what, double& d, std::string& error) {
    char* end = nullptr;
    d = std::strtod(word.c_str(), &end);
    // strtod also accepts "inf" and "nan", which would give a wait without end or a comparison
    // that never holds; both are refused here.
    if (word.empty() || *end || !std::isfinite(d) || d < 0) {
        error = "'" + word + "' is not " + what + " (a finite number, 0 or more)";
        return false;
    }
    return true;
}

} // namespace

Console& Console::get() {
    static Console c;
    return c;
}

// Null for a path without a leading slash and for "/" alone, which names no object.
GameObject* Console::find_object(const std::string& path) {
    return path.size() > 1 && path[0] == '/' ? find_object_by_path(path) : nullptr;
}

// Registering a name again replaces the earlier finder. The finder runs each time a path is
// resolved, so it may return null while its component does not exist.
void Console::add_root(const std::string& name, std::function<Component*()> find) { roots_[name] = std::move(find); }

// Resolution shared by read, write and call. For Save and Prefs, `json_out` is used instead of a node.
struct Resolved {
    ReflectNodePtr node;
    // Owns what an axis node in `node` points to, so the two have to stay in the same Resolved for
    // as long as the node is used.
    std::unique_ptr<TransformValueNode> transform_holder;
    bool is_json = false;
    Value json_value;
};

// The order of the cases decides what a head means: the built-in names come first, then the
// registered roots, then object paths, and last a component type searched through the world. A
// registered root named "Time" would therefore never be reached.
static bool resolve(const std::map<std::string, std::function<Component*()>>& roots, const std::string& path,
                    Resolved& r, std::string& error) {
    std::string head, rest;
    if (!path.empty() && path[0] == '/') {
        // An object path keeps its slashes and ends at the first dot: "/A/B.position.x" gives the
        // head "/A/B" and the rest "position.x".
        auto dot = path.find('.');
        head = path.substr(0, dot);
        rest = dot == std::string::npos ? "" : path.substr(dot + 1);
    } else {
        size_t cut = path.find_first_of(".[");
        head = path.substr(0, cut);
        // A dot is dropped but a bracket is kept, since parse_segments() needs it: "Save.a" leaves
        // "a", while "Save[0]" leaves "[0]".
        rest = cut == std::string::npos ? "" : path.substr(cut + (path[cut] == '.' ? 1 : 0));
    }
    std::vector<Segment> segs;
    if (!parse_segments(rest, segs, error)) return false;

    if (head == "Save" || head == "Prefs") {
        r.is_json = true;
        // The walk runs on a snapshot and yields a plain value without a node, which is why
        // write() and call() refuse these paths.
        nlohmann::json j = head == "Save" ? SaveFile::snapshot() : Prefs::snapshot();
        return walk_json(j, segs, r.json_value, error);
    }
    if (head == "Time") {
        if (segs.size() != 1) { error = "Time needs one field"; return false; }
        const std::string& n = segs[0].name;
        // The time scale is set through its setter, while the float fields below are written in
        // place.
        if (n == "timeScale")
            r.node = std::make_unique<FnNode>([] { return Value(double(Time::timeScale)); },
                                              [](const Value& v) {
                                                  double d;
                                                  if (!value_to_double(v, d)) return false;
                                                  Time::setTimeScale(d);
                                                  return true;
                                              });
        else if (n == "deltaTime") r.node = float_node(Time::deltaTime);
        else if (n == "time") r.node = float_node(Time::time);
        else if (n == "unscaledDeltaTime") r.node = float_node(Time::unscaledDeltaTime);
        else if (n == "realtimeSinceStartup") r.node = float_node(Time::realtimeSinceStartup);
        else if (n == "timeSinceLevelLoad") r.node = float_node(Time::timeSinceLevelLoad);
        else if (n == "fixedDeltaTime") r.node = float_node(Time::fixedDeltaTime);
        else if (n == "frameCount") r.node = std::make_unique<reflect_detail::ConstNode>(Value(Time::frameCount));
        else { error = "no Time field '" + n + "'"; return false; }
        return true;
    }
    if (head == "App") {
        // A quit asked for by the game (a Quit button) stops the frames; the script can still check it.
        if (segs.size() != 1 || segs[0].name != "quitting") { error = "App has one field, quitting"; return false; }
        r.node = std::make_unique<reflect_detail::ConstNode>(Value(App::get().quitting()));
        return true;
    }
    if (head == "Scene") {
        if (segs.size() != 1) { error = "Scene needs one field"; return false; }
        if (segs[0].name == "active") {
            r.node = std::make_unique<reflect_detail::ConstNode>(Value((long long)SceneManager::GetActiveScene().buildIndex));
        } else if (segs[0].name == "loaded") {
            std::string names;
            for (auto& n : SceneManager::LoadedNames()) names += (names.empty() ? "" : ",") + n;
            r.node = std::make_unique<reflect_detail::ConstNode>(Value(names));
        } else if (segs[0].name == "count") {
            r.node = std::make_unique<reflect_detail::ConstNode>(Value((long long)SceneManager::LoadedNames().size()));
        } else {
            error = "no Scene field '" + segs[0].name + "'";
            return false;
        }
        return true;
    }
    if (auto it = roots.find(head); it != roots.end()) {
        // The finder is asked now, not at registration, so a root can come and go between
        // commands.
        Component* c = it->second();
        if (!c) { error = "'" + head + "' is not present"; return false; }
        r.node = component_member(c, segs, 0, error);
        return bool(r.node);
    }
    if (!head.empty() && head[0] == '/') {
        GameObject* o = find_object_by_path(head);
        if (!o) { error = "no object " + head; return false; }
        if (segs.empty()) {
            r.node = std::make_unique<reflect_detail::ConstNode>(Value(o->name));
            return true;
        }
        const std::string& n = segs[0].name;
        if (n == "activeSelf") {
            r.node = std::make_unique<FnNode>([o] { return Value(o->activeSelf()); },
                                              [o](const Value& v) { bool b; if (!value_to_bool(v, b)) return false; o->SetActive(b); return true; });
            return true;
        }
        if (n == "activeInHierarchy") { r.node = std::make_unique<reflect_detail::ConstNode>(Value(o->activeInHierarchy())); return true; }
        if (n == "tag") { r.node = std::make_unique<reflect_detail::ConstNode>(Value(o->tag)); return true; }
        if (n == "layer") { r.node = std::make_unique<reflect_detail::ConstNode>(Value((long long)o->layer)); return true; }
        if (n == "childCount") { r.node = std::make_unique<reflect_detail::ConstNode>(Value((long long)o->transform()->childCount())); return true; }
        static const char* tv[] = {"position", "localPosition", "rotation", "eulerAngles", "localRotation",
                                   "localEulerAngles", "localScale", "forward", "right"};
        for (const char* w : tv) {
            if (n != w) continue;
            r.transform_holder = std::make_unique<TransformValueNode>(o->transform(), n);
            // Without an axis the vector is read once and returned as text; a single axis gets a
            // node that can write back.
            if (segs.size() == 1) {
                r.node = std::make_unique<reflect_detail::ConstNode>(r.transform_holder->get());
                return true;
            }
            r.node = r.transform_holder->axis(segs[1].name);
            if (!r.node || segs.size() > 2) { error = "bad vector member in " + path; return false; }
            return true;
        }
        // A name that is none of the object's own values is taken as a component type on that
        // object, so the members start at segment 1.
        Component* c = find_component_by_type(n, o);
        if (!c) { error = "no component " + n + " on " + head; return false; }
        r.node = component_member(c, segs, 1, error);
        return bool(r.node);
    }
    Component* c = find_component_by_type(head);
    if (!c) { error = "no live " + head; return false; }
    r.node = component_member(c, segs, 0, error);
    return bool(r.node);
}

// A path that ends in an array reads as its size, and one that ends in a record as its JSON text,
// so both can still be printed and compared. Operations have no value and are refused.
bool Console::read(const std::string& path, Value& out, std::string& error) {
    Resolved r;
    if (!resolve(roots_, path, r, error)) return false;
    if (r.is_json) { out = r.json_value; return true; }
    if (r.node->kind() == ReflectNode::Kind::Array) { out = Value((long long)r.node->size()); return true; }
    if (r.node->kind() == ReflectNode::Kind::Record) { out = Value(reflected_to_json(*r.node).dump()); return true; }
    if (r.node->kind() == ReflectNode::Kind::Method) { error = path + " is an operation"; return false; }
    out = r.node->get();
    return true;
}

bool Console::write(const std::string& path, const Value& v, std::string& error) {
    Resolved r;
    if (!resolve(roots_, path, r, error)) return false;
    if (r.is_json || !r.node || !r.node->set(v)) {
        error = "cannot set " + path + " to " + to_string(v);
        return false;
    }
    return true;
}

// Only a node of kind Method can be called. The operation's own message is kept and prefixed with
// the path, so a script's failure shows which call it was.
bool Console::call(const std::string& path, const std::vector<Value>& args, Value& result, std::string& error) {
    Resolved r;
    if (!resolve(roots_, path, r, error)) return false;
    if (!r.node || r.node->kind() != ReflectNode::Kind::Method) { error = path + " is not an operation"; return false; }
    if (!r.node->call(args, result, error)) { error = path + ": " + error; return false; }
    return true;
}

// Splits at white space outside quotes. Quoted and unquoted pieces that touch form one word, and
// an unclosed quote gives no words and an error.
std::vector<std::string> Console::split_words(const std::string& line, std::string& error) {
    std::vector<std::string> words;
    std::string cur;
    bool in_word = false;
    char quote = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        char ch = line[i];
        if (quote) {
            if (ch == quote) { quote = 0; continue; }
            // A backslash escapes the next character inside double quotes only; in single quotes
            // it is an ordinary character.
            if (ch == '\\' && quote == '"' && i + 1 < line.size()) { cur += line[++i]; continue; }
            cur += ch;
            continue;
        }
        // A # starts a comment only where a word could begin, so "a#b" stays one word.
        if (ch == '#' && !in_word) break;
        if (ch == '"' || ch == '\'') {
            quote = ch;
            // Set even before a character is read, so that an empty pair of quotes still counts as
            // a word.
            in_word = true;
            // Keep a marker so a quoted word stays a string: "\x01" prefix is dropped by parse_value.
            if (cur.empty()) cur += '\x01';
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(ch))) {
            if (in_word) { words.push_back(cur); cur.clear(); in_word = false; }
            continue;
        }
        cur += ch;
        in_word = true;
    }
    if (quote) { error = "unclosed quote"; return {}; }
    if (in_word) words.push_back(cur);
    return words;
}

// For words used as plain text, such as paths, names and file names, which do not go through
// parse_value() and would otherwise carry the marker into a lookup.
static std::string unmark(const std::string& w) { return !w.empty() && w[0] == '\x01' ? w.substr(1) : w; }

// Tries the narrowest reading first: 5 becomes an integer, 5.5 a double, and 5x stays text. A
// quoted "5" or "true" carries the marker and is returned as text before these tests.
Value Console::parse_value(const std::string& word) {
    if (!word.empty() && word[0] == '\x01') return Value(word.substr(1));
    if (word == "true") return Value(true);
    if (word == "false") return Value(false);
    if (word == "none") return Value();
    char* end = nullptr;
    long long i = std::strtoll(word.c_str(), &end, 10);
    if (!word.empty() && *end == 0) return Value(i);
    double d = std::strtod(word.c_str(), &end);
    if (!word.empty() && *end == 0) return Value(d);
    return Value(word);
}

// Two strings are compared as text, so "10" < "9" holds. Two values that are not strings are
// compared as numbers if both convert, and so is a mixed pair.
bool Console::compare(const Value& a, const std::string& op, const Value& b, std::string& error) {
    double x, y;
    bool numeric = !std::holds_alternative<std::string>(a) && !std::holds_alternative<std::string>(b) &&
                   value_to_double(a, x) && value_to_double(b, y);
    if (!numeric && std::holds_alternative<std::string>(a) != std::holds_alternative<std::string>(b)) {
        // A stored number against a quoted number, or the like: compare as numbers when both read as such.
        numeric = value_to_double(a, x) && value_to_double(b, y);
    }
    if (op.rfind("~=", 0) == 0) {
        double tol = 1e-4;
        // The tolerance is written onto the operator: "~=0.01" accepts a difference up to 0.01,
        // and a bare "~=" uses 1e-4.
        if (op.size() > 2 && !parse_amount(op.substr(2), "a tolerance", tol, error)) return false;
        if (!numeric) { error = "~= needs numbers"; return false; }
        return std::fabs(x - y) <= tol;
    }
    if (numeric) {
        // The slack is applied so that the operators agree with each other: 1 and 1.00005 count as
        // equal, so "<" is false for them and "<=" is true.
        const double eps = 1e-4;
        if (op == "==") return std::fabs(x - y) <= eps;
        if (op == "!=") return std::fabs(x - y) > eps;
        if (op == "<") return x < y - eps;
        if (op == "<=") return x <= y + eps;
        if (op == ">") return x > y + eps;
        if (op == ">=") return x >= y - eps;
    } else {
        std::string s = to_string(a), t = to_string(b);
        if (op == "==") return s == t;
        if (op == "!=") return s != t;
        if (op == "<") return s < t;
        if (op == "<=") return s <= t;
        if (op == ">") return s > t;
        if (op == ">=") return s >= t;
    }
    error = "unknown operator " + op;
    return false;
}

// Asks done() before the first frame, so a condition that already holds costs no time and a
// timeout of 0 checks once. Time is counted as the fixed frame time per step, not by the clock. A
// quit during a frame ends the wait with an error before done() is asked again.
bool Console::run_frames_until(const std::function<bool()>& done, float timeout, std::string& error) {
    float elapsed = 0;
    App& app = App::get();
    while (!done()) {
        if (elapsed >= timeout) { error = "timed out after " + std::to_string(timeout) + " s"; return false; }
        app.step();
        elapsed += app.frame_dt();
        if (app.quitting()) { error = "the program quit"; return false; }
    }
    return true;
}

// `error` has to be empty on entry: the split is judged by it, because an empty word list alone
// just means a blank or comment line, which succeeds.
bool Console::execute(const std::string& line, std::string& error) {
    auto words = split_words(line, error);
    if (!error.empty()) return false;
    if (words.empty()) return true;
    const std::string cmd = words[0];
    auto need = [&](size_t n) {
        if (words.size() < n + 1) { error = cmd + " needs " + std::to_string(n) + " argument(s)"; return false; }
        return true;
    };
    auto emit = [&](const std::string& s) { if (out) out(s); else std::cout << s << std::endl; };
    App& app = App::get();

    if (cmd == "frames") {
        if (!need(1)) return false;
        long long n = 0;
        if (!parse_count(words[1], n, error)) return false;
        // A quit ends the frames early without failing the command, so a script can still check
        // afterwards that the quit happened.
        for (long long i = 0; i < n && !app.quitting(); ++i) app.step();
        return true;
    }
    if (cmd == "wait") {
        if (!need(1)) return false;
        double secs = 0;
        if (!parse_amount(words[1], "a time in seconds", secs, error)) return false;
        double elapsed = 0;
        // The slack stops rounding from adding a frame: at a frame time of 0.01, stored as a
        // float, 100 steps sum to about 0.99999998, and a wait of 1 s would otherwise take a
        // 101st.
        while (elapsed + 1e-6 < secs && !app.quitting()) { app.step(); elapsed += app.frame_dt(); }
        return true;
    }
    if (cmd == "until" || cmd == "expect") {
        if (!need(3)) return false;
        std::string path = unmark(words[1]), op = words[2];
        Value want = parse_value(words[3]);
        static const char* kOps[] = {"==", "!=", "<", "<=", ">", ">="};
        double tol = 0;
        // The operator is checked before waiting; otherwise "until" would step frames up to its
        // timeout over a misspelt one.
        if (op.rfind("~=", 0) == 0 ? op.size() > 2 && !parse_amount(op.substr(2), "a tolerance", tol, error)
                                   : std::find(std::begin(kOps), std::end(kOps), op) == std::end(kOps)) {
            if (error.empty()) error = "unknown operator " + op;
            return false;
        }
        double timeout = 30;
        if (cmd == "until" && words.size() > 4 && !parse_amount(words[4], "a timeout in seconds", timeout, error))
            return false;
        if (words.size() > (cmd == "until" ? 5u : 4u)) { error = "unexpected '" + words.back() + "' after the value"; return false; }
        // A path that cannot be read counts as not fulfilled rather than as a fatal error, so
        // "until" can wait for an object that does not exist yet. `why` receives the reason for
        // the latest failure.
        auto check = [&](std::string& why) {
            Value got;
            std::string e;
            if (!read(path, got, e)) { why = e; return false; }
            std::string ce;
            bool ok = compare(got, op, want, ce);
            if (!ce.empty()) { why = ce; return false; }
            if (!ok) why = path + " = " + to_string(got) + ", expected " + op + " " + to_string(want);
            return ok;
        };
        if (cmd == "expect") {
            std::string why;
            if (!check(why)) { error = why; return false; }
            return true;
        }
        std::string why;
        if (!run_frames_until([&] { return check(why); }, float(timeout), error)) {
            // Adds the last check's reason, so a timeout also reports the value that was found.
            error += ": " + why;
            return false;
        }
        return true;
    }
    if (cmd == "print") {
        if (!need(1)) return false;
        Value v;
        if (!read(unmark(words[1]), v, error)) return false;
        emit(unmark(words[1]) + " = " + to_string(v));
        return true;
    }
    if (cmd == "set") {
        if (!need(2)) return false;
        return write(unmark(words[1]), parse_value(words[2]), error);
    }
    if (cmd == "call") {
        if (!need(1)) return false;
        std::vector<Value> args;
        for (size_t i = 2; i < words.size(); ++i) args.push_back(parse_value(words[i]));
        Value result;
        if (!call(unmark(words[1]), args, result, error)) return false;
        // An operation that returns nothing leaves an empty value, and then no line is printed.
        if (!std::holds_alternative<std::monostate>(result)) emit(unmark(words[1]) + " = " + to_string(result));
        return true;
    }
    if (cmd == "click") {
        if (!need(1)) return false;
        std::string label = unmark(words[1]);
        bool seen = false;
        // Several buttons may share a name or label, so each match is tried until one accepts the
        // press. `seen` tells a button that refused from one that does not exist.
        for (Button* b : World::get().find_all<Button>()) {
            if (b->gameObject()->name != label && b->label() != label) continue;
            seen = true;
            if (b->Press()) return true;
        }
        error = seen ? "button '" + label + "' cannot be pressed now" : "no button '" + label + "'";
        return false;
    }
    if (cmd == "key" || cmd == "button") {
        if (!need(2)) return false;
        std::string name = unmark(words[1]), what = words[2];
        if (cmd == "key" ? !KeyMap::isKeyName(name) : !Input::IsKnownButton(name)) {
            error = "no " + cmd + " named '" + name + "'";
            return false;
        }
        // A tap posts the press and the release one after the other, with no frame stepped in
        // between; to hold a key, a script sends "down", steps frames and then sends "up".
        auto post = [&](bool down) { if (cmd == "key") Input::PostKey(name, down); else Input::PostButton(name, down); };
        if (what == "down") post(true);
        else if (what == "up") post(false);
        else if (what == "tap") { post(true); post(false); }
        else { error = "expected down, up or tap"; return false; }
        return true;
    }
    if (cmd == "axis") {
        if (!need(2)) return false;
        std::string name = unmark(words[1]);
        if (!Input::IsKnownAxis(name)) { error = "no axis named '" + name + "'"; return false; }
        char* end = nullptr;
        double v = std::strtod(words[2].c_str(), &end);
        if (words[2].empty() || *end || !std::isfinite(v)) { error = "'" + words[2] + "' is not an axis value"; return false; }
        Input::SetAxis(name, float(v), "console");
        return true;
    }
    // The path finder is passed along because it lives in this file's unnamed namespace and cannot
    // be named elsewhere.
    if (cmd == "mouse") return mouse_command(words, find_object_by_path, error);
    if (cmd == "load-scene") {
        if (!need(1)) return false;
        std::string s = unmark(words[1]);
        bool additive = words.size() > 2 && words[2] == "additive";
        char* end = nullptr;
        long idx = std::strtol(s.c_str(), &end, 10);
        // Text that is a number from start to end is taken as a build index, anything else as a
        // scene name.
        bool by_index = !s.empty() && *end == 0;
        if (!by_index) idx = SceneManager::BuildIndexOf(s);
        if (idx < 0 || SceneManager::NameOf(int(idx)).empty()) { error = "no scene " + s; return false; }
        // Adding a scene that is loaded already succeeds without loading it again; a load without
        // "additive" goes ahead even then.
        if (additive && SceneManager::IsLoaded(int(idx))) return true;
        auto op = SceneManager::LoadSceneAsync(int(idx), additive ? LoadSceneMode::Additive : LoadSceneMode::Single);
        // The load is asynchronous, so frames are stepped until it reports done, for at most 60 s
        // of frame time. The next command then finds the scene in place.
        return run_frames_until([&] { return op->isDone; }, 60, error);
    }
    if (cmd == "screenshot") {
        if (!need(1)) return false;
        Presenter* p = app.presenter();
        if (!p) { error = "screenshots need a window (run without --headless, or under SDL_VIDEODRIVER=offscreen)"; return false; }
        if (!p->screenshot(unmark(words[1]))) { error = "could not write " + unmark(words[1]); return false; }
        return true;
    }
    if (cmd == "dump") {
        if (!need(1)) return false;
        std::ofstream f(unmark(words[1]));
        if (!f) { error = "cannot write " + unmark(words[1]); return false; }
        f << dump_world_json().dump(1) << "\n";
        return true;
    }
    if (cmd == "log") {
        if (!need(1)) return false;
        std::string pattern = unmark(words[1]);
        bool found = Log::contains(pattern, log_mark_);
        // Moved to the end of the log whether or not the line was found, and only after the search
        // has used the old mark. A later "log" thus starts behind what this one covered.
        log_mark_ = Log::lines().size();
        if (!found) { error = "no log line containing '" + pattern + "'"; return false; }
        return true;
    }
    if (cmd == "quit") {
        // Two flags are needed: this one makes run_script() stop reading lines, while the App's
        // ends the stepping of frames. A quit asked for by the game sets just the latter, so the
        // script goes on and can check it.
        quit_requested = true;
        app.request_quit();
        return true;
    }
    error = "unknown command '" + cmd + "'";
    return false;
}

// Returns 0 when the lines succeed or the script quits, and 1 at the first failure, which is
// reported with its line number counted from 1. Blank and comment lines count too, so the number
// matches the file.
int Console::run_script(const std::string& path) {
    std::ifstream f(path);
    if (!f) {
        std::cerr << "cannot open script " << path << std::endl;
        return 1;
    }
    std::string line;
    int n = 0;
    while (std::getline(f, line)) {
        ++n;
        std::string error;
        if (!execute(line, error)) {
            std::cerr << path << ":" << n << ": " << line << "\n  failed: " << error << std::endl;
            return 1;
        }
        if (quit_requested) break;
    }
    return 0;
}

} // namespace engine
