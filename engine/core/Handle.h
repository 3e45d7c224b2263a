#pragma once
// Generation-checked handles: the base of everything a Ref<T> can point at.
#include <cstdint>
#include <cstddef>
#include <type_traits>

namespace engine {

// Objects and components derive from Handled; each owns one slot in the handle table for its lifetime.
class Handled {
public:
    Handled();
    virtual ~Handled();
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;

    uint32_t handle_index() const { return index_; }
    uint32_t handle_generation() const { return generation_; }

    // Inline: every Ref read goes through it.
    static Handled* resolve(uint32_t index, uint32_t generation) {
        if (index >= slot_count_) return nullptr;
        const Slot& s = slots_[index];
        return s.generation == generation ? s.target : nullptr;
    }

    // One entry of the handle table.
    struct Slot {
        Handled* target = nullptr;
        uint32_t generation = 1;
    };

private:
    // The handle table's slots, as the table last grew.
    static inline const Slot* slots_ = nullptr;
    static inline size_t slot_count_ = 0;

    uint32_t index_;
    uint32_t generation_;
};

// A handle that reads as none once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            const Handled* h = target;
            index_ = h->handle_index();
            generation_ = h->handle_generation();
        }
    }
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (index_ == kNone) return nullptr;
        Handled* h = Handled::resolve(index_, generation_);
        return h ? static_cast<T*>(h) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { index_ = kNone; generation_ = 0; }

    // Handles compare by target identity; two dead handles to different targets still differ.
    bool operator==(const Ref& o) const { return index_ == o.index_ && generation_ == o.generation_; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

private:
    static constexpr uint32_t kNone = 0xffffffffu;
    uint32_t index_ = kNone;
    uint32_t generation_ = 0;
};

// A Ref of a derived type from one of a base type, none when the target is not a U.
template <class U, class T>
Ref<U> ref_cast(const Ref<T>& r) {
    return Ref<U>(dynamic_cast<U*>(r.get()));
}

} // namespace engine
