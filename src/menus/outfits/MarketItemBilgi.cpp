/*
 * Publishes the button's inner picture object to the reflector as icResim.
 */
#include "menus/outfits/MarketItemBilgi.h"

#include "platform/core/Reflector.h"

namespace kestrova {

void MarketItemBilgi::Reflect(Reflector& r) {
    r.Field("icResim", icResim);
}

}  // namespace kestrova
