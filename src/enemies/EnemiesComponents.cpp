#include "enemies/EnemiesComponents.h"

#include "enemies/DusmanAI.h"
#include "enemies/DusmanCan.h"
#include "platform/core/TypeRegistry.h"

namespace kestrova {

bool RegisterEnemiesComponents(TypeRegistry& types, std::string& error) {
    return types.Register<DusmanAI>(error) && types.Register<DusmanCan>(error);
}

}  // namespace kestrova
