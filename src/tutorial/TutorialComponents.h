#pragma once

#include <string>

namespace kestrova {

class TypeRegistry;

// Registers the dialogue box and the two tutorials.
bool RegisterTutorialComponents(TypeRegistry& types, std::string& error);

}  // namespace kestrova
