#include "missions/MissionsComponents.h"

#include "missions/Rehine.h"
#include "missions/SaldirSavun.h"
#include "missions/SonAdam.h"
#include "platform/core/TypeRegistry.h"

namespace kestrova {

bool RegisterMissionsComponents(TypeRegistry& types, std::string& error) {
    // One line per controller, so each mission adds its own.
    bool ok = true;
    ok = ok && types.Register<Rehine>(error);
    ok = ok && types.Register<SonAdam>(error);
    ok = ok && types.Register<SaldirSavun>(error);
    return ok;
}

}  // namespace kestrova
