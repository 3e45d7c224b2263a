#pragma once
// Exact ray entries into boxes and spheres: Bullet's convex ray tests land centimetres off large faces.
#include <btBulletCollisionCommon.h>

namespace engine {

// Where from + t·d (t in (0, 1]) enters the shape placed at `at`; false when it misses or starts inside.
bool enter_box(const btBoxShape& box, const btTransform& at, const btVector3& from, const btVector3& d, float& t,
               btVector3& normal);
bool enter_sphere(const btSphereShape& sphere, const btTransform& at, const btVector3& from, const btVector3& d,
                  float& t, btVector3& normal);

} // namespace engine
