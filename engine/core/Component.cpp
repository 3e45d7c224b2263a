/*
 * Hands a component's enabling, sequences and named calls to the World, passing the component
 * itself as their owner. Tag comparison, type naming and enabling before attachment are settled
 * here without it.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/World.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Component::EnabledFlag& Component::EnabledFlag::operator=(bool on) {
    owner_->set_enabled(on);
    return *this;
}

void Component::set_enabled(bool on) {
    // AddComponent constructs a component before attaching it, so setting enabled in a constructor
    // arrives here with no object yet; only the flag is stored.
    if (!object_) {
        enabled.value_ = on;
        return;
    }
    World::get().set_enabled(this, on);
}

std::string Component::type_name() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler returns malloc'd memory, which is why the deleter is std::free and not delete.
    // If it fails, the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // The last separator counts, so engine::Outer::Inner yields Inner.
    auto pos = name.rfind("::");
    return pos == std::string::npos ? name : name.substr(pos + 2);
}

bool Component::CompareTag(std::string_view tag) const { return object_ && object_->tag == tag; }

SequenceHandle Component::start_sequence(Sequence seq) { return World::get().start_sequence(this, std::move(seq)); }
void Component::stop_sequence(SequenceHandle h) { World::get().stop_sequence(this, h); }
void Component::stop_all_sequences() { World::get().stop_sequences_of(this); }
bool Component::sequence_running(SequenceHandle h) const { return World::get().sequence_running(this, h); }

void Component::invoke(std::string name, float delay, std::function<void()> fn) {
    // An interval of -1 marks a call that does not repeat.
    World::get().invoke(this, std::move(name), delay, -1, std::move(fn));
}
void Component::invoke_repeating(std::string name, float delay, float interval, std::function<void()> fn) {
    World::get().invoke(this, std::move(name), delay, interval, std::move(fn));
}
void Component::cancel_invoke(std::string_view name) { World::get().cancel_invoke(this, name, false); }
// The true flag selects calls of every name, keeping this distinct from cancelling a call whose
// name is empty.
void Component::cancel_invoke() { World::get().cancel_invoke(this, {}, true); }
bool Component::is_invoking(std::string_view name) const { return World::get().is_invoking(this, name, false); }
bool Component::is_invoking() const { return World::get().is_invoking(this, {}, true); }

} // namespace engine
