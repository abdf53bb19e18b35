#include "state/StateComponents.h"

#include "platform/core/TypeRegistry.h"
#include "state/SilahOzellik.h"

namespace kestrova {

bool RegisterStateComponents(TypeRegistry& types, std::string& error) {
    (void)types;
    (void)error;
    return types.Register<SilahOzellik>(error);
}

}  // namespace kestrova
