/*
 * Registers the four tutorial script types in one short-circuited chain.
 */
#include "tutorial/TutorialComponents.h"

#include "platform/core/TypeRegistry.h"
#include "tutorial/DiyalogSistem2.h"
#include "tutorial/DiyalogTrigger.h"
#include "tutorial/Egitim.h"
#include "tutorial/MenuEgitim.h"

namespace kestrova {

bool RegisterTutorialComponents(TypeRegistry& types, std::string& error) {
    // The first refusal ends the chain, so no later call can overwrite what it put in error.
    return types.Register<DiyalogSistem2>(error) && types.Register<DiyalogTrigger>(error) &&
           types.Register<MenuEgitim>(error) && types.Register<Egitim>(error);
}

}  // namespace kestrova
