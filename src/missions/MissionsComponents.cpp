#include "missions/MissionsComponents.h"

#include "missions/Rehine.h"
#include "platform/core/TypeRegistry.h"

namespace kestrova {

bool RegisterMissionsComponents(TypeRegistry& types, std::string& error) {
    // One line per controller, so each mission adds its own.
    bool ok = true;
    ok = ok && types.Register<Rehine>(error);
    return ok;
}

}  // namespace kestrova
