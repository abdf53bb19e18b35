/*
 * Runs the seven folders' registration functions in turn against the engine's single type registry
 * and reports whether they all succeeded.
 */
#include "GameComponents.h"

#include "ads/AdsComponents.h"
#include "enemies/EnemiesComponents.h"
#include "menus/MenusComponents.h"
#include "missions/MissionsComponents.h"
#include "platform/core/Engine.h"
#include "player/PlayerComponents.h"
#include "state/StateComponents.h"
#include "tutorial/TutorialComponents.h"

namespace kestrova {

bool RegisterGameComponents(Engine& engine, std::string& error) {
    TypeRegistry& types = engine.Types();
    // The chain stops at the first folder that fails, so `error` keeps that folder's message and
    // the later folders stay unregistered.
    return RegisterStateComponents(types, error) && RegisterPlayerComponents(types, error) &&
           RegisterEnemiesComponents(types, error) && RegisterMenusComponents(types, error) &&
           RegisterMissionsComponents(types, error) && RegisterAdsComponents(types, error) &&
           RegisterTutorialComponents(types, error);
}

}  // namespace kestrova
