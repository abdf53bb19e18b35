#include "missions/MissionsComponents.h"

#include "platform/core/TypeRegistry.h"

namespace kestrova {

bool RegisterMissionsComponents(TypeRegistry& types, std::string& error) {
    (void)types;
    (void)error;
    return true;
}

}  // namespace kestrova
