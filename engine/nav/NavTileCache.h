#pragma once
// Built tiles by content key: kept in memory for the run and, when a folder is set, on disk across runs.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

class NavTileCache {
public:
    using Data = std::shared_ptr<const std::vector<unsigned char>>;

    // Empty: memory only.
    void set_directory(std::filesystem::path dir) { dir_ = std::move(dir); }
    const std::filesystem::path& directory() const { return dir_; }

    // None when the key was never stored (or its file is damaged).
    std::optional<Data> find(std::uint64_t key);
    void store(std::uint64_t key, std::vector<unsigned char> data);
    void clear_memory() { memory_.clear(); }

    int hits = 0, misses = 0;

private:
    std::filesystem::path file_of(std::uint64_t key) const;
    std::optional<Data> read_file(std::uint64_t key) const;
    void write_file(std::uint64_t key, const std::vector<unsigned char>& data) const;

    std::filesystem::path dir_;
    std::unordered_map<std::uint64_t, Data> memory_;
};

} // namespace engine
