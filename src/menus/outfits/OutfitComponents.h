#pragma once

#include <string>

namespace kestrova {

class TypeRegistry;

// The outfit shop's and the outfits' components.
bool RegisterOutfitComponents(TypeRegistry& types, std::string& error);

}  // namespace kestrova
