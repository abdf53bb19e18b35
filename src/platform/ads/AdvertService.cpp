/*
 * Serves the house adverts as banners and interstitials, each kept in a map under its number. Fill
 * decides a load at once, but the outcome waits in answers_ until AfterUpdate runs it; the
 * answering method then updates the entry, puts a banner on the overlay and calls the caller's
 * handlers. Queued work carries the number and looks the entry up again, so destroying an advert
 * silences what was still on its way. showing_ names the interstitial on screen, of which there is
 * at most one.
 */
#include "platform/ads/AdvertService.h"

#include "platform/consent/ConsentService.h"
#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace kestrova {

namespace {

// The service draws its own numbers so that adverts never shift the game's seeded sequence.
constexpr uint64_t kSeedSalt = 0xad5e41ceULL;

// The list is taken by value because a handler may add another handler or destroy the advert that
// owns the list; looping over the original would then read freed memory.
template <class Handler, class... Args>
void Raise(std::vector<Handler> handlers, const Args&... args) {
    for (Handler& h : handlers) {
        if (h) {
            h(args...);
        }
    }
}

}  // namespace

AdvertService::AdvertService(Engine& engine, const ConsentService* consent, AdSettings settings)
    : engine_(engine),
      consent_(consent),
      settings_(std::move(settings)),
      answers_(engine.GetTime()),
      overlay_(engine),
      random_(engine.Config().seed ^ kSeedSalt) {}

void AdvertService::AfterUpdate() {
    // Answers run first, so that a banner put up by one of them in this frame is still checked
    // against the current consent just below.
    answers_.RunDue();
    WithdrawPersonalised();
    // Also catches an overlay that something else removed.
    SyncWithholding();
}

void AdvertService::SyncWithholding() {
    if (auto* input = engine_.GetModule<TouchInput>()) {
        input->Withhold(this, overlay_.InterstitialShown());
    }
}

bool AdvertService::PersonalisedAllowed() const {
    return consent_ && consent_->PersonalisedAllowed();
}

// A choice made on the form mid-run reaches the adverts already loaded: the banner on screen is
// replaced and a held interstitial is swapped before it can be shown.
void AdvertService::WithdrawPersonalised() {
    // Without a catalogue no load has been served yet, and an empty one would leave
    // NonPersonalised no candidate to index.
    if (PersonalisedAllowed() || !catalog_ || catalog_->Empty()) {
        return;
    }
    for (auto& [id, banner] : banners_) {
        if (banner.state == LoadState::kLoaded && banner.served.personalised) {
            // Replacing `served` also clears its personalised flag, so the swap happens once and
            // not again in every later frame.
            banner.served = NonPersonalised();
            overlay_.PutBanner(id, catalog_->Adverts()[banner.served.advert], false, banner.size,
                               banner.position);
            overlay_.SetBannerVisible(id, !banner.hidden);
        }
    }
    for (auto& [id, ad] : interstitials_) {
        if (ad.state == LoadState::kLoaded && ad.show == ShowState::kUnshown && ad.served.personalised) {
            ad.served = NonPersonalised();
        }
    }
}

// Draws among all the adverts, as Matching with no keywords returns every index. The catalogue
// must be loaded and not empty; WithdrawPersonalised checks both before it calls this.
AdvertService::Served AdvertService::NonPersonalised() {
    std::vector<size_t> candidates = catalog_->Matching({});
    return Served{candidates[static_cast<size_t>(random_.Range(0, static_cast<int>(candidates.size())))],
                  false};
}

void AdvertService::Initialize(Event done) {
    answers_.Post(
        [this, done = std::move(done)] {
            initialized_ = true;
            if (done) {
                done();
            }
        },
        settings_.initDelay);
}

