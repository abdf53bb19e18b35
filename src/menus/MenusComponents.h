#pragma once

#include <string>

namespace kestrova {

class TypeRegistry;

// Registers the main menu, the loading screen, settings, language choice and menu sound components.
bool RegisterMenusComponents(TypeRegistry& types, std::string& error);

}  // namespace kestrova
