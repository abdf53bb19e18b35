#include "state/StateComponents.h"

#include "platform/core/TypeRegistry.h"

namespace kestrova {

bool RegisterStateComponents(TypeRegistry& types, std::string& error) {
    (void)types;
    (void)error;
    return true;
}

}  // namespace kestrova
