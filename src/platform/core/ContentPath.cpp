/*
 * Joins a content name to its folder once the name has passed its checks, and loads a JSON file
 * whole before testing its depth and parsing it. On failure both functions set `error` and leave
 * `out` as it was.
 */
#include "platform/core/ContentPath.h"

#include <fstream>
#include <sstream>

#include "platform/core/JsonLimits.h"

namespace kestrova {

bool ContentFile(const std::filesystem::path& folder, std::string_view relative, std::filesystem::path& out,
                 std::string& error) {
    std::filesystem::path rel{std::string(relative)};
    // A Windows name such as "C:file" is not absolute, yet joining it could replace the folder,
    // hence the root name test.
    if (relative.empty() || rel.is_absolute() || rel.has_root_name()) {
        error = "\"" + std::string(relative) + "\" is not a relative content name";
        return false;
    }
    // Parts are compared whole: "a..b.json" passes, while "a/../b.json" is refused although it
    // would stay inside.
    for (const auto& part : rel) {
        if (part == "..") {
            error = "\"" + std::string(relative) + "\" leaves the content folder";
            return false;
        }
    }
    out = folder / rel;
    return true;
}

bool ReadJsonFile(const std::filesystem::path& file, Json& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    if (NestsDeeperThan(text, kMaxJsonDepth)) {
        error = file.string() + ": arrays and objects nest deeper than " + std::to_string(kMaxJsonDepth);
        return false;
    }
    try {
        out = Json::parse(text);
    } catch (const Json::parse_error& e) {
        error = file.string() + ": bad JSON at byte " + std::to_string(e.byte) + ": " + e.what();
        return false;
    }
    return true;
}

}  // namespace kestrova
