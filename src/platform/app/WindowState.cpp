/*
 * Loads and saves the window's size and full-screen flag as a small JSON file in the data folder.
 * Read starts from the defaults and copies in what passes its checks, so it returns a complete
 * state whatever the file holds and reports trouble as a warning text. Write goes through a
 * temporary file in the same folder and reports failure by its result and an error text.
 */
#include "platform/app/WindowState.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "platform/core/ContentPath.h"
#include "platform/core/Json.h"
#include "platform/core/JsonLimits.h"

namespace kestrova {

namespace {

// A side of the window; anything but a whole number from 1 up to a large screen is refused.
bool ReadSide(const Json& doc, const char* key, int& out) {
    constexpr int64_t kLargest = 1 << 16;
    int64_t value = 0;
    if (!doc.contains(key) || !WholeNumber(doc[key], value) || value < 1 || value > kLargest) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

}  // namespace

WindowState WindowState::Read(const std::filesystem::path& dataDir, std::string& warning) {
    WindowState state;
    std::filesystem::path file = dataDir / kFileName;
    std::error_code ec;
    // With the error_code overload a failed lookup counts as no file, so the defaults come back
    // without a warning or an exception.
    if (dataDir.empty() || !std::filesystem::exists(file, ec)) {
        return state;
    }
    Json doc;
    std::string error;
    if (!ReadJsonFile(file, doc, error) || !doc.is_object()) {
        warning = (error.empty() ? file.string() + ": expected an object" : error) +
                  "; the window opens at its default size";
        return state;
    }
    // Both sides go into a copy first, because a good width beside a bad height must not change
    // the state: 1600 by "tall" stays 1280 by 720.
    WindowState read = state;
    bool sizeRead = ReadSide(doc, "width", read.width) && ReadSide(doc, "height", read.height);
    if (sizeRead) {
        state.width = std::max(read.width, kMinWidth);
        state.height = std::max(read.height, kMinHeight);
    }
    bool fullScreenRead = doc.contains("fullScreen") && doc["fullScreen"].is_boolean();
    if (fullScreenRead) {
        state.fullScreen = doc["fullScreen"].get<bool>();
    }
    if (!sizeRead || !fullScreenRead) {
        warning = file.string() +
                  ": expected {\"width\": whole number, \"height\": whole number, \"fullScreen\": true or "
                  "false}; what is wrong keeps its default";
    }
    return state;
}

bool WindowState::Write(const std::filesystem::path& dataDir, std::string& error) const {
    if (dataDir.empty()) {
        error = "there is no data folder";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    std::filesystem::path file = dataDir / kFileName;
    std::filesystem::path temp = dataDir / (std::string(kFileName) + ".tmp");
    {
        std::ofstream out(temp, std::ios::trunc);
        out << Json{{"width", width}, {"height", height}, {"fullScreen", fullScreen}}.dump() << '\n';
        // Closing flushes the buffer, so a full disk shows in the stream's state before the rename
        // can replace the old file.
        out.close();
        if (!out) {
            error = "cannot write " + temp.string();
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        // The message is built before the clean-up, since remove overwrites ec.
        error = "cannot replace " + file.string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace kestrova
