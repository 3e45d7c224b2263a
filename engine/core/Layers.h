#pragma once
// Named layers 0-31 and the masks built from them.
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    int value = 0;
    LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    operator int() const { return value; }
    static int NameToLayer(std::string_view name);       // -1 when unknown
    static std::string LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);
    // Unknown names add nothing.
    template <class... N>
    static int GetMask(N... names) {
        int m = 0;
        ((m |= mask_of(names)), ...);
        return m;
    }

private:
    static int mask_of(std::string_view name) {
        int l = NameToLayer(name);
        return l < 0 ? 0 : (1 << l);
    }
};

} // namespace engine