// Settles a load's outcome at the moment of asking; the caller only delays its delivery. The
// checks run from the simulated silence through the request's own faults to the draw, and the
// first that applies names the error: a wrong unit reports an invalid request even while loadFails
// is set.
std::optional<std::variant<AdvertService::Served, AdError>> AdvertService::Fill(
    const std::string& unit, const std::string& expectedUnit, const char* setting, const AdRequest& request) {
    if (settings_.neverLoads) {
        return std::nullopt;
    }
    // Tested before the comparison below, since an unset setting equals an empty unit and would
    // let it through.
    if (unit.empty()) {
        return AdError{AdError::kInvalidRequest,
                       std::string("no ad unit identifier is set (") + setting + ")"};
    }
    if (unit != expectedUnit) {
        return AdError{AdError::kInvalidRequest,
                       "ad unit \"" + unit + "\" is not this installation's (" + setting + ")"};
    }
    if (settings_.loadFails) {
        return AdError{AdError::kNetwork, "network error (ads.loadFails setting)"};
    }
    if (!catalog_) {
        catalog_ = HouseAdCatalog::Load(engine_.Config().contentDir, engine_.GetLog());
    }
    if (catalog_->Empty()) {
        return AdError{AdError::kInternal,
                       std::string("no house adverts to serve (") + HouseAdCatalog::kFile + ")"};
    }
    // With a fillRate of 0.25 a draw of 0.1 goes on to an advert and a draw of 0.6 ends in no
    // fill. At a rate of 1 no number is drawn at all.
    if (settings_.fillRate < 1 && random_.Value() >= settings_.fillRate) {
        return AdError{AdError::kNoFill, "No fill."};
    }
    // Read once, so the keywords used and the flag stored with the advert agree. The flag records
    // that consent was there, not that a keyword matched; WithdrawPersonalised relies on it later.
    bool personalised = PersonalisedAllowed();
    // Without consent the request's keywords are not used to choose.
    std::vector<size_t> candidates =
        catalog_->Matching(personalised ? request.keywords : std::vector<std::string>{});
    size_t pick = candidates[static_cast<size_t>(random_.Range(0, static_cast<int>(candidates.size())))];
    return Served{pick, personalised};
}

AdId AdvertService::CreateBanner(const std::string& unitId, AdSize size, AdPosition position) {
    AdId id = nextId_++;
    // Nothing is on screen yet. `hidden` starts false, so the first load that succeeds shows the
    // banner without a call to ShowBanner.
    Banner& banner = banners_[id];
    banner.unit = unitId;
    banner.size = size;
    banner.position = position;
    return id;
}

void AdvertService::LoadBanner(AdId id, const AdRequest& request) {
    auto it = banners_.find(id);
    if (it == banners_.end()) {
        engine_.GetLog().Error("advertising: banner " + std::to_string(id) +
                               " does not exist and cannot load");
        return;
    }
    Banner& banner = it->second;
    // An advert from an earlier load stays on the overlay while the new one is under way;
    // BannerAnswered replaces or removes it.
    banner.state = LoadState::kLoading;
    // Each load gets the next number, and only the answer bearing the latest is used: if load 2 is
    // asked for while 1 is pending, the answer of 1 finds loadNumber at 2 and is dropped without
    // an event.
    uint32_t number = ++banner.loadNumber;
    auto outcome =
        Fill(banner.unit, settings_.bannerUnit, "ads.bannerUnit or KESTROVA_AD_BANNER_UNIT", request);
    if (!outcome) {
        return;
    }
    answers_.Post([this, id, number, outcome = *outcome] { BannerAnswered(id, number, outcome); },
                  settings_.loadDelay);
}

void AdvertService::BannerAnswered(AdId id, uint32_t loadNumber,
                                   const std::variant<Served, AdError>& outcome) {
    auto it = banners_.find(id);
    if (it == banners_.end() || it->second.loadNumber != loadNumber) {
        return;
    }
    Banner& banner = it->second;
    if (const AdError* error = std::get_if<AdError>(&outcome)) {
        banner.state = LoadState::kFailed;
        overlay_.RemoveBanner(id);
        // Comes last because a handler may destroy this banner, after which `banner` refers to
        // nothing. The success path ends the same way.
        Raise(banner.onFailedToLoad, *error);
        return;
    }
    banner.state = LoadState::kLoaded;
    banner.served = std::get<Served>(outcome);
    overlay_.PutBanner(id, catalog_->Adverts()[banner.served.advert], banner.served.personalised, banner.size,
                       banner.position);
    overlay_.SetBannerVisible(id, !banner.hidden);
    Raise(banner.onLoaded);
}

void AdvertService::ShowBanner(AdId id) {
    if (auto it = banners_.find(id); it != banners_.end()) {
        it->second.hidden = false;
        overlay_.SetBannerVisible(id, true);  // nothing until a load has put an advert there
    }
}

void AdvertService::HideBanner(AdId id) {
    if (auto it = banners_.find(id); it != banners_.end()) {
        // Kept in the entry as well as on the overlay, so a banner hidden now stays hidden when a
        // later load succeeds.
        it->second.hidden = true;
        overlay_.SetBannerVisible(id, false);
    }
}

void AdvertService::DestroyBanner(AdId id) {
    banners_.erase(id);
    overlay_.RemoveBanner(id);
}

