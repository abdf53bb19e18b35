#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/HouseAdCatalog.h"
#include "platform/consent/CallbackQueue.h"
#include "platform/core/EngineModule.h"
#include "platform/core/Json.h"
#include "platform/core/Random.h"
#include "platform/ui/UiRect.h"

namespace kestrova {

class ConsentService;
class Engine;

// Our local advertising platform: a banner view and full-screen interstitials that show our own house
// adverts (content/ads/house.json) through the user interface. Loads take the settings' latency, fill
// at the settings' rate and can be made to fail, so every path of a caller can be exercised. Every
// answer (initialisation, loads, the interstitial's events) comes through a callback on the main
// thread in a later frame (after Update), never inside the call that asked; callbacks should hold
// handles, not raw pointers, to what they touch.
//
// An interstitial never stops the game: while it is shown, frames run and its full-screen canvas
// takes the taps, so nothing beneath is hit; closing it leaves the game where it was. Adverts are
// personalised only while the consent service allows it, and say which in their small print.
class AdvertService final : public EngineModule {
public:
    using LoadDone = std::function<void(AdId ad, std::optional<AdError> error)>;
    using Event = std::function<void()>;
    using ErrorEvent = std::function<void(const AdError&)>;

    // `consent` may be null (adverts are then never personalised); it must outlive this.
    AdvertService(Engine& engine, const ConsentService* consent, AdSettings settings);

    void AfterUpdate() override;

    const AdSettings& Settings() const { return settings_; }

    // Starts the platform; `done` hears when it is ready. Loads may be asked for before.
    void Initialize(Event done);
    bool Initialized() const { return initialized_; }

    // Banner views: created hidden, shown when a load succeeds (unless hidden meanwhile).
    AdId CreateBanner(const std::string& unitId, AdSize size, AdPosition position);
    void LoadBanner(AdId banner, const AdRequest& request);
    void ShowBanner(AdId banner);
    void HideBanner(AdId banner);
    void DestroyBanner(AdId banner);
    void OnBannerLoaded(AdId banner, Event handler);
    void OnBannerFailedToLoad(AdId banner, ErrorEvent handler);
    bool BannerShown(AdId banner) const;
    // The banner's strip on screen, in screen pixels (y up) as of the last layout; none without one.
    std::optional<UiRect> BannerScreenRect(AdId banner) const;

    // Interstitials: the returned number names the advert at once; `done` hears the load's outcome
    // (the same number, or 0 with the error). A destroyed advert's pending load never answers.
    AdId LoadInterstitial(const std::string& unitId, const AdRequest& request, LoadDone done);
    bool CanShowInterstitial(AdId ad) const;
    // Shows a loaded advert over the game; anything else (still loading, failed, used, another
    // advert on screen, a forced failure) raises its failed-to-show event instead.
    void ShowInterstitial(AdId ad);
    void DestroyInterstitial(AdId ad);
    std::string ResponseInfo(AdId ad) const;
    void OnInterstitialOpened(AdId ad, Event handler);
    void OnInterstitialClosed(AdId ad, Event handler);
    void OnInterstitialFailedToShow(AdId ad, ErrorEvent handler);
    bool InterstitialShowing() const { return overlay_.InterstitialShown(); }

    // Control command "ads": the service's state.
    Json State() const;

private:
    enum class LoadState { kNone, kLoading, kLoaded, kFailed };
    enum class ShowState { kUnshown, kShowing, kUsed };
    struct Served {  // the advert a successful load got
        size_t advert = 0;
        bool personalised = false;
    };
    struct Banner {
        std::string unit;
        AdSize size;
        AdPosition position = AdPosition::kBottom;
        LoadState state = LoadState::kNone;
        bool hidden = false;
        uint32_t loadNumber = 0;  // the latest load; earlier answers are dropped
        Served served;
        std::vector<Event> onLoaded;
        std::vector<ErrorEvent> onFailedToLoad;
    };
    struct Interstitial {
        std::string unit;
        LoadState state = LoadState::kLoading;
        ShowState show = ShowState::kUnshown;
        Served served;
        std::vector<Event> onOpened;
        std::vector<Event> onClosed;
        std::vector<ErrorEvent> onFailedToShow;
    };

    // What a load for `unit` gets: an advert, an error, or nothing at all (never answers).
    std::optional<std::variant<Served, AdError>> Fill(const std::string& unit,
                                                      const std::string& expectedUnit, const char* setting,
                                                      const AdRequest& request);
    void BannerAnswered(AdId id, uint32_t loadNumber, const std::variant<Served, AdError>& outcome);
    void InterstitialAnswered(AdId id, const std::variant<Served, AdError>& outcome, const LoadDone& done);
    void FailToShow(AdId id, AdError error);
    void CloseInterstitial(AdId id);
    bool PersonalisedAllowed() const;
    // Once consent is refused (or withdrawn), adverts chosen with it give way to ones chosen without.
    void WithdrawPersonalised();
    Served NonPersonalised();
    // Keeps the game's fingers withheld exactly while the interstitial is on screen.
    void SyncWithholding();

    Engine& engine_;
    const ConsentService* consent_;
    AdSettings settings_;
    CallbackQueue answers_;
    AdOverlay overlay_;
    std::optional<HouseAdCatalog> catalog_;  // read on the first load
    Random random_;
    bool initialized_ = false;
    AdId nextId_ = 1;
    AdId showing_ = 0;
    std::map<AdId, Banner> banners_;
    std::map<AdId, Interstitial> interstitials_;
};

}  // namespace kestrova
