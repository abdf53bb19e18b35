#include "missions/MissionsComponents.h"

#include "missions/Juggernoat.h"
#include "missions/Sniper.h"
#include "platform/core/TypeRegistry.h"

namespace kestrova {

bool RegisterMissionsComponents(TypeRegistry& types, std::string& error) {
    bool ok = true;
    ok = ok && types.Register<Juggernoat>(error);
    ok = ok && types.Register<Sniper>(error);
    return ok;
}

}  // namespace kestrova
