/*
 * Builds and fills the on-screen adverts: any number of banner strips, kept by id on one shared
 * canvas, and a single interstitial whose parts are used again for each advert. Showing an advert
 * first makes sure its parts exist, building them if needed, then writes colours and texts into
 * them and switches them on last. The parts are held as Refs that can turn empty when their
 * objects go, so the queries and the hide and remove calls test them before use. The close handler
 * is stored when an interstitial is shown and dropped when it is hidden.
 */
#include "platform/ads/AdOverlay.h"

#include "platform/ads/HouseAdCatalog.h"
#include "platform/consent/OverlayBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace kestrova {

namespace {

// Above every game canvas; the consent form (32000) stays above both.
constexpr int kBannerSortOrder = 30000;
constexpr int kInterstitialSortOrder = 31000;
// Canvas units per density-independent unit of an advert size (the canvas is 720 units high, a
// phone held sideways about 360).
constexpr float kUnitsPerDp = 2;
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kSoftWhite{1, 1, 1, 0.85f};
constexpr Color kFaintWhite{1, 1, 1, 0.7f};
constexpr Color kCloseBack{0, 0, 0, 0.55f};

// "Türkçe / English" as one line each: a long pair would otherwise break mid-phrase at this size.
std::string TwoLines(const std::string& pair) {
    // Splits at the first separator and drops its three characters: in "Oyna / Play" it is found
    // at 4, so the second line starts at 7. Text without a separator comes back unchanged.
    size_t slash = pair.find(" / ");
    return slash == std::string::npos ? pair : pair.substr(0, slash) + "\n" + pair.substr(slash + 3);
}

}  // namespace

// Returns a string literal, so the pointer stays valid and nobody frees it. Both languages are in
// the one line, so no language setting is needed.
const char* AdOverlay::SmallPrint(bool personalised) {
    return personalised ? "Kestrova reklamı / Kestrova advert · Kişiselleştirilmiş / Personalised"
                        : "Kestrova reklamı / Kestrova advert · Kişiselleştirilmemiş / Non-personalised";
}

GameObject& AdOverlay::BannerCanvas() {
    // The Ref is empty on first use and again once the canvas has been removed; either way a new
    // one is made here.
    if (!bannerCanvas_) {
        bannerCanvas_ = OverlayBuilder::RootCanvas(engine_, "AdBanner", kBannerSortOrder);
    }
    return *bannerCanvas_;
}

AdOverlay::BannerParts AdOverlay::BuildBanner(AdId id) {
    // PutBanner also comes here when the strip still stands but one of its text rows is gone. The
    // old strip is destroyed so that two do not lie on top of each other under one id.
    if (auto old = banners_.find(id); old != banners_.end() && old->second.strip) {
        engine_.Destroy(*old->second.strip);
    }
    BannerParts parts;
    GameObject& strip = OverlayBuilder::Box(BannerCanvas(), "Banner", Placement::Fill(), kWhite);
    parts.strip = strip;
    parts.background = strip.GetComponent<Image>();
    GameObject& badge =
        OverlayBuilder::Box(strip, "Badge", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {100, 0}}, kWhite, false);
    parts.badge = badge.GetComponent<Image>();
    OverlayBuilder::Label(badge, "Label", Placement::Fill(), "Reklam\nAd", 18, kWhite, 4, true);
    // Three rows beside the badge: the headline, the advert's own line, the small print.
    parts.line = OverlayBuilder::Label(strip, "Line", {{0, 0.6f}, {1, 1}, {0.5f, 0.5f}, {56, -2}, {-136, 0}},
                                       "", 20, kWhite, 3, true);
    // Each row is 136 units narrower than the strip and shifted 56 to the right. On the standard
    // 640-unit strip that spans 124 to 628, clear of the 100-unit badge. In height the rows share
    // the strip 30, 30 and 40 per cent from the bottom up.
    parts.tagline = OverlayBuilder::Label(
        strip, "Tagline", {{0, 0.3f}, {1, 0.6f}, {0.5f, 0.5f}, {56, 0}, {-136, 0}}, "", 17, kSoftWhite, 3);
    parts.smallPrint = OverlayBuilder::Label(
        strip, "SmallPrint", {{0, 0}, {1, 0.3f}, {0.5f, 0.5f}, {56, 2}, {-136, 0}}, "", 12, kFaintWhite, 3);
    // Replaces any earlier entry for this id, so the next PutBanner finds these parts and only
    // refills them.
    banners_[id] = parts;
    return parts;
}

void AdOverlay::PutBanner(AdId id, const HouseAdvert& advert, bool personalised, AdSize size,
                          AdPosition position) {
    auto it = banners_.find(id);
    BannerParts parts = it != banners_.end() && it->second.strip && it->second.line && it->second.tagline
                            ? it->second
                            : BuildBanner(id);
    auto* rect = parts.strip->GetComponent<RectTransform>();
    // Both anchors and the pivot use the same point, so the strip lies against its screen edge and
    // extends inwards: at 1 its top edge meets the top of the screen, at 0 its bottom edge meets
    // the bottom.
    float y = position == AdPosition::kTop ? 1.0f : 0.0f;
    rect->SetAnchors({0.5f, y}, {0.5f, y});
    rect->pivot = {0.5f, y};
    rect->anchoredPosition = {};
    // A standard 320 by 50 banner becomes 640 by 100 canvas units.
    rect->sizeDelta = {size.width * kUnitsPerDp, size.height * kUnitsPerDp};
    parts.background->color = advert.background;
    parts.badge->color = advert.accent;
    parts.line->text = advert.headline;
    parts.tagline->text = advert.banner;
    parts.smallPrint->text = SmallPrint(personalised);
    // Also brings back a strip that SetBannerVisible had hidden.
    parts.strip->SetActive(true);
}