void AdvertService::OnBannerLoaded(AdId id, Event handler) {
    if (auto it = banners_.find(id); it != banners_.end()) {
        it->second.onLoaded.push_back(std::move(handler));
    }
}

void AdvertService::OnBannerFailedToLoad(AdId id, ErrorEvent handler) {
    if (auto it = banners_.find(id); it != banners_.end()) {
        it->second.onFailedToLoad.push_back(std::move(handler));
    }
}

bool AdvertService::BannerShown(AdId id) const {
    return banners_.contains(id) && overlay_.BannerVisible(id);
}

std::optional<UiRect> AdvertService::BannerScreenRect(AdId id) const {
    const RectTransform* rect = BannerShown(id) ? overlay_.BannerRect(id) : nullptr;
    if (!rect) {
        return std::nullopt;
    }
    if (auto* ui = engine_.GetModule<UiSystem>()) {
        ui->LayoutIfDirty();
    }
    return rect->ScreenRect();
}

AdId AdvertService::LoadInterstitial(const std::string& unitId, const AdRequest& request, LoadDone done) {
    AdId id = nextId_++;
    // The entry starts in kLoading and exists before the load is decided, so handlers can be
    // attached to the returned number at once, even for a load that will fail.
    interstitials_[id].unit = unitId;
    auto outcome = Fill(unitId, settings_.interstitialUnit,
                        "ads.interstitialUnit or KESTROVA_AD_INTERSTITIAL_UNIT", request);
    if (!outcome) {
        return id;
    }
    answers_.Post(
        [this, id, outcome = *outcome, done = std::move(done)] { InterstitialAnswered(id, outcome, done); },
        settings_.loadDelay);
    return id;
}

void AdvertService::InterstitialAnswered(AdId id, const std::variant<Served, AdError>& outcome,
                                         const LoadDone& done) {
    auto it = interstitials_.find(id);
    if (it == interstitials_.end()) {
        return;
    }
    if (const AdError* error = std::get_if<AdError>(&outcome)) {
        it->second.state = LoadState::kFailed;
        if (done) {
            done(0, *error);
        }
        return;
    }
    it->second.state = LoadState::kLoaded;
    it->second.served = std::get<Served>(outcome);
    // State and advert are set before the call, so `done` may show the advert straight away. It
    // may destroy it too, so `it` is not used afterwards.
    if (done) {
        done(id, std::nullopt);
    }
}

bool AdvertService::CanShowInterstitial(AdId id) const {
    auto it = interstitials_.find(id);
    // Does not look at showing_: with another advert on screen this can still be true, and
    // ShowInterstitial then fails with kAnotherAdShowing.
    return it != interstitials_.end() && it->second.state == LoadState::kLoaded &&
           it->second.show == ShowState::kUnshown;
}

void AdvertService::ShowInterstitial(AdId id) {
    auto it = interstitials_.find(id);
    if (it == interstitials_.end()) {
        engine_.GetLog().Error("advertising: interstitial " + std::to_string(id) +
                               " does not exist and cannot show");
        return;
    }
    Interstitial& ad = it->second;
    if (ad.show != ShowState::kUnshown) {
        return FailToShow(id, {AdError::kAlreadyUsed, "the advert was shown already"});
    }
    if (ad.state != LoadState::kLoaded) {
        return FailToShow(
            id, {AdError::kNotReady, ad.state == LoadState::kFailed ? "the advert failed to load"
                                                                    : "the advert has not loaded yet"});
    }
    // `show` is left at kUnshown, so this advert can still be shown once the other is closed.
    if (showing_ != 0) {
        return FailToShow(id, {AdError::kAnotherAdShowing, "another advert is on screen"});
    }
    // Set ahead of the forced failure, which thereby uses the advert up: a second try gets
    // kAlreadyUsed.
    ad.show = ShowState::kUsed;
    if (settings_.showFails) {
        return FailToShow(id,
                          {AdError::kShowFailed, "the advert could not be shown (ads.showFails setting)"});
    }
    ad.show = ShowState::kShowing;
    showing_ = id;
    overlay_.ShowInterstitial(catalog_->Adverts()[ad.served.advert], ad.served.personalised,
                              [this, id] { CloseInterstitial(id); });
    SyncWithholding();
    // The handler list is read when the answer runs, so a handler attached right after this call
    // still hears the event.
    answers_.Post([this, id] {
        if (auto found = interstitials_.find(id); found != interstitials_.end()) {
            Raise(found->second.onOpened);
        }
    });
}

