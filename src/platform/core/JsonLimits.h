#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Json.h"

namespace kestrova {

// How deep arrays and objects may nest in a command line or a content file. Copying a JSON value
// recurses once per level, so the depth is checked on the raw text before anything is built.
inline constexpr size_t kMaxJsonDepth = 256;

// True when `text` nests arrays and objects deeper than `limit` (brackets inside strings do not
// count). One pass over the text with no recursion; malformed text is left to the parser.
bool NestsDeeperThan(std::string_view text, size_t limit);

// The value of a whole JSON number when it fits in 64 signed bits; false for anything else,
// including unsigned numbers above the signed range (which a plain get<int64_t> would wrap).
bool WholeNumber(const Json& value, int64_t& out);

// The value of a JSON number when it is finite and within the range of float; false otherwise
// (1e39 would become infinity as a float, and read back as null).
bool FloatNumber(const Json& value, float& out);

}  // namespace kestrova
