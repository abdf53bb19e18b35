#pragma once

#include <functional>
#include <map>

#include "platform/ads/AdTypes.h"
#include "platform/core/Ref.h"

namespace kestrova {

class Engine;
class GameObject;
class Image;
class RectTransform;
class Text;
struct HouseAdvert;

// The adverts on screen, drawn by the user interface on canvases of their own in the kept-objects
// scene: banners on "AdBanner" (above every game canvas), the interstitial on "AdInterstitial" (above
// the banners) with its close control "AdInterstitial/Close". Both take the taps that land on them,
// so nothing beneath is hit; the interstitial covers the whole screen. Parts are built on first use
// and rebuilt if something removed them.
class AdOverlay {
public:
    explicit AdOverlay(Engine& engine) : engine_(engine) {}

    // Shows banner `id` with `advert` at its place (a new strip the first time).
    void PutBanner(AdId id, const HouseAdvert& advert, bool personalised, AdSize size, AdPosition position);
    void SetBannerVisible(AdId id, bool visible);
    void RemoveBanner(AdId id);
    // The banner's strip, null when it has none.
    RectTransform* BannerRect(AdId id) const;
    bool BannerVisible(AdId id) const;

    // Covers the screen with `advert`; `onClose` runs when the player taps the close control.
    void ShowInterstitial(const HouseAdvert& advert, bool personalised, std::function<void()> onClose);
    void HideInterstitial();
    bool InterstitialShown() const;

    // The small print naming what kind of advert it is.
    static const char* SmallPrint(bool personalised);

private:
    struct InterstitialParts {
        Ref<GameObject> root;
        Ref<Image> backdrop;
        Ref<Image> badge;
        Ref<Image> rule;
        Ref<Text> headline;
        Ref<Text> body;
        Ref<Text> smallPrint;
    };
    struct BannerParts {
        Ref<GameObject> strip;
        Ref<Image> background;
        Ref<Image> badge;
        Ref<Text> line;
        Ref<Text> tagline;
        Ref<Text> smallPrint;
    };

    GameObject& BannerCanvas();
    BannerParts BuildBanner(AdId id);
    void BuildInterstitial();

    Engine& engine_;
    Ref<GameObject> bannerCanvas_;
    std::map<AdId, BannerParts> banners_;
    InterstitialParts interstitial_;
    std::function<void()> onClose_;
};

}  // namespace kestrova
