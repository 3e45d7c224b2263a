/*
 * Looks up built tiles by content key, first in memory and then, when a folder is set, in one file
 * per key. A tile read from disk is put into memory, so later lookups skip the disk. Each file is
 * a raw header followed by the tile bytes, and is used only if magic, version, key, size and
 * checksum all pass.
 */
#include "engine/nav/NavTileCache.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/nav/NavHash.h"

namespace engine {

namespace {

constexpr std::uint32_t kMagic = 0x544e4743;   // "CGNT"
constexpr std::uint32_t kVersion = 1;

// Written as raw memory, 4 + 4 + 8 + 8 + 8 = 32 bytes. A change of layout needs a new kVersion, or
// old files would be misread.
struct FileHeader {
    std::uint32_t magic = kMagic;
    std::uint32_t version = kVersion;
    std::uint64_t key = 0;
    std::uint64_t size = 0;
    std::uint64_t checksum = 0;
};

std::uint64_t checksum(const std::vector<unsigned char>& data) {
    NavHash h;
    h.bytes(data.data(), data.size());
    return h.result();
}

} // namespace

std::filesystem::path NavTileCache::file_of(std::uint64_t key) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.tile", (unsigned long long)key);
    return dir_ / name;
}

// An empty tile is a valid entry and comes back as a pointer to an empty vector; nullopt means the
// tile has to be built.
std::optional<NavTileCache::Data> NavTileCache::find(std::uint64_t key) {
    if (auto it = memory_.find(key); it != memory_.end()) {
        ++hits;
        return it->second;
    }
    if (auto d = read_file(key)) {
        ++hits;
        memory_[key] = *d;
        return d;
    }
    ++misses;
    return std::nullopt;
}

void NavTileCache::store(std::uint64_t key, std::vector<unsigned char> data) {
    // Has to come before the move below, which takes the bytes out of data.
    if (!dir_.empty()) write_file(key, data);
    memory_[key] = std::make_shared<const std::vector<unsigned char>>(std::move(data));
}

std::optional<NavTileCache::Data> NavTileCache::read_file(std::uint64_t key) const {
    if (dir_.empty()) return std::nullopt;
    std::ifstream in(file_of(key), std::ios::binary);
    if (!in) return std::nullopt;
    FileHeader h;
    in.read(reinterpret_cast<char*>(&h), sizeof h);
    // A damaged file is built again and written over.
    if (!in || h.magic != kMagic || h.version != kVersion || h.key != key || h.size > (64u << 20)) return std::nullopt;
    // The size was capped above at 67108864 bytes, so a damaged header cannot ask for a huge
    // buffer.
    std::vector<unsigned char> data(size_t(h.size));
    in.read(reinterpret_cast<char*>(data.data()), std::streamsize(data.size()));
    if (!in || checksum(data) != h.checksum) return std::nullopt;
    return std::make_shared<const std::vector<unsigned char>>(std::move(data));
}

void NavTileCache::write_file(std::uint64_t key, const std::vector<unsigned char>& data) const {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    // Filled under a temporary name and renamed at the end, so an interrupted write leaves no half
    // file under the final name.
    std::filesystem::path path = file_of(key), tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        FileHeader h;
        h.key = key;
        h.size = data.size();
        h.checksum = checksum(data);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
        if (!out) {
            Log::warning("NavMesh: could not write the tile cache in " + dir_.string());
            return;
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) std::filesystem::remove(tmp, ec);
}

} // namespace engine
