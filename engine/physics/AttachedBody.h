#pragma once
// The rigidbody a collider moves with: the nearest enabled one on its object or an ancestor, on an active object.
// Looked up through the hierarchy once and kept while it stands (asked every physics step). The world's structure
// changes often (objects made, components enabled), and most changes cannot touch it: while no body has come or
// gone and the same transforms lead up to the body, it is the same body.
#include <cstdint>

namespace engine {

class Component;
class Rigidbody;

class AttachedBody {
public:
    Rigidbody* of(const Component& c) const;

private:
    mutable Rigidbody* body_ = nullptr;
    mutable unsigned long long version_ = 0;   // the world's structure version body_ was last known at
    mutable unsigned long long bodies_ = 0;    // the physics world's bodies version then
    mutable uint64_t chain_ = 0;               // the transforms from the component's up to the body's
};

} // namespace engine
