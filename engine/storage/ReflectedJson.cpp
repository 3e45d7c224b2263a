/*
 * Converts reflected values to JSON and back by recursion over their nodes. Scalars end the
 * recursion, arrays recurse by element, and a record is handed a Writer or Reader whose visit()
 * converts one member and calls back into the same two functions. The value a field holds now
 * decides which JSON kind it accepts. A mismatch throws, and fields read before that point keep
 * their new values, so a caller that needs all or nothing should read into a temporary.
 */
#include "engine/storage/ReflectedJson.h"

#include <string>

namespace engine {

namespace {

// 302 is the library's id for a value of the wrong type. Passing `j` lets a build with
// JSON_DIAGNOSTICS add its place in the document.
[[noreturn]] void mistyped(const nlohmann::json& j, const std::string& what) {
    throw nlohmann::json::type_error::create(302, what, &j);
}

class Writer : public Reflect {
public:
    explicit Writer(nlohmann::json& out) : out_(out) {}
protected:
    void visit(std::string_view name, ReflectNodePtr node) override {
        // Without this test a method would show up as a key holding null.
        if (node->kind() != ReflectNode::Kind::Method) out_[std::string(name)] = reflected_to_json(*node);
    }
private:
    nlohmann::json& out_;
};

class Reader : public Reflect {
public:
    explicit Reader(const nlohmann::json& in) : in_(in) {}
protected:
    void visit(std::string_view name, ReflectNodePtr node) override {
        auto it = in_.find(name);
        // An absent or null entry leaves the field's present value alone. Keys that match no field
        // are never looked at.
        if (it != in_.end() && !it->is_null()) reflected_from_json(*it, *node);
    }
private:
    const nlohmann::json& in_;
};

nlohmann::json scalar(const Value& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<long long>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    // A Value with none of these four kinds, such as std::monostate, is written as null.
    return nullptr;
}

// The stored value as the kind the field holds now, or a type error.
Value scalar_for(const nlohmann::json& j, const Value& current) {
    if (std::holds_alternative<bool>(current)) {
        if (!j.is_boolean()) mistyped(j, "a saved flag must be true or false");
        return j.get<bool>();
    }
    if (std::holds_alternative<long long>(current)) {
        // The JSON kind counts, not the amount: 3.0 parses as a float and is refused here, while
        // the double case below accepts a plain 3.
        if (!j.is_number_integer()) mistyped(j, "a saved whole number must be a whole number");
        return j.get<long long>();
    }
    if (std::holds_alternative<double>(current)) {
        if (!j.is_number()) mistyped(j, "a saved number must be a number");
        return j.get<double>();
    }
    // Text is what remains, because the caller has already filtered out std::monostate.
    if (!j.is_string()) mistyped(j, "a saved text must be a string");
    return j.get<std::string>();
}

} // namespace

nlohmann::json reflected_to_json(const ReflectNode& node) {
    switch (node.kind()) {
    case ReflectNode::Kind::Scalar: return scalar(node.get());
    case ReflectNode::Kind::Record: {
        nlohmann::json j = nlohmann::json::object();
        Writer w(j);
        node.members(w);
        return j;
    }
    case ReflectNode::Kind::Array: {
        nlohmann::json j = nlohmann::json::array();
        for (size_t i = 0; i < node.size(); ++i) j.push_back(reflected_to_json(*node.element(i)));
        return j;
    }
    case ReflectNode::Kind::Method: break;
    }
    return nullptr;
}

nlohmann::json fields_to_json(Component& c) {
    nlohmann::json j = nlohmann::json::object();
    // The writer holds a reference to `j`, so the walk fills the object returned below.
    Writer w(j);
    w.walk(c);
    return j;
}

void reflected_from_json(const nlohmann::json& j, ReflectNode& node) {
    switch (node.kind()) {
    case ReflectNode::Kind::Scalar: {
        Value current = node.get();
        // A read-only value is written for the reader of the file but not taken back.
        if (!std::holds_alternative<std::monostate>(current)) node.set(scalar_for(j, current));
        return;
    }
    case ReflectNode::Kind::Record: {
        if (!j.is_object()) mistyped(j, "a saved record must be an object");
        Reader r(j);
        node.members(r);
        return;
    }
    case ReflectNode::Kind::Array: {
        // The array keeps its length; stored elements fill it from the start.
        if (!j.is_array()) mistyped(j, "a saved list must be an array");
        // With 5 elements and 3 stored, the first three are set and the last two keep their
        // values; with 8 stored, the final three are ignored.
        for (size_t i = 0; i < node.size() && i < j.size(); ++i) reflected_from_json(j[i], *node.element(i));
        return;
    }
    case ReflectNode::Kind::Method: return;
    }
}

} // namespace engine
