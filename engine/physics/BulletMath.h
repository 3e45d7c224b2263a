#pragma once
// Conversions between the engine's vectors and rotations and Bullet's (same axes, same rotation formulas).
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

inline btVector3 to_bt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion to_bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform to_bt(Vector3 p, Quaternion q) { return btTransform(to_bt(q), to_bt(p)); }
inline Vector3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion from_bt(const btQuaternion& q) { return Quaternion{q.x(), q.y(), q.z(), q.w()}.normalized(); }

} // namespace engine
