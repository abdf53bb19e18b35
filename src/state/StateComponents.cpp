/*
 * Registers both state components in order; `&&` stops at the first failure, so the second is then
 * never tried.
 */
#include "state/StateComponents.h"

#include "platform/core/TypeRegistry.h"
#include "state/ParaKontrol.h"
#include "state/SilahOzellik.h"

namespace kestrova {

bool RegisterStateComponents(TypeRegistry& types, std::string& error) {
    return types.Register<ParaKontrol>(error) && types.Register<SilahOzellik>(error);
}

}  // namespace kestrova
