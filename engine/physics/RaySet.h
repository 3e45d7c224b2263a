#pragma once
// Rays asked about one moment of the world: each answers exactly as its own Physics::Raycast would, while the
// broadphase's trees are walked once for all of them. Sensors that cast a fan of rays from nearby points and stop
// at the first that decides pay for one walk instead of several; a ray never asked costs only its share of it.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/physics/Physics.h"

namespace engine {

class RaySet {
public:
    RaySet();
    ~RaySet();
    // Copies start empty: the walk's scratch belongs to one owner.
    RaySet(const RaySet&);
    RaySet& operator=(const RaySet&);

    // Forgets the rays (keeps the storage).
    void clear();
    // Adds a ray as Physics::Raycast takes it; returns its index.
    size_t add(Vector3 origin, Vector3 direction, float maxDistance = Physics::kInfinity,
               int layerMask = Physics::DefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    size_t size() const { return rays_.size(); }
    // The nearest hit of ray `i`, as Physics::Raycast with its arguments would report. The first ask walks the
    // broadphase for every ray added so far; asking a ray added later, or after the world synced, walks again.
    bool Raycast(size_t i, RaycastHit& hit);

private:
    struct Ray {
        Vector3 origin, dir;
        float length = 0;
        int mask = 0;
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal;
        bool empty = true;   // no direction or no length: hits nothing
        size_t bundled = 0;  // its index in the walk
    };
    struct Walk;
    std::vector<Ray> rays_;
    std::unique_ptr<Walk> walk_;
    size_t walked_ = 0;   // rays_[0, walked_) have their candidates
};

} // namespace engine
