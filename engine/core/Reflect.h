/*
 * Turns the members that a component lists in reflect() into nodes that can be read, written,
 * expanded or called without knowing their types. Reflect::walk() runs the component's reflect()
 * on a visitor; each listed name passes wants(), is wrapped in a node and reaches visit().
 * make_reflect_node() picks the node class from the field's type at compile time, and Value
 * carries data in and out. Most nodes hold references or pointers into the component, so they must
 * not outlive it.
 */
#pragma once
// Reflection of components' tuning fields and operations, listed once in reflect(); the console, dumps and
// tests walk it.
#include <array>
#include <cmath>
#include <limits>
#include <tuple>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

using Value = std::variant<std::monostate, bool, long long, double, std::string>;
std::string to_string(const Value& v);
bool value_to_bool(const Value& v, bool& out);
bool value_to_double(const Value& v, double& out);

class Reflect;

// One reflected member. The defaults refuse everything, so a node class overrides only what its
// kind supports, and callers check kind() or the returned bool, null or size.
class ReflectNode {
public:
    enum class Kind { Scalar, Record, Array, Method };
    virtual ~ReflectNode() = default;
    virtual Kind kind() const = 0;
    virtual Value get() const { return {}; }
    virtual bool set(const Value&) { return false; }
    virtual size_t size() const { return 0; }
    virtual std::unique_ptr<ReflectNode> element(size_t) const { return nullptr; }
    virtual void members(Reflect&) const {}
    virtual bool call(const std::vector<Value>&, Value& /*result*/, std::string& error) const {
        error = "not callable";
        return false;
    }
};
using ReflectNodePtr = std::unique_ptr<ReflectNode>;

// Declared ahead because Reflect::field() and ArrayNode::element() use it before the node classes
// it creates are all defined.
template <class T>
ReflectNodePtr make_reflect_node(T& ref);

class Reflect {
public:
    virtual ~Reflect() = default;

    template <class T>
    void field(std::string_view name, T& ref) {
        // The name is tested first, so a finder that looks for one member builds no nodes for the
        // others.
        if (wants(name)) visit(name, make_reflect_node(ref));
    }
    // A read-only value computed on demand.
    template <class F>
    void property(std::string_view name, F getter);
    template <class C, class R, class... A>
    void method(std::string_view name, R (C::*fn)(A...));
    template <class C, class R, class... A>
    void method(std::string_view name, R (C::*fn)(A...) const);

    // The component whose reflect() is running (for methods).
    Component* target = nullptr;

    // Visits every member of a component (fields and methods).
    void walk(Component& c) {
        // The previous target is put back afterwards, so a walk may start inside another walk on
        // the same visitor.
        Component* prev = target;
        target = &c;
        c.reflect(*this);
        target = prev;
    }

protected:
    virtual bool wants(std::string_view) const { return true; }
    virtual void visit(std::string_view name, ReflectNodePtr node) = 0;
};

// Finds one member by name.
class ReflectFinder : public Reflect {
public:
    explicit ReflectFinder(std::string_view name) : name_(name) {}
    ReflectNodePtr found;

protected:
    // Once a node is found, later names are turned down, so the first of two equal names wins.
    bool wants(std::string_view n) const override { return !found && n == name_; }
    void visit(std::string_view, ReflectNodePtr node) override { found = std::move(node); }

private:
    // A copy, so the finder does not depend on the lifetime of the caller's text.
    std::string name_;
};

class GameObject;

enum class CallResult { Called, Failed, NoReceiver };
// Calls the operation `name` (no arguments) of the first component of `go` that reflects one; a failed call
// leaves its reason in `error`.
CallResult call_method(GameObject& go, std::string_view name, std::string* error = nullptr);

// Lists every member with its node.
class ReflectLister : public Reflect {
public:
    std::vector<std::pair<std::string, ReflectNodePtr>> members;

protected:
    void visit(std::string_view name, ReflectNodePtr node) override { members.emplace_back(std::string(name), std::move(node)); }
};

// ---- node kinds ----

