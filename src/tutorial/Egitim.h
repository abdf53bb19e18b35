#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "state/ScriptBase.h"

namespace kestrova {

class DiyalogSistem2;
class DiyalogTrigger;
class LevelLoader;
class Text;

// The training level's controller, on "SistemKontrol" beside the loading component: a start screen,
// then seven tasks in order (rotate the camera, change posture, change position, walk to the
// shooting zone, hit the targets, walk to the sniper field, hit the sniper target), each named on
// the task line and announced by the commander. The continue button after the last one stores the
// training as done, shows an interstitial and loads the main menu.
class Egitim final : public ScriptBase {
    KESTROVA_COMPONENT(Egitim)

public:
    static constexpr float kBaslamaSuresi = 6;
    static constexpr float kBekleme = 2;
    static constexpr float kVarisUzakligi = 3;
    static constexpr float kSniperGorusAcisi = 30;

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

    void KomutanTusu();
    void SniperAc();
    void beklet();
    void KomutanGetir();
    void KomutanDilAyar();
    void BaslamaEkrani();

    int asama = 0;
    bool baslatma = true;
    float baslamaSure = kBaslamaSuresi;
    bool devam = false;
    int dil = 0;
    bool isSniper = false;
    std::vector<Ref<GameObject>> dusmanlar;
    Ref<GameObject> baslama;
    Ref<Text> baslamaBilgiT;
    Ref<Text> baslamaAltBilgiT;
    Ref<Text> ustBilgiMetin;
    Ref<Text> komutanNextT;
    Ref<GameObject> komutan;
    Ref<GameObject> komutanSesi;
    Ref<DiyalogSistem2> dy;
    Ref<DiyalogTrigger> dt;
    Ref<GameObject> karakter;
    Ref<GameObject> atisBolgesi;
    Ref<GameObject> atisBolgesi2;
    Ref<GameObject> atisBolgesi3;
    Ref<GameObject> sniperBolgesi;
    Ref<GameObject> hedefDusman;
    Ref<GameObject> kameraDonmeAlan;
    Ref<GameObject> donmeAlanAnim;
    Ref<GameObject> colliderOku;
    Ref<GameObject> asama1Collider;
    Ref<GameObject> atisAlaniOku;
    Ref<GameObject> hedefOku;
    Ref<GameObject> SniperAlaniOku;
    Ref<GameObject> sniperBolgeCollider;
    Ref<GameObject> karakterModel;
    Ref<GameObject> karakterTuslar;
    Ref<GameObject> sniperTuslar;
    Ref<GameObject> SniperZoom;
    Ref<GameObject> cam;
    Ref<GameObject> SniperKamera;
    Ref<GameObject> levelload;
    Ref<LevelLoader> levelLoader;
    // The scope's crosshair, shown with the sniper view so the shot can be aimed; none when the
    // level has no scope overlay.
    Ref<GameObject> sniperDurbun;

private:
    // The step machine, one frame of the current step.
    void KameraAsamasi();
    void DurusAsamasi();
    void YerAsamasi();
    void AtisBolgesiAsamasi();
    void HedefAsamasi();
    void SniperBolgesiAsamasi();
    void SniperHedefAsamasi();
    // Whether a check made every frame has held for the delayed `beklet` to have come.
    bool Beklendi(const char* key);
    bool Yakin(const Ref<GameObject>& nokta) const;
    void Yaz(const Ref<Text>& label, const char* turkish, const char* english) const;
    void Gorev(const char* turkish, const char* english) const;
    int GetPref(const char* key) const;
    void SetPref(const char* key, int value);
};

}  // namespace kestrova
