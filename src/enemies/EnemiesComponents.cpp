/*
 * Registers the enemy component classes with the type registry, so they become known to it by one
 * call. The calls are chained with &&: the first that fails ends the chain, and the types after it
 * stay unregistered.
 */
#include "enemies/EnemiesComponents.h"

#include "enemies/DusmanAI.h"
#include "enemies/DusmanCan.h"
#include "enemies/DusmanGenel.h"
#include "enemies/DusmanKursun.h"
#include "enemies/DusmanSilahBelirle.h"
#include "enemies/DusmanSiper.h"
#include "enemies/FieldOfView.h"
#include "enemies/SkinGiydir.h"
#include "platform/core/TypeRegistry.h"

namespace kestrova {

bool RegisterEnemiesComponents(TypeRegistry& types, std::string& error) {
    return types.Register<DusmanAI>(error) && types.Register<DusmanCan>(error) &&
           types.Register<DusmanSilahBelirle>(error) && types.Register<DusmanKursun>(error) &&
           types.Register<DusmanSiper>(error) && types.Register<DusmanGenel>(error) &&
           types.Register<FieldOfView>(error) && types.Register<SkinGiydir>(error);
}

}  // namespace kestrova