void AdvertService::FailToShow(AdId id, AdError error) {
    answers_.Post([this, id, error] {
        if (auto found = interstitials_.find(id); found != interstitials_.end()) {
            Raise(found->second.onFailedToShow, error);
        }
    });
}

void AdvertService::CloseInterstitial(AdId id) {
    overlay_.HideInterstitial();
    // Cleared before the closed event is posted, so its handler may show the next interstitial.
    showing_ = 0;
    SyncWithholding();
    auto it = interstitials_.find(id);
    if (it == interstitials_.end()) {
        return;
    }
    it->second.show = ShowState::kUsed;
    answers_.Post([this, id] {
        if (auto found = interstitials_.find(id); found != interstitials_.end()) {
            Raise(found->second.onClosed);
        }
    });
}

void AdvertService::DestroyInterstitial(AdId id) {
    // showing_ is 0 when nothing is shown, so without the second test destroying number 0 would
    // count as destroying the advert on screen. An advert destroyed while showing raises no closed
    // event, as its entry is gone.
    if (showing_ == id && id != 0) {
        overlay_.HideInterstitial();
        showing_ = 0;
        SyncWithholding();
    }
    interstitials_.erase(id);
}

std::string AdvertService::ResponseInfo(AdId id) const {
    auto it = interstitials_.find(id);
    if (it == interstitials_.end() || it->second.state != LoadState::kLoaded) {
        return {};
    }
    const Served& served = it->second.served;
    return Json{{"network", "house"},
                {"advert", catalog_->Adverts()[served.advert].name},
                {"unit", it->second.unit},
                {"personalised", served.personalised}}
        .dump();
}

void AdvertService::OnInterstitialOpened(AdId id, Event handler) {
    if (auto it = interstitials_.find(id); it != interstitials_.end()) {
        it->second.onOpened.push_back(std::move(handler));
    }
}

void AdvertService::OnInterstitialClosed(AdId id, Event handler) {
    if (auto it = interstitials_.find(id); it != interstitials_.end()) {
        it->second.onClosed.push_back(std::move(handler));
    }
}

void AdvertService::OnInterstitialFailedToShow(AdId id, ErrorEvent handler) {
    if (auto it = interstitials_.find(id); it != interstitials_.end()) {
        it->second.onFailedToShow.push_back(std::move(handler));
    }
}

Json AdvertService::State() const {
    // Indexed by the numeric values of LoadState and ShowState, so a change to either enum must be
    // made here in the same order.
    static constexpr const char* kLoadNames[] = {"none", "loading", "loaded", "failed"};
    static constexpr const char* kShowNames[] = {"unshown", "showing", "used"};
    // Unless loaded, `served` still has its default or an earlier load's index, and the catalogue
    // may not have been read; such an advert gives null instead of a name.
    auto advertName = [this](LoadState state, const Served& served) -> Json {
        return state == LoadState::kLoaded ? Json(catalog_->Adverts()[served.advert].name) : Json();
    };
    Json banners = Json::array();
    bool bannerShown = false;
    for (const auto& [id, b] : banners_) {
        Json entry{{"id", id},
                   {"unit", b.unit},
                   {"state", kLoadNames[static_cast<int>(b.state)]},
                   {"shown", BannerShown(id)},
                   {"advert", advertName(b.state, b.served)},
                   {"personalised", b.state == LoadState::kLoaded && b.served.personalised}};
        if (std::optional<UiRect> r = BannerScreenRect(id)) {
            entry["rect"] = {r->x, r->y, r->width, r->height};
        }
        bannerShown = bannerShown || BannerShown(id);
        banners.push_back(std::move(entry));
    }
    Json interstitials = Json::array();
    bool loaded = false;
    for (const auto& [id, ad] : interstitials_) {
        loaded = loaded || CanShowInterstitial(id);
        interstitials.push_back({{"id", id},
                                 {"unit", ad.unit},
                                 {"state", kLoadNames[static_cast<int>(ad.state)]},
                                 {"show", kShowNames[static_cast<int>(ad.show)]},
                                 {"advert", advertName(ad.state, ad.served)},
                                 {"personalised", ad.state == LoadState::kLoaded && ad.served.personalised}});
    }
    return Json{{"ok", true},
                {"initialised", initialized_},
                {"personalisedAllowed", PersonalisedAllowed()},
                {"bannerShown", bannerShown},
                {"interstitialLoaded", loaded},
                {"interstitialShowing", showing_ != 0},
                {"banners", std::move(banners)},
                {"interstitials", std::move(interstitials)},
                {"settings", settings_.ToJson()}};
}

}  // namespace kestrova
