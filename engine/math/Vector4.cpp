/*
 * Writes a Vector4 to a stream as "(x, y, z, w)".
 */
#include "engine/math/Vector4.h"

namespace engine {

std::ostream& operator<<(std::ostream& os, Vector4 v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}

}  // namespace engine
