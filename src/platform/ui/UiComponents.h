#pragma once

namespace kestrova {

class TypeRegistry;

// Registers every user-interface component type, so that scene files can create them.
void RegisterUiComponents(TypeRegistry& types);

}  // namespace kestrova
