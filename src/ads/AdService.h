#pragma once

#include <cstdint>
#include <string>

#include "platform/ads/AdTypes.h"
#include "state/ScriptBase.h"

namespace kestrova {

class AdvertService;
class Engine;

// The long-lived ad service: a banner at the bottom of the screen for the whole run, and one
// interstitial kept loaded for the moments the game asks for it (leaving a level, the end of the
// training). It lives on a kept object, so a scene change never cuts an advert short. The two ad
// unit identifiers come from the advertising module's installation settings.
class AdService final : public ScriptBase {
    KESTROVA_COMPONENT(AdService)

public:
    // The running service: the one already alive, or a new object "AdService" carrying one. Its
    // advertising start-up happens in its first frame, so a show asked for at once finds nothing.
    static AdService& Instance(Engine& engine);

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void LoadAd();
    void CreateBannerView();
    void DestroyBannerView();
    void LoadInterstitialAd();
    void DestroyAd();
    void ShowInterstitialAd();
    void RegisterReloadHandler(AdId interstitialAd);
    bool Kept() const { return kept_; }

    std::string _adBannerUnitId;
    std::string _adInterUnitId;
    AdId _bannerView = 0;
    AdId _interstitialAd = 0;

private:
    void StepAside();
    AdvertService* Adverts() const;
    void InterstitialLoaded(AdId ad, const AdError* error);
    void Info(const std::string& line) const;
    void Error(const std::string& line) const;

    // The load still waiting for its answer; dropped when the service goes.
    AdId pendingLoad_ = 0;
    // Woken as the running service (a second one steps aside instead).
    bool kept_ = false;
};

}  // namespace kestrova
