#include "missions/MissionsComponents.h"

#include "missions/SonKale.h"
#include "missions/SonsuzMod.h"
#include "missions/SonsuzRekor.h"
#include "platform/core/TypeRegistry.h"

namespace kestrova {

bool RegisterMissionsComponents(TypeRegistry& types, std::string& error) {
    return types.Register<SonKale>(error) && types.Register<SonsuzMod>(error) &&
           types.Register<SonsuzRekor>(error);
}

}  // namespace kestrova