namespace reflect_detail {

// These traits recognise a template whatever its arguments are: the general case is false and the
// partial specialisation is true.
template <class T>
struct is_vector : std::false_type {};
template <class T, class A>
struct is_vector<std::vector<T, A>> : std::true_type {};
template <class T>
struct is_shared_ptr : std::false_type {};
template <class T>
struct is_shared_ptr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct is_ref : std::false_type {};
template <class T>
struct is_ref<Ref<T>> : std::true_type {};
template <class T>
struct is_std_array : std::false_type {};
template <class T, size_t N>
struct is_std_array<std::array<T, N>> : std::true_type {};

// True for types with their own reflect(Reflect&), which are then shown as records.
template <class T>
concept HasReflect = requires(T& t, Reflect& r) { t.reflect(r); };

// Packs a C++ value into the variant. Enums travel as their number, and a type with no matching
// form gives the empty Value, which prints as "none".
template <class T>
Value to_value(const T& v) {
    // bool comes before the integral test because it is an integral type too and would otherwise
    // become a number.
    if constexpr (std::is_same_v<T, bool>) return Value(v);
    else if constexpr (std::is_enum_v<T>) return Value((long long)v);
    else if constexpr (std::is_integral_v<T>) return Value((long long)v);
    else if constexpr (std::is_floating_point_v<T>) return Value((double)v);
    else if constexpr (std::is_convertible_v<T, std::string>) return Value(std::string(v));
    else return Value();
}

// Unpacks a Value into out, with conversion: the text "2.5" can set a float. On false, a numeric
// out keeps its old value, because the conversion goes through a local first.
template <class T>
bool from_value(const Value& v, T& out) {
    if constexpr (std::is_same_v<T, bool>) return value_to_bool(v, out);
    else if constexpr (std::is_enum_v<T> || std::is_integral_v<T> || std::is_floating_point_v<T>) {
        double d;
        if (!value_to_double(v, d)) return false;
        if constexpr (std::is_floating_point_v<T>) {
            // Infinity is a value some fields use; a finite number beyond the type's range is not.
            if (std::isfinite(d) && std::fabs(d) > double(std::numeric_limits<T>::max())) return false;
            out = T(d);
        } else {
            using U = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                                  std::type_identity<T>>::type;
            // U is the enum's underlying type, or T itself. Rounding comes before the range test:
            // for an unsigned 8-bit field 255.4 becomes 255 and fits, while 255.5 becomes 256 and
            // is refused. The upper test is strict against max + 1 because the largest 64-bit
            // integer has no exact double and rounds up to the first value out of range.
            double r = std::round(d);
            // Refused rather than wrapped: NaN fails both tests.
            if (!(r >= double(std::numeric_limits<U>::min()) && r < double(std::numeric_limits<U>::max()) + 1.0))
                return false;
            // The double is cast to the underlying type first. An enum takes each number in that
            // type's range, whether or not an enumerator has it.
            out = T(static_cast<U>(r));
        }
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        // This cannot fail: numbers and bools are written out as text, and an empty Value becomes
        // "none".
        out = to_string(v);
        return true;
    } else {
        return false;
    }
}

template <class T>
constexpr bool is_scalar_v = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>;

// Reads and writes the field in place, so a successful set() changes the live component at once.
template <class T>
class ScalarNode : public ReflectNode {
public:
    explicit ScalarNode(T& r) : ref_(r) {}
    Kind kind() const override { return Kind::Scalar; }
    Value get() const override { return to_value(ref_); }
    bool set(const Value& v) override { return from_value(v, ref_); }
private:
    T& ref_;
};

// Runs the getter again on each get(), so the value is current. set() is not overridden, which
// makes the property read-only.
template <class F>
class PropertyNode : public ReflectNode {
public:
    explicit PropertyNode(F f) : f_(std::move(f)) {}
    Kind kind() const override { return Kind::Scalar; }
    Value get() const override { return to_value(f_()); }
private:
    F f_;
};

// Holds a value fixed when the node was made; a later change of the field shows only in a new
// node.
class ConstNode : public ReflectNode {
public:
    explicit ConstNode(Value v) : v_(std::move(v)) {}
    Kind kind() const override { return Kind::Scalar; }
    Value get() const override { return v_; }
private:
    Value v_;
};

// Hands the visitor on to the record's own reflect(). The visitor's target stays the component, so
// a method listed by the record is looked up on that component and not on the record.
template <class T>
class RecordNode : public ReflectNode {
public:
    explicit RecordNode(T& r) : ref_(r) {}
    Kind kind() const override { return Kind::Record; }
    void members(Reflect& r) const override { ref_.reflect(r); }
private:
    T& ref_;
};

// Vectors, colours and rotations read as records of x, y, z (rotations as Euler angles).
class Vector3Node : public ReflectNode {
public:
    explicit Vector3Node(Vector3& v) : v_(v) {}
    Kind kind() const override { return Kind::Record; }
    void members(Reflect& r) const override { r.field("x", v_.x); r.field("y", v_.y); r.field("z", v_.z); }
private:
    Vector3& v_;
};
class Vector2Node : public ReflectNode {
public:
    explicit Vector2Node(Vector2& v) : v_(v) {}
    Kind kind() const override { return Kind::Record; }
    void members(Reflect& r) const override { r.field("x", v_.x); r.field("y", v_.y); }
private:
    Vector2& v_;
};
class ColorNode : public ReflectNode {
public:
    explicit ColorNode(Color& c) : c_(c) {}
    Kind kind() const override { return Kind::Record; }
    void members(Reflect& r) const override {
        r.field("r", c_.r); r.field("g", c_.g); r.field("b", c_.b); r.field("a", c_.a);
    }
private:
    Color& c_;
};
// The Euler angles are computed once, on construction, and offered as properties, so they can be
// read but not set.
class QuaternionNode : public ReflectNode {
public:
    explicit QuaternionNode(Quaternion& q) : q_(q), euler_(q.eulerAngles()) {}
    Kind kind() const override { return Kind::Record; }
    void members(Reflect& r) const override {
        // The getters capture this node, so the child nodes must not be used after it is gone.
        r.property("x", [this] { return euler_.x; });
        r.property("y", [this] { return euler_.y; });
        r.property("z", [this] { return euler_.z; });
    }
private:
    Quaternion& q_;
    Vector3 euler_;
};

template <class V>
class ArrayNode : public ReflectNode {
public:
    explicit ArrayNode(V& v) : v_(v) {}
    Kind kind() const override { return Kind::Array; }
    size_t size() const override { return v_.size(); }
    // The child refers to the element's storage. If a vector reallocates or shrinks, nodes taken
    // from it before are no longer valid.
    ReflectNodePtr element(size_t i) const override {
        if (i >= v_.size()) return nullptr;
        return make_reflect_node(v_[i]);
    }
private:
    V& v_;
};

// Binds a member function to one object and calls it with arguments converted from Values.
template <class C, class Fn, class R, class... A>
class MethodNode : public ReflectNode {
public:
    MethodNode(C* target, Fn fn) : target_(target), fn_(fn) {}
    Kind kind() const override { return Kind::Method; }
    bool call(const std::vector<Value>& args, Value& result, std::string& error) const override {
        // Decided at compile time: with one parameter that is not a number, enum or string, the
        // node is still listed but each call is refused. decay_t strips const and references, so a
        // const std::string& parameter counts as a string.
        if constexpr ((is_scalar_v<std::decay_t<A>> && ...)) {
            if (args.size() != sizeof...(A)) {
                error = "expects " + std::to_string(sizeof...(A)) + " argument(s), got " + std::to_string(args.size());
                return false;
            }
            // The index sequence pairs args[I] with the I-th parameter type. The count was checked
            // just above, so args[I] stays in range.
            return call_with(args, result, error, std::index_sequence_for<A...>{});
        } else {
            (void)args; (void)result;
            error = "its arguments cannot be given from the console";
            return false;
        }
    }
private:
    template <size_t... I>
    bool call_with(const std::vector<Value>& args, Value& result, std::string& error, std::index_sequence<I...>) const {
        // Holds the converted arguments by value, so reference parameters have something to bind
        // to during the call.
        std::tuple<std::decay_t<A>...> conv;
        // The fold runs left to right and && stops converting after the first failure. The method
        // is called only when all arguments fit, so a bad one has no side effects.
        bool ok = true;
        ((ok = ok && from_value(args[I], std::get<I>(conv))), ...);
        if (!ok) {
            error = "an argument has the wrong type or does not fit it";
            return false;
        }
        // A void result cannot be passed to to_value(), so it is reported as the empty Value.
        if constexpr (std::is_void_v<R>) {
            (target_->*fn_)(std::get<I>(conv)...);
            result = Value();
        } else {
            result = to_value((target_->*fn_)(std::get<I>(conv)...));
        }
        return true;
    }
    C* target_;
    Fn fn_;
};

std::string ref_target_name(Handled* h);

} // namespace reflect_detail

