#include "player/PlayerComponents.h"

#include "platform/core/TypeRegistry.h"

namespace kestrova {

bool RegisterPlayerComponents(TypeRegistry& types, std::string& error) {
    (void)types;
    (void)error;
    return true;
}

}  // namespace kestrova
