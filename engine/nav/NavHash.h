#pragma once
// A 64-bit FNV-1a hash fed piece by piece: cache keys of built tiles.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace engine {

class NavHash {
public:
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h_ ^= p[i];
            h_ *= 0x100000001b3ull;
        }
    }
    template <class T>
        requires std::is_trivially_copyable_v<T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
    std::uint64_t result() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

} // namespace engine
