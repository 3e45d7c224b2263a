#pragma once
// The physics settings (gravity, layer collision matrix, ignored pairs) and the world queries.
#include <limits>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int AllLayers = ~0;
    // Everything but the "Ignore Raycast" layer.
    static constexpr int DefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    using QTI = QueryTriggerInteraction;

    static inline Vector3 gravity{0, -9.81f, 0};
    // Whether queries report triggers when asked with QueryTriggerInteraction::UseGlobal.
    static inline bool queriesHitTriggers = true;

    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Keeps two colliders from colliding (or touching as triggers) until asked otherwise.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);
    // Back to the defaults: gravity, an all-colliding matrix, no ignored pairs.
    static void ResetSettings();

    // Rays and sweeps never report a collider that holds their start.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers, QTI q = QTI::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers, QTI q = QTI::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                              int layerMask = DefaultRaycastLayers, QTI q = QTI::UseGlobal);
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask = DefaultRaycastLayers,
                         QTI q = QTI::UseGlobal);
    static bool Linecast(Vector3 start, Vector3 end, int layerMask = DefaultRaycastLayers, QTI q = QTI::UseGlobal);
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                           QTI q = QTI::UseGlobal);
    // Sweeps a capsule whose sphere centres are point1 and point2.
    static bool CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit& hit,
                            float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                            QTI q = QTI::UseGlobal);

    // Overlaps list colliders in creation order.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = AllLayers,
                                                QTI q = QTI::UseGlobal);
    static int OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int size,
                                     int layerMask = AllLayers, QTI q = QTI::UseGlobal);
    static bool CheckSphere(Vector3 center, float radius, int layerMask = DefaultRaycastLayers,
                            QTI q = QTI::UseGlobal);
    static std::vector<Collider*> OverlapCapsule(Vector3 point1, Vector3 point2, float radius,
                                                 int layerMask = AllLayers, QTI q = QTI::UseGlobal);
    static bool CheckCapsule(Vector3 point1, Vector3 point2, float radius, int layerMask = DefaultRaycastLayers,
                             QTI q = QTI::UseGlobal);
    static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                             Quaternion orientation = Quaternion::identity(),
                                             int layerMask = AllLayers, QTI q = QTI::UseGlobal);
};

} // namespace engine
