#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/Json.h"

namespace kestrova {

// Turns a name from content data or a command ("scenes/sandbox.json", "Enemies/Soldier") into a
// file under a content folder. Names that would leave the folder (absolute paths, "..") are
// refused, so data can never make the engine read files elsewhere.
bool ContentFile(const std::filesystem::path& folder, std::string_view relative, std::filesystem::path& out,
                 std::string& error);

// Reads and parses a JSON file; false with an error naming the file (and the place of bad JSON).
// A file nesting deeper than kMaxJsonDepth is refused before it is parsed.
bool ReadJsonFile(const std::filesystem::path& file, Json& out, std::string& error);

}  // namespace kestrova
