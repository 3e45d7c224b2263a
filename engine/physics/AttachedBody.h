#pragma once
// The rigidbody a collider moves with: the nearest enabled one on its object or an ancestor, on an active object.
// Looked up through the hierarchy once and kept until the world's structure changes (asked every physics step).
namespace engine {

class Component;
class Rigidbody;

class AttachedBody {
public:
    Rigidbody* of(const Component& c) const;

private:
    mutable Rigidbody* body_ = nullptr;
    mutable unsigned long long version_ = 0;   // the world's structure version body_ was found at
};

} // namespace engine
