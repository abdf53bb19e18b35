#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// A banner view or an interstitial advert of the advertising service; 0 is none. Numbers are never
// reused, so a number kept after its advert was destroyed names nothing.
using AdId = uint32_t;

// Where a banner sits on the screen.
enum class AdPosition { kBottom = 0, kTop = 1 };
constexpr std::string_view kAdPositionNames[] = {"bottom", "top"};
constexpr std::span<const std::string_view> EnumNames(AdPosition) {
    return kAdPositionNames;
}

// A banner's size in density-independent units (two canvas units each on the service's canvas).
struct AdSize {
    int width = 320;
    int height = 50;
    // The standard banner.
    static constexpr AdSize Banner() { return {320, 50}; }
};

// What a load asks for. Keywords target adverts, but only while personalised adverts are allowed.
struct AdRequest {
    std::vector<std::string> keywords;
};

struct AdError {
    enum Code {
        kInternal = 0,
        kInvalidRequest = 1,
        kNetwork = 2,
        kNoFill = 3,
        kNotReady = 4,
        kAlreadyUsed = 5,
        kAnotherAdShowing = 6,
        kShowFailed = 7,
    };
    int code = kInternal;
    std::string message;
    std::string ToString() const { return "Code: " + std::to_string(code) + ", Message: " + message; }
};

}  // namespace kestrova
