/*
 * Maps layer numbers to names and back through one table of 32 strings, built on first use and
 * shared by the three functions.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, 32>& names() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return n;
}
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    auto& n = names();
    // The lowest index wins when two layers share a name. Unnamed slots are skipped, so an empty
    // name gives -1.
    for (int i = 0; i < 32; ++i)
        if (!n[size_t(i)].empty() && n[size_t(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) { return layer >= 0 && layer < 32 ? names()[size_t(layer)] : ""; }

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) names()[size_t(layer)] = std::move(name);
}

} // namespace engine
