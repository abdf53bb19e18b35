/*
 * Registers the component types of the menus in one chain and finishes with the outfit components,
 * passing the same error text to each step.
 */
#include "menus/MenusComponents.h"

#include "menus/ArkaPlanMusic.h"
#include "menus/Dil.h"
#include "menus/DilYazisi.h"
#include "menus/GenelMarket.h"
#include "menus/KarakterMenuSilah.h"
#include "menus/LevelLoader.h"
#include "menus/Menu.h"
#include "menus/Settings.h"
#include "menus/SilahMenu.h"
#include "menus/TusSesiCal.h"
#include "menus/outfits/OutfitComponents.h"
#include "platform/core/TypeRegistry.h"

namespace kestrova {

bool RegisterMenusComponents(TypeRegistry& types, std::string& error) {
    // The && chain stops at the first failure: later types stay unregistered, earlier ones are not
    // taken back, and the result is false.
    return types.Register<LevelLoader>(error) && types.Register<Menu>(error) &&
           types.Register<Settings>(error) && types.Register<Dil>(error) &&
           types.Register<TusSesiCal>(error) && types.Register<ArkaPlanMusic>(error) &&
           types.Register<DilYazisi>(error) && types.Register<SilahMenu>(error) &&
           types.Register<KarakterMenuSilah>(error) && types.Register<GenelMarket>(error) &&
           RegisterOutfitComponents(types, error);
}

}  // namespace kestrova
