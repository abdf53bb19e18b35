#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace kestrova {

// A stored value: a 32-bit signed integer or a 32-bit float. The alternative held is the key's type.
using PrefValue = std::variant<int32_t, float>;

struct PrefEntry {
    std::string key;
    PrefValue value;
};

}  // namespace kestrova
