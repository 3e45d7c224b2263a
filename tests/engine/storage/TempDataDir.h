/*
 * Points the process-wide DataDir at a fresh folder for each test and offers helpers for raw file
 * bytes and log lines. The log is not emptied between tests, so SetUp records its length in
 * log_from and the helpers search from there.
 */
#pragma once
// Test fixture: every test gets its own empty data dir, removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/DataDir.h"

class TempDataDir : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "citygame-storage-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer; pattern then holds the
        // new folder's name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        engine::DataDir::set(root);
        log_from = engine::Log::lines().size();
    }
    void TearDown() override {
        engine::DataDir::set({});
        std::error_code ec;
        // The error_code form does not throw, so a failed cleanup does not fail the test.
        std::filesystem::remove_all(root, ec);
    }

    std::filesystem::path file(const std::string& name) const { return root / name; }

    static void write_bytes(const std::filesystem::path& p, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the caller goes on.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    static std::string read_bytes(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        // A file that cannot be opened reads as an empty string.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Log lines written during this test that contain `needle`.
    size_t log_count(const std::string& needle) const {
        size_t n = 0;
        const auto& lines = engine::Log::lines();
        for (size_t i = log_from; i < lines.size(); ++i)
            if (lines[i].text.find(needle) != std::string::npos) ++n;
        return n;
    }
    bool logged(const std::string& needle) const { return engine::Log::contains(needle, log_from); }

    std::filesystem::path root;
    size_t log_from = 0;
};
