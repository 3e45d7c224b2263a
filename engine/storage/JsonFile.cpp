/*
 * Keeps one JSON object in memory and mirrors it to a file. Readers and writers go through data(),
 * which loads the file when its path differs from the one last loaded; set() and erase() change
 * the cached object and call commit(), which writes the whole document. Two flags link the calls:
 * damaged_ marks a file load() could not take, so that commit() puts it aside first, and unsaved_
 * marks a change that did not reach the disk, which commit_if_unsaved() tries again.
 */
#include "engine/storage/JsonFile.h"

#include "engine/core/Log.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/DurableFile.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {
// Deeper than any record we store; writing a deeper document back would recurse past the stack.
constexpr int kMaxDepth = 256;
} // namespace

JsonFile::JsonFile(std::string name, std::string owner) : name_(std::move(name)), owner_(std::move(owner)) {}

std::filesystem::path JsonFile::path() const { return DataDir::get() / name_; }

nlohmann::json& JsonFile::data() {
    auto file = path();
    // loaded_from_ is empty before the first read and after reload(), so both cases end in a load,
    // as does a new data dir.
    if (file != loaded_from_) load(file);
    return doc_;
}

// The result points into the cached document, so use it before the next call that changes or
// reloads the document.
const nlohmann::json* JsonFile::find(std::string_view key) {
    const auto& doc = data();
    auto it = doc.find(key);
    return it == doc.end() ? nullptr : &*it;
}

void JsonFile::set(std::string_view key, nlohmann::json value) {
    data()[std::string(key)] = std::move(value);
    commit();
}

void JsonFile::erase(std::string_view key) {
    auto& doc = data();
    auto it = doc.find(key);
    if (it == doc.end()) return;
    doc.erase(it);
    commit();
}

void JsonFile::reload() { loaded_from_.clear(); }

void JsonFile::load(const std::filesystem::path& file) {
    // Set before reading, so that a file that fails to load is not read and logged again on each
    // data() call.
    loaded_from_ = file;
    doc_ = nlohmann::json::object();
    damaged_ = false;
    unsaved_ = false;

    std::error_code ec;
    auto st = std::filesystem::status(file, ec);
    // Tested before `ec`, which a missing file may set too. No file is the normal first start, not
    // damage.
    if (st.type() == std::filesystem::file_type::not_found) return;

    std::string problem;
    if (ec) {
        problem = "cannot be examined (" + ec.message() + ")";
    } else if (!std::filesystem::is_regular_file(st)) {
        problem = "is not a regular file";
    } else {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        if (!in || in.bad()) {
            problem = "cannot be read";
        } else {
            bool too_deep = false;
            // Once the limit is passed the callback rejects everything that follows, so no deeper
            // tree is built. Depth 256 is still accepted; 257 is not.
            auto depth_guard = [&too_deep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
                if (depth > kMaxDepth) too_deep = true;
                return !too_deep;
            };
            // The last argument turns exceptions off, so a syntax error comes back as a discarded
            // value. Depth is asked about first because a rejected document may look discarded as
            // well.
            auto parsed = nlohmann::json::parse(text.str(), depth_guard, false);
            if (too_deep) problem = "is nested deeper than " + std::to_string(kMaxDepth) + " levels";
            else if (parsed.is_discarded()) problem = "is not valid JSON";
            else if (!parsed.is_object()) problem = "does not hold a JSON object";
            else doc_ = std::move(parsed);
        }
    }
    if (!problem.empty()) {
        damaged_ = true;
        Log::error(owner_ + ": " + file.string() + " " + problem + "; treating it as empty");
    }
}

bool JsonFile::keep_damaged_copy(const std::filesystem::path& file) {
    auto kept = file;
    kept += ".damaged";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return true; // gone meanwhile: nothing left to keep
    // link() fails when the target exists, so an earlier copy has to go first; only the latest
    // damaged file is kept.
    std::filesystem::remove(kept, ec);
    // A hard link keeps the old bytes without copying them and leaves no moment without either file.
    bool kept_ok = ::link(file.c_str(), kept.c_str()) == 0;
    if (!kept_ok) {
        ec.clear();
        // For filesystems that do not support hard links.
        kept_ok = std::filesystem::copy_file(file, kept, std::filesystem::copy_options::overwrite_existing, ec);
    }
    if (!kept_ok) {
        Log::data_loss(owner_ + ": cannot keep the damaged " + file.string() + " as " + kept.string() +
                       "; leaving it in place, changes are not saved");
        return false;
    }
    Log::warning(owner_ + ": kept the damaged " + file.string() + " as " + kept.string());
    return true;
}

bool JsonFile::commit() {
    auto& doc = data();
    // Taken after data(), which may have just switched to another folder's file.
    auto file = loaded_from_;
    if (damaged_ && !keep_damaged_copy(file)) {
        // The damaged file stays as it is and the change lives only in the cache until a later
        // commit() succeeds.
        unsaved_ = true;
        return false;
    }
    std::string text;
    try {
        text = doc.dump(2);
    } catch (const nlohmann::json::exception&) {
        // Only invalid UTF-8 in a string gets here; store it mended rather than not at all.
        text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        doc = nlohmann::json::parse(text); // so that this session reads what the file holds
        Log::warning(owner_ + ": invalid UTF-8 in a stored string was replaced");
    }
    text += '\n';
    std::string error;
    if (!DurableFile::replace(file, text, error)) {
        Log::data_loss(owner_ + ": " + error);
        unsaved_ = true;
        return false;
    }
    damaged_ = false;
    unsaved_ = false;
    return true;
}

bool JsonFile::commit_if_unsaved() {
    // Brings the flags up to date first: after a change of folder, unsaved_ would still speak of
    // the old file.
    data();
    return unsaved_ ? commit() : true;
}

bool JsonFile::remove() {
    // Makes loaded_from_ the current path, so that the unlink below hits the right file. The cache
    // is emptied even if that unlink fails.
    data();
    doc_ = nlohmann::json::object();
    damaged_ = false;
    unsaved_ = false;
    std::string error;
    if (!DurableFile::remove(loaded_from_, error)) {
        Log::error(owner_ + ": " + error);
        return false;
    }
    return true;
}

} // namespace engine
