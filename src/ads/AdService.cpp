/*
 * Keeps one component alive across scenes as the holder of a banner and an interstitial, and
 * passes the work on to the host's advertising module. Waking either adopts the component as the
 * running service or removes it; starting then initializes the module, whose callback loads both
 * adverts. An interstitial moves from the pending id to the ready id when its answer arrives, and
 * closing it or failing to show it loads the next. An id of 0 means no advert, and callbacks given
 * to the module check a Ref first because the service may be gone by then.
 */
#include "ads/AdService.h"

#include <algorithm>
#include <optional>

#include "platform/ads/AdvertService.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflector.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"

namespace kestrova {

namespace {

// The running service (woken and kept), other than `except`.
AdService* FindLive(Engine& engine, const AdService* except) {
    for (Scene* scene : engine.Scenes().LiveScenes()) {
        for (const auto& object : scene->Objects()) {
            if (object->IsBeingDestroyed()) {
                continue;
            }
            for (AdService* service : object->GetComponents<AdService>()) {
                // Kept() turns true only once Awake has adopted a service, so one that has not
                // woken yet, or has stepped aside, does not count.
                if (service != except && service->Kept()) {
                    return service;
                }
            }
        }
    }
    return nullptr;
}

}  // namespace

AdService& AdService::Instance(Engine& engine) {
    if (AdService* found = FindLive(engine, nullptr)) {
        return *found;
    }
    // The object is created in the persistent scene straight away, so Awake has no need to move it
    // there.
    GameObject& object = engine.Scenes().Persistent().CreateObject(std::string(kTypeName));
    return object.AddComponent<AdService>();
}

void AdService::Reflect(Reflector& r) {
    r.Field("_adBannerUnitId", _adBannerUnitId);
    r.Field("_adInterUnitId", _adInterUnitId);
    r.Field("_bannerView", _bannerView);
    r.Field("_interstitialAd", _interstitialAd);
    r.Method("LoadAd", &AdService::LoadAd);
    r.Method("CreateBannerView", &AdService::CreateBannerView);
    r.Method("DestroyBannerView", &AdService::DestroyBannerView);
    r.Method("LoadInterstitialAd", &AdService::LoadInterstitialAd);
    r.Method("DestroyAd", &AdService::DestroyAd);
    r.Method("ShowInterstitialAd", &AdService::ShowInterstitialAd);
    r.Method("RegisterReloadHandler", &AdService::RegisterReloadHandler);
}

void AdService::Awake() {
    // A scene placing its own service while one lives from an earlier scene would add a second
    // banner and a second interstitial on every visit; the newcomer steps aside instead.
    if (FindLive(GetEngine(), this)) {
        StepAside();
        return;
    }
    // The module's settings replace whatever unit ids the reflected fields held; without a module
    // those values stay.
    if (AdvertService* adverts = Adverts()) {
        _adBannerUnitId = adverts->Settings().bannerUnit;
        _adInterUnitId = adverts->Settings().interstitialUnit;
    }
    kept_ = true;
    // Only an object placed in an ordinary scene has to be moved; one made by Instance is already
    // in the persistent scene.
    if (&Owner().GetScene() != &GetEngine().Scenes().Persistent()) {
        GetEngine().KeepObjectAcrossScenes(Owner());
    }
}

void AdService::StepAside() {
    // An object that only carries the service goes with it, so its name leads to the running one.
    GameObject& object = Owner();
    // True when the object has no children and nothing but its transform and this component. With
    // a third component or a child, only the service is removed and the object stays.
    bool onlyService =
        object.GetTransform().ChildCount() == 0 &&
        std::all_of(object.Components().begin(), object.Components().end(),
                    [&](const auto& c) { return c.get() == this || c.get() == &object.GetTransform(); });
    if (onlyService) {
        GetEngine().Destroy(object);
        return;
    }
    GetEngine().Destroy(*this);
}

void AdService::Start() {
    AdvertService* adverts = Adverts();
    // A newcomer that stepped aside still has kept_ false, so it cannot initialize the module a
    // second time if Start reaches it.
    if (!kept_ || !adverts) {
        return;
    }
    // The start-up status is not examined: loading starts in any case.
    adverts->Initialize([self = Ref<AdService>(this)] {
        if (AdService* service = self.Get()) {
            service->LoadAd();
        }
    });
}

void AdService::OnDestroy() {
    AdvertService* adverts = Adverts();
    if (!kept_ || !adverts) {
        return;
    }
    // Only the adopted service gets here. It hands back the load still waiting as well as the
    // ready interstitial and the banner.
    adverts->DestroyInterstitial(pendingLoad_);
    adverts->DestroyInterstitial(_interstitialAd);
    adverts->DestroyBanner(_bannerView);
}

AdvertService* AdService::Adverts() const {
    AdvertService* adverts = GetEngine().GetModule<AdvertService>();
    if (!adverts) {
        GetEngine().GetLog().Error("AdService: this host has no advertising module");
    }
    return adverts;
}

void AdService::Info(const std::string& line) const {
    GetEngine().GetLog().Info(line);
}

void AdService::Error(const std::string& line) const {
    GetEngine().GetLog().Error(line);
}

void AdService::LoadAd() {
    AdvertService* adverts = Adverts();
    if (!adverts) {
        return;
    }
    // A banner view that already exists is reused and only loaded again, whereas the interstitial
    // below is replaced on each call.
    if (_bannerView == 0) {
        CreateBannerView();
    }
    Info("Loading banner ad.");
    adverts->LoadBanner(_bannerView, AdRequest{});
    LoadInterstitialAd();
}

void AdService::CreateBannerView() {
    AdvertService* adverts = Adverts();
    if (!adverts) {
        return;
    }
    Info("Creating banner view");
    // The old view goes first, because overwriting _bannerView would lose the only id by which
    // this class can destroy it.
    if (_bannerView != 0) {
        DestroyBannerView();
    }
    _bannerView = adverts->CreateBanner(_adBannerUnitId, AdSize::Banner(), AdPosition::kBottom);
}

void AdService::DestroyBannerView() {
    AdvertService* adverts = Adverts();
    if (_bannerView == 0 || !adverts) {
        return;
    }
    Info("Destroying banner view.");
    adverts->DestroyBanner(_bannerView);
    _bannerView = 0;
}

void AdService::LoadInterstitialAd() {
    AdvertService* adverts = Adverts();
    if (!adverts) {
        return;
    }
    // The ready advert is given up before the new one is requested, so until the answer arrives
    // ShowInterstitialAd reports that nothing is ready.
    if (_interstitialAd != 0) {
        DestroyAd();
    }
    Info("Loading the interstitial ad.");
    // An earlier load still under way is superseded: its answer would otherwise hold a second advert.
    adverts->DestroyInterstitial(pendingLoad_);
    // The id has to be stored before the answer comes, since InterstitialLoaded reads pendingLoad_
    // and clears it.
    pendingLoad_ = adverts->LoadInterstitial(
        _adInterUnitId, AdRequest{}, [self = Ref<AdService>(this)](AdId ad, std::optional<AdError> error) {
            if (AdService* service = self.Get()) {
                service->InterstitialLoaded(ad, error ? &*error : nullptr);
            }
        });
}

void AdService::InterstitialLoaded(AdId ad, const AdError* error) {
    // Copied before the field is cleared, so that the failure branch can still release the id of
    // the load.
    AdId loaded = pendingLoad_;
    pendingLoad_ = 0;
    // Either an id of 0 or an error counts as failure. The id can be 0 with no error given, which
    // is why the message allows for a null `error`.
    if (ad == 0 || error) {
        // No retry: the run goes on without interstitials.
        Error("interstitial ad failed to load an ad with error : " + (error ? error->ToString() : ""));
        if (AdvertService* adverts = Adverts()) {
            adverts->DestroyInterstitial(loaded);
        }
        return;
    }
    AdvertService* adverts = Adverts();
    if (!adverts) {
        return;
    }
    Info("Interstitial ad loaded with response : " + adverts->ResponseInfo(ad));
    _interstitialAd = ad;
    // Handlers are tied to one advert id, so each newly loaded interstitial needs its own pair.
    RegisterReloadHandler(ad);
}

void AdService::DestroyAd() {
    AdvertService* adverts = Adverts();
    if (_interstitialAd == 0 || !adverts) {
        return;
    }
    Info("Destroying interstitial ad.");
    adverts->DestroyInterstitial(_interstitialAd);
    _interstitialAd = 0;
}

void AdService::ShowInterstitialAd() {
    // The module is fetched directly, not through Adverts(), so a host without one logs just the
    // "not ready" line.
    AdvertService* adverts = GetEngine().GetModule<AdvertService>();
    if (_interstitialAd != 0 && adverts && adverts->CanShowInterstitial(_interstitialAd)) {
        Info("Showing interstitial ad.");
        adverts->ShowInterstitial(_interstitialAd);
        return;
    }
    Error("Interstitial ad is not ready yet.");
}

void AdService::RegisterReloadHandler(AdId interstitialAd) {
    AdvertService* adverts = Adverts();
    if (!adverts) {
        return;
    }
    // Both endings lead to the next load. _interstitialAd still holds the used advert at that
    // point, and LoadInterstitialAd destroys it before asking for another.
    Ref<AdService> self(this);
    adverts->OnInterstitialClosed(interstitialAd, [self] {
        if (AdService* service = self.Get()) {
            service->Info("Interstitial Ad full screen content closed.");
            service->LoadInterstitialAd();
        }
    });
    adverts->OnInterstitialFailedToShow(interstitialAd, [self](const AdError& error) {
        if (AdService* service = self.Get()) {
            service->Error("Interstitial ad failed to open full screen content with error : " +
                           error.ToString());
            service->LoadInterstitialAd();
        }
    });
}

}  // namespace kestrova
