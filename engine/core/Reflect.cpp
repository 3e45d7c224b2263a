/*
 * Converts between the Value variant and text, bool or double, and calls reflected methods by name
 * on a game object. call_method() searches the components with a ReflectFinder and runs the node
 * it finds; the converters serve the typed reads and writes of the nodes.
 */
#include "engine/core/Reflect.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"

namespace engine {

CallResult call_method(GameObject& go, std::string_view name, std::string* error) {
    for (auto& comp : go.components()) {
        ReflectFinder f(name);
        f.walk(*comp);
        // A field of the same name does not end the search; the next component is tried.
        if (!f.found || f.found->kind() != ReflectNode::Kind::Method) continue;
        Value result;
        std::string why;
        // The argument list is empty, so a method with parameters fails here with its count
        // message. The first method found settles the result, even when it fails.
        if (f.found->call({}, result, why)) return CallResult::Called;
        if (error) *error = std::move(why);
        return CallResult::Failed;
    }
    return CallResult::NoReceiver;
}

std::string to_string(const Value& v) {
    if (std::holds_alternative<std::monostate>(v)) return "none";
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto* i = std::get_if<long long>(&v)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&v)) {
        char buf[64];
        // Six significant digits are kept: 0.1234567 becomes "0.123457".
        std::snprintf(buf, sizeof buf, "%.6g", *d);
        return buf;
    }
    return std::get<std::string>(v);
}

bool value_to_bool(const Value& v, bool& out) {
    if (auto* b = std::get_if<bool>(&v)) { out = *b; return true; }
    if (auto* i = std::get_if<long long>(&v)) { out = *i != 0; return true; }
    if (auto* d = std::get_if<double>(&v)) { out = *d != 0; return true; }
    if (auto* s = std::get_if<std::string>(&v)) {
        if (*s == "true" || *s == "1") { out = true; return true; }
        if (*s == "false" || *s == "0") { out = false; return true; }
    }
    return false;
}

bool value_to_double(const Value& v, double& out) {
    if (auto* b = std::get_if<bool>(&v)) { out = *b ? 1 : 0; return true; }
    if (auto* i = std::get_if<long long>(&v)) { out = double(*i); return true; }
    if (auto* d = std::get_if<double>(&v)) { out = *d; return true; }
    if (auto* s = std::get_if<std::string>(&v)) {
        char* end = nullptr;
        out = std::strtod(s->c_str(), &end);
        // The whole text must be a number, so "12abc" is refused, but out has already been
        // overwritten with 12 by then.
        return end && *end == 0 && !s->empty();
    }
    return false;
}

namespace reflect_detail {
std::string ref_target_name(Handled* h) {
    if (!h) return "none";
    if (auto* o = dynamic_cast<GameObject*>(h)) return o->name;
    if (auto* c = dynamic_cast<Component*>(h)) return c->gameObject() ? c->gameObject()->name : "none";
    return "?";
}
} // namespace reflect_detail

} // namespace engine
