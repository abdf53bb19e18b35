#pragma once

#include <string>

namespace kestrova {

class TypeRegistry;

// Registers the component types of this folder; false with `error` set when a name is taken.
bool RegisterMissionsComponents(TypeRegistry& types, std::string& error);

}  // namespace kestrova
