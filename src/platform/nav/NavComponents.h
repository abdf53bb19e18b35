#pragma once

namespace kestrova {

class TypeRegistry;

// Registers NavMeshSource and NavMeshAgent by name.
void RegisterNavComponents(TypeRegistry& types);

}  // namespace kestrova
