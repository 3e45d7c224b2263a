/*
 * Swaps or deletes a file in an order that holds up when power fails midway. replace() fills a
 * sibling temporary file, syncs it, renames it over the target and then syncs the folder; remove()
 * unlinks and syncs the folder likewise. Both return false with a text in `error` on failure.
 */
#include "engine/storage/DurableFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {
std::string describe(const char* what, const std::filesystem::path& p, int err) {
    return std::string(what) + " " + p.string() + ": " + std::strerror(err);
}

// A rename or unlink is only on disk once the folder holding the entry is synced.
void sync_dir(const std::filesystem::path& dir) {
    // An empty path comes from a file name without a folder, which means the working directory.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool write_all(int fd, std::string_view content) {
    while (!content.empty()) {
        ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            // A signal arrived before any byte was written, so the same bytes are tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // write() may take only part: if 4 of 10 bytes went out, the next round sends the
        // remaining 6.
        content.remove_prefix(size_t(n));
    }
    return true;
}
} // namespace

bool DurableFile::replace(const std::filesystem::path& file, std::string_view content, std::string& error) {
    const auto dir = file.parent_path();
    if (!dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            error = "cannot create " + dir.string() + ": " + ec.message();
            return false;
        }
    }
    // rename() works only within one filesystem, hence a temporary file in the same folder.
    auto tmp = file;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = describe("cannot create", tmp, errno);
        return false;
    }
    // The sync must come before the rename, or the final name could point at content not yet on
    // disk.
    bool ok = write_all(fd, content) && ::fsync(fd) == 0;
    // Saved here because close() may overwrite errno; the first failure is the one reported.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(tmp.c_str(), file.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        error = describe("cannot write", file, err);
        ::unlink(tmp.c_str());
        return false;
    }
    sync_dir(dir);
    return true;
}

bool DurableFile::remove(const std::filesystem::path& file, std::string& error) {
    if (::unlink(file.c_str()) != 0) {
        if (errno == ENOENT) return true;
        error = describe("cannot remove", file, errno);
        return false;
    }
    sync_dir(file.parent_path());
    return true;
}

} // namespace engine
