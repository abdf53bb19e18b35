#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/math/Color.h"

namespace kestrova {

class Log;

// One of our own adverts for the game's modes and shops.
struct HouseAdvert {
    std::string name;
    std::string headline;  // "Sonsuz Mod / Endless mode"
    std::string body;      // the interstitial's text
    std::string banner;    // the banner's line under the headline
    std::vector<std::string> keywords;
    Color background;
    Color accent;
};

// The house adverts, read from `content/ads/house.json`:
//   {"adverts": [{"name": "endless", "headline": "...", "body": "...", "banner": "...",
//                 "keywords": ["endless"], "background": [r, g, b], "accent": [r, g, b]}, ...]}
// An advert with a missing or wrong field is reported with the file, its index and the field, and
// left out; the others still serve.
class HouseAdCatalog {
public:
    static constexpr const char* kFile = "ads/house.json";

    static HouseAdCatalog Load(const std::filesystem::path& contentDir, Log& log);

    const std::vector<HouseAdvert>& Adverts() const { return adverts_; }
    bool Empty() const { return adverts_.empty(); }
    // Indices of the adverts carrying any of `keywords` (all of them when none does, or when
    // `keywords` is empty).
    std::vector<size_t> Matching(const std::vector<std::string>& keywords) const;

private:
    std::vector<HouseAdvert> adverts_;
};

}  // namespace kestrova
