/*
 * Writes a colour as text, channels in r, g, b, a order.
 */
#include "engine/math/Color.h"

namespace engine {

std::ostream& operator<<(std::ostream& os, Color c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

}  // namespace engine
