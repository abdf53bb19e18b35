/*
 * Shared helpers for tests that work on real files: a fixture that owns a temporary folder,
 * searches through the pending log lines, and whole-file reads and writes in binary mode. A
 * fixture that overrides TearDown must still call this one, or its folder stays behind.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/core/Log.h"

namespace kestrova::testing {

// A fresh folder per test, removed afterwards.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the string must be writable and holds
        // the real path afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrova-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path File() const { return root_ / "prefs.sqlite"; }

private:
    std::filesystem::path root_;
};

inline bool HasError(const Log& log, std::string_view text) {
    return std::any_of(log.Pending().begin(), log.Pending().end(), [text](const std::string& line) {
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test.
        return line.rfind("error: ", 0) == 0 && line.find(text) != std::string::npos;
    });
}

inline bool HasLevel(const Log& log, std::string_view prefix) {
    return std::any_of(log.Pending().begin(), log.Pending().end(),
                       [prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace kestrova::testing
