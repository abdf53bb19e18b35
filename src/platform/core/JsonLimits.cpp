/*
 * Guards numbers and nesting in JSON from outside before they are used. The depth check works on
 * raw text, while the two number readers work on parsed values and leave the output untouched when
 * they return false.
 */
#include "platform/core/JsonLimits.h"

#include <cmath>
#include <limits>

namespace kestrova {

bool NestsDeeperThan(std::string_view text, size_t limit) {
    size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // A backslash shields just the next character, so an escaped quote does not end the
            // string.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With limit 1, "[[1]]" returns true at the second bracket; with limit 2 it passes.
            if (++depth > limit) {
                return true;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

bool WholeNumber(const Json& value, int64_t& out) {
    // Must come first, since is_number_integer is also true for unsigned values.
    if (value.is_number_unsigned()) {
        auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            return false;
        }
        out = static_cast<int64_t>(u);
        return true;
    }
    if (!value.is_number_integer()) {
        return false;
    }
    out = value.get<int64_t>();
    return true;
}

bool FloatNumber(const Json& value, float& out) {
    if (!value.is_number()) {
        return false;
    }
    auto d = value.get<double>();
    // Compared as double, because casting an out-of-range value to float is undefined.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

}  // namespace kestrova