void AdOverlay::SetBannerVisible(AdId id, bool visible) {
    if (auto it = banners_.find(id); it != banners_.end() && it->second.strip) {
        it->second.strip->SetActive(visible);
    }
}

void AdOverlay::RemoveBanner(AdId id) {
    auto it = banners_.find(id);
    if (it == banners_.end()) {
        return;
    }
    if (GameObject* strip = it->second.strip.Get()) {
        // Switched off first, so the strip is gone from the screen even if the destruction takes
        // effect later.
        strip->SetActive(false);
        engine_.Destroy(*strip);
    }
    // The entry goes even if the strip had already been removed; from here on the id has no
    // rectangle and counts as not visible.
    banners_.erase(it);
}

RectTransform* AdOverlay::BannerRect(AdId id) const {
    auto it = banners_.find(id);
    GameObject* strip = it == banners_.end() ? nullptr : it->second.strip.Get();
    return strip ? strip->GetComponent<RectTransform>() : nullptr;
}

bool AdOverlay::BannerVisible(AdId id) const {
    auto it = banners_.find(id);
    GameObject* strip = it == banners_.end() ? nullptr : it->second.strip.Get();
    // Looks at the parents as well, so a strip that is itself switched on does not count as
    // visible while its canvas is off.
    return strip && strip->ActiveInHierarchy();
}

void AdOverlay::BuildInterstitial() {
    // A rebuild may be due to a single missing part, so whatever is left of the old interstitial
    // is cleared away before the new one is made.
    if (GameObject* old = interstitial_.root.Get()) {
        engine_.Destroy(*old);
    }
    GameObject& root = OverlayBuilder::RootCanvas(engine_, "AdInterstitial", kInterstitialSortOrder);
    InterstitialParts parts;
    parts.root = root;
    parts.backdrop = OverlayBuilder::Box(root, "Backdrop", Placement::Fill(), kWhite).GetComponent<Image>();
    GameObject& badge =
        OverlayBuilder::Box(root, "Badge", {{0, 1}, {0, 1}, {0, 1}, {28, -28}, {170, 44}}, kWhite, false);
    parts.badge = badge.GetComponent<Image>();
    OverlayBuilder::Label(badge, "Label", Placement::Fill(), "Reklam / Ad", 20, kWhite, 4, true);
    // The headline reaches up from 48 units above the middle and the body down from 8 below it,
    // which leaves the space between them for the rule, centred at 24.
    parts.headline = OverlayBuilder::Label(
        root, "Headline", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 48}, {-160, 170}}, "", 54, kWhite, 7, true);
    parts.rule =
        OverlayBuilder::Box(root, "Rule", Placement::At({0.5f, 0.5f}, {0, 24}, {360, 8}), kWhite, false)
            .GetComponent<Image>();
    parts.body = OverlayBuilder::Label(root, "Body", {{0, 0.5f}, {1, 0.5f}, {0.5f, 1}, {0, -8}, {-320, 220}},
                                       "", 30, kSoftWhite, 1);
    parts.smallPrint = OverlayBuilder::Label(
        root, "SmallPrint", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 24}, {-80, 32}}, "", 18, kFaintWhite, 4);
    // The button only runs the stored handler and does not hide anything itself; the interstitial
    // stays up until HideInterstitial is called. With no handler a tap does nothing. The callback
    // captures `this`, so the overlay must outlive the button.
    OverlayBuilder::PushButton(root, "Close", {{1, 1}, {1, 1}, {1, 1}, {-24, -24}, {72, 72}}, "×", kCloseBack,
                               kWhite, 44, [this] {
                                   // A copy: closing clears the handler while it runs.
                                   if (std::function<void()> close = onClose_) {
                                       close();
                                   }
                               });
    interstitial_ = parts;
}

void AdOverlay::ShowInterstitial(const HouseAdvert& advert, bool personalised,
                                 std::function<void()> onClose) {
    // A reference to the member, not a copy: when BuildInterstitial replaces `interstitial_`, the
    // lines below write to the new parts.
    InterstitialParts& p = interstitial_;
    if (!p.root || !p.backdrop || !p.badge || !p.rule || !p.headline || !p.body || !p.smallPrint) {
        BuildInterstitial();
    }
    // A handler left from an earlier advert is replaced without being run.
    onClose_ = std::move(onClose);
    p.backdrop->color = advert.background;
    p.badge->color = advert.accent;
    p.rule->color = advert.accent;
    p.headline->text = TwoLines(advert.headline);
    p.body->text = advert.body;
    p.smallPrint->text = SmallPrint(personalised);
    p.root->SetActive(true);
}

void AdOverlay::HideInterstitial() {
    // Dropped without being called, so hiding from code does not report a close. This may happen
    // inside the handler itself, which is running from the button's copy.
    onClose_ = nullptr;
    if (GameObject* root = interstitial_.root.Get()) {
        root->SetActive(false);
    }
}

bool AdOverlay::InterstitialShown() const {
    GameObject* root = interstitial_.root.Get();
    return root && root->ActiveSelf();
}

}  // namespace kestrova
