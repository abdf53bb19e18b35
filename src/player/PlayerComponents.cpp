#include "player/PlayerComponents.h"

#include "platform/core/TypeRegistry.h"
#include "player/Kursun.h"

namespace kestrova {

bool RegisterPlayerComponents(TypeRegistry& types, std::string& error) {
    return types.Register<Kursun>(error);
}

}  // namespace kestrova