template <class T>
ReflectNodePtr make_reflect_node(T& ref) {
    using namespace reflect_detail;
    using U = std::remove_cv_t<T>;
    // The first matching branch wins. The maths types come first, so they get their own nodes even
    // if they also have a reflect() member.
    if constexpr (std::is_same_v<U, Vector3>) return std::make_unique<Vector3Node>(ref);
    else if constexpr (std::is_same_v<U, Vector2>) return std::make_unique<Vector2Node>(ref);
    else if constexpr (std::is_same_v<U, Color>) return std::make_unique<ColorNode>(ref);
    else if constexpr (std::is_same_v<U, Quaternion>) return std::make_unique<QuaternionNode>(ref);
    else if constexpr (is_scalar_v<U>) return std::make_unique<ScalarNode<U>>(ref);
    else if constexpr (is_vector<U>::value || is_std_array<U>::value) return std::make_unique<ArrayNode<U>>(ref);
    else if constexpr (is_shared_ptr<U>::value) {
        // Looks through the pointer: the node is that of the pointed-to object and refers to it
        // directly, without sharing ownership. It does not follow a later change of the pointer.
        if (ref) return make_reflect_node(*ref);
        return std::make_unique<ConstNode>(Value(std::string("none")));
    } else if constexpr (is_ref<U>::value) {
        return std::make_unique<ConstNode>(Value(ref_target_name(ref.get())));
    } else if constexpr (std::is_pointer_v<U>) {
        // References and pointers to other objects are shown by name and not expanded, so objects
        // that point at each other cannot send a walk round in circles.
        Handled* h = nullptr;
        if constexpr (std::is_base_of_v<Handled, std::remove_pointer_t<U>>) h = ref;
        return std::make_unique<ConstNode>(Value(ref_target_name(h)));
    } else if constexpr (HasReflect<U>) {
        return std::make_unique<RecordNode<U>>(ref);
    } else {
        // The condition depends on U, so it fails only when this branch is chosen for a real type,
        // and the build stops there.
        static_assert(sizeof(U) == 0, "this field type cannot be reflected");
    }
}

template <class F>
void Reflect::property(std::string_view name, F getter) {
    if (wants(name)) visit(name, std::make_unique<reflect_detail::PropertyNode<F>>(std::move(getter)));
}

template <class C, class R, class... A>
void Reflect::method(std::string_view name, R (C::*fn)(A...)) {
    if (!wants(name)) return;
    // The target is known only as a Component, so it is cast to the class that owns the method.
    // With no target, or one of another class, the method is left out.
    C* self = dynamic_cast<C*>(target);
    if (!self) return;
    visit(name, std::make_unique<reflect_detail::MethodNode<C, R (C::*)(A...), R, A...>>(self, fn));
}

template <class C, class R, class... A>
void Reflect::method(std::string_view name, R (C::*fn)(A...) const) {
    // A const member function has a different pointer type, hence this second overload with the
    // same steps.
    if (!wants(name)) return;
    C* self = dynamic_cast<C*>(target);
    if (!self) return;
    visit(name, std::make_unique<reflect_detail::MethodNode<C, R (C::*)(A...) const, R, A...>>(self, fn));
}

} // namespace engine
