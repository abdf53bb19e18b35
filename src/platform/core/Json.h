#pragma once

#include <nlohmann/json.hpp>

namespace kestrova {

// Scene files, templates, content data and the control interface all speak this JSON type.
// Ordered keys keep answers byte-identical from run to run.
using Json = nlohmann::ordered_json;

}  // namespace kestrova
