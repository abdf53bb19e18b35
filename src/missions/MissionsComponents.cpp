#include "missions/MissionsComponents.h"

#include "missions/SaldirSavun.h"
#include "missions/SonAdam.h"
#include "platform/core/TypeRegistry.h"

namespace kestrova {

bool RegisterMissionsComponents(TypeRegistry& types, std::string& error) {
    return types.Register<SonAdam>(error) && types.Register<SaldirSavun>(error);
}

}  // namespace kestrova
