/*
 * Hands the component types of the outfit shop and of the worn outfits to the type registry in one
 * call.
 */
#include "menus/outfits/OutfitComponents.h"

#include "menus/outfits/ItemListele.h"
#include "menus/outfits/JointMirror.h"
#include "menus/outfits/KarakterGiysi.h"
#include "menus/outfits/KarakterMenu.h"
#include "menus/outfits/MarketItemBilgi.h"
#include "menus/outfits/SecimYap.h"
#include "platform/core/TypeRegistry.h"

namespace kestrova {

bool RegisterOutfitComponents(TypeRegistry& types, std::string& error) {
    // The chain stops at the first type that fails to register, leaving the later ones
    // unregistered and the result false.
    return types.Register<KarakterMenu>(error) && types.Register<ItemListele>(error) &&
           types.Register<SecimYap>(error) && types.Register<MarketItemBilgi>(error) &&
           types.Register<KarakterGiysi>(error) && types.Register<JointMirror>(error);
}

}  // namespace kestrova
