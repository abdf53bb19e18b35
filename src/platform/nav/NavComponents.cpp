/*
 * Makes the navigation components known to the type registry, one Register call for each type.
 */
#include "platform/nav/NavComponents.h"

#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"

namespace kestrova {

void RegisterNavComponents(TypeRegistry& types) {
    types.Register<NavMeshSource>();
    types.Register<NavMeshAgent>();
}

}  // namespace kestrova
