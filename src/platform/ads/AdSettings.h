#pragma once

#include <string>

#include "platform/core/Json.h"

namespace kestrova {

class Log;
class ServicesFile;

// The advertising service's installation settings: section "ads" of the service settings file, each
// overridden by its environment variable.
//   bannerUnit        KESTROVA_AD_BANNER_UNIT         the banner's ad unit identifier
//   interstitialUnit  KESTROVA_AD_INTERSTITIAL_UNIT   the interstitial's ad unit identifier
//   fillRate          KESTROVA_AD_FILL_RATE           share of loads that get an advert (0 to 1)
//   loadDelay         KESTROVA_AD_LOAD_DELAY          unscaled seconds a load takes (0 to 60)
//   initDelay         KESTROVA_AD_INIT_DELAY          unscaled seconds initialisation takes (0 to 60)
//   loadFails         KESTROVA_AD_LOAD_FAILS          every load fails with a network error
//   showFails         KESTROVA_AD_SHOW_FAILS          every interstitial fails to show
//   neverLoads        KESTROVA_AD_NEVER_LOADS         loads never answer
// A unit left empty makes every load for it fail as an invalid request, so a missing setting shows
// in the log instead of as silently absent adverts.
struct AdSettings {
    static constexpr const char* kSection = "ads";

    std::string bannerUnit;
    std::string interstitialUnit;
    double fillRate = 1;
    double loadDelay = 0.5;
    double initDelay = 0.1;
    bool loadFails = false;
    bool showFails = false;
    bool neverLoads = false;

    // Reads and checks the settings; problems are logged and leave the defaults.
    static AdSettings Read(const ServicesFile& file, Log& log);
    Json ToJson() const;
};

}  // namespace kestrova
