/*
 * Registers the three advertising component types in turn, stopping with false at the first one
 * the registry refuses.
 */
#include "ads/AdsComponents.h"

#include "ads/AdService.h"
#include "ads/BannerActive.h"
#include "ads/GDPRScript.h"
#include "platform/core/TypeRegistry.h"

namespace kestrova {

bool RegisterAdsComponents(TypeRegistry& types, std::string& error) {
    return types.Register<AdService>(error) && types.Register<BannerActive>(error) &&
           types.Register<GDPRScript>(error);
}

}  // namespace kestrova
