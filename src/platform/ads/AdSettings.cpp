/*
 * Gathers the advertising settings from the services file and the environment into one plain
 * struct, and turns that struct back into JSON for the log. Read starts from the struct's
 * defaults, has each setting looked up by its key, and returns the result by value.
 */
#include "platform/ads/AdSettings.h"

#include "platform/consent/ServicesFile.h"
#include "platform/core/Log.h"

namespace kestrova {

AdSettings AdSettings::Read(const ServicesFile& file, Log& log) {
    AdSettings s;
    // This list has to match the keys read below; a new setting missing from it would be reported
    // as unknown.
    file.ReportUnknownKeys(kSection, {"bannerUnit", "interstitialUnit", "fillRate", "loadDelay", "initDelay",
                                      "loadFails", "showFails", "neverLoads"});
    file.Text(kSection, "bannerUnit", "KESTROVA_AD_BANNER_UNIT", s.bannerUnit);
    file.Text(kSection, "interstitialUnit", "KESTROVA_AD_INTERSTITIAL_UNIT", s.interstitialUnit);
    file.Number(kSection, "fillRate", "KESTROVA_AD_FILL_RATE", s.fillRate, 0, 1);
    file.Number(kSection, "loadDelay", "KESTROVA_AD_LOAD_DELAY", s.loadDelay, 0, 60);
    file.Number(kSection, "initDelay", "KESTROVA_AD_INIT_DELAY", s.initDelay, 0, 60);
    file.Flag(kSection, "loadFails", "KESTROVA_AD_LOAD_FAILS", s.loadFails);
    file.Flag(kSection, "showFails", "KESTROVA_AD_SHOW_FAILS", s.showFails);
    file.Flag(kSection, "neverLoads", "KESTROVA_AD_NEVER_LOADS", s.neverLoads);
    // Tested after all the reads, so the warning shows the values that really apply, defaults
    // included.
    if (file.Malformed()) {
        log.Warning("advertising service: settings in use without the file: " + s.ToJson().dump());
    }
    return s;
}

// Uses the same names as the file's keys, so a logged value can be matched to its setting.
Json AdSettings::ToJson() const {
    return Json{{"bannerUnit", bannerUnit}, {"interstitialUnit", interstitialUnit},
                {"fillRate", fillRate},     {"loadDelay", loadDelay},
                {"initDelay", initDelay},   {"loadFails", loadFails},
                {"showFails", showFails},   {"neverLoads", neverLoads}};
}

}  // namespace kestrova
