#include "enemies/EnemiesComponents.h"

#include "platform/core/TypeRegistry.h"

namespace kestrova {

bool RegisterEnemiesComponents(TypeRegistry& types, std::string& error) {
    (void)types;
    (void)error;
    return true;
}

}  // namespace kestrova
