/*
 * Drives the training as a linear state machine: `Update` runs the step for `asama`, and a step
 * whose condition holds swaps the markers shown, names the next task and raises `asama` by one.
 * Conditions come from prefs, distances to zone objects, the count of tagged enemies and the
 * target's reference. `Start` fills the trigger's conversation, `BaslamaEkrani` hands it to the
 * box, and each finished step takes one more sentence through `KomutanGetir`. Sentences and stages
 * share no index, so they stay in step only while each step makes that call exactly once.
 */
#include "tutorial/Egitim.h"

#include <array>

#include "ads/AdService.h"
#include "menus/LevelLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflector.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "tutorial/DiyalogSistem2.h"
#include "tutorial/DiyalogTrigger.h"

namespace kestrova {

namespace {

// One sentence in both languages; `dil` 0 picks the Turkish text and 1 the English.
struct Cumle {
    const char* turkish;
    const char* english;
};

// What the commander says: when the start screen ends, then at the end of each of the seven tasks.
constexpr std::array<Cumle, 8> kKomutan = {{
    {"Eğitim bölümüne hoşgeldin. Kamerayı döndürmek için belirtilen alanda parmağını sağa veya sola kaydır.",
     "Welcome to the education section. Slide your finger right or left in the specified area to rotate the "
     "camera."},
    {"Duruşunu değiştirmek için ekranın alt tarafını sağa veya sola çekebilirsin.",
     "You can swipe the bottom of the screen right or left to change your posture."},
    {"Konumunu değiştirmek için beyaz oklara dokunabilirsin.",
     "You can tap the white arrows to change your position."},
    {"Ateş etmeyi öğrenmek için atış bölgesine git.", "Go to the shooting zone to learn how to shoot."},
    {"Düşmanı vurmak için düşmana dokunarak seç ve ateş et.",
     "Tap the enemy to select and shoot to shoot the enemy."},
    {"Keskin nişancı atışını yapmayı öğrenmek için keskin nişancı bölümüne ilerle.",
     "Proceed to the sniper section to learn how to shoot sniper shooting."},
    {"Hedef resmine bakarak hedefi bul ve etkisiz hale getir.",
     "Look at the target picture and find the target and neutralize it."},
    {"Tebrikler eğitimi başarıyla tamamladın şimdi devam edelim.",
     "Congratulations, you successfully completed the training, now let's continue."},
}};

// A reference that resolves to nothing is skipped, so a level may leave objects unassigned.
void Show(const Ref<GameObject>& object, bool show) {
    if (GameObject* o = object.Get()) {
        o->SetActive(show);
    }
}

}  // namespace

void Egitim::Reflect(Reflector& r) {
    r.Field("asama", asama);
    r.Field("baslatma", baslatma);
    r.Field("baslamaSure", baslamaSure);
    r.Field("devam", devam);
    r.Field("dil", dil);
    r.Field("isSniper", isSniper);
    r.Field("dusmanlar", dusmanlar);
    r.Field("baslama", baslama);
    r.Field("baslamaBilgiT", baslamaBilgiT);
    r.Field("baslamaAltBilgiT", baslamaAltBilgiT);
    r.Field("ustBilgiMetin", ustBilgiMetin);
    r.Field("komutanNextT", komutanNextT);
    r.Field("komutan", komutan);
    r.Field("komutanSesi", komutanSesi);
    r.Field("dy", dy);
    r.Field("dt", dt);
    r.Field("karakter", karakter);
    r.Field("atisBolgesi", atisBolgesi);
    r.Field("atisBolgesi2", atisBolgesi2);
    r.Field("atisBolgesi3", atisBolgesi3);
    r.Field("sniperBolgesi", sniperBolgesi);
    r.Field("hedefDusman", hedefDusman);
    r.Field("kameraDonmeAlan", kameraDonmeAlan);
    r.Field("donmeAlanAnim", donmeAlanAnim);
    r.Field("colliderOku", colliderOku);
    r.Field("asama1Collider", asama1Collider);
    r.Field("atisAlaniOku", atisAlaniOku);
    r.Field("hedefOku", hedefOku);
    r.Field("SniperAlaniOku", SniperAlaniOku);
    r.Field("sniperBolgeCollider", sniperBolgeCollider);
    r.Field("karakterModel", karakterModel);
    r.Field("karakterTuslar", karakterTuslar);
    r.Field("sniperTuslar", sniperTuslar);
    r.Field("SniperZoom", SniperZoom);
    r.Field("cam", cam);
    r.Field("SniperKamera", SniperKamera);
    r.Field("levelload", levelload);
    r.Field("levelLoader", levelLoader);
    r.Field("sniperDurbun", sniperDurbun);
    r.Method("KomutanTusu", &Egitim::KomutanTusu);
    r.Method("SniperAc", &Egitim::SniperAc);
    r.Method("beklet", &Egitim::beklet);
    r.Method("KomutanGetir", &Egitim::KomutanGetir);
    r.Method("KomutanDilAyar", &Egitim::KomutanDilAyar);
    r.Method("BaslamaEkrani", &Egitim::BaslamaEkrani);
}

// Puts the stage, the timer and the progress prefs back to their starting values. Prefs can still
// hold values from an earlier run, and a leftover 1 in `donmeDegisti` would count as a rotation
// the player has not made.
void Egitim::Start() {
    baslatma = true;
    baslamaSure = kBaslamaSuresi;
    asama = 0;
    SetPref("bakisDegisti", 0);
    SetPref("collidereGidili", 0);
    SetPref("donmeDegisti", 0);
    for (const Ref<GameObject>* hidden :
         {&asama1Collider, &sniperBolgeCollider, &donmeAlanAnim, &kameraDonmeAlan, &colliderOku,
          &atisAlaniOku, &SniperAlaniOku, &hedefOku}) {
        // Each of these is shown again by the step that needs it, or by `KomutanTusu` for the
        // rotation area.
        Show(*hidden, false);
    }
    levelLoader = Owner().GetComponent<LevelLoader>();
    // Must come before any text is written, since `KomutanDilAyar` and `Yaz` choose by `dil`. It
    // is read only here, so a language changed later waits for the next `Start`.
    dil = GetPref("dil");
    KomutanDilAyar();
}

void Egitim::Update() {
    switch (asama) {
        case 0:
            // Stage 1 writes no task line until it is done, so this text stays up through the
            // whole camera task.
            Gorev("Kamerayı döndür.", "Rotate camera.");
            BaslamaEkrani();
            return;
        case 1:
            return KameraAsamasi();
        case 2:
            return DurusAsamasi();
        case 3:
            return YerAsamasi();
        case 4:
            return AtisBolgesiAsamasi();
        case 5:
            return HedefAsamasi();
        case 6:
            return SniperBolgesiAsamasi();
        case 7:
            return SniperHedefAsamasi();
        // Stage 8 lands here: the tasks are over and the rest happens in `KomutanTusu`.
        default:
            return;
    }
}

void Egitim::KameraAsamasi() {
    if (!Beklendi("donmeDegisti")) {
        return;
    }
    Show(kameraDonmeAlan, false);
    Show(donmeAlanAnim, true);
    // Posture changes made during the camera task are dropped, so the next step counts from 0.
    SetPref("bakisDegisti", 0);
    Gorev("Duruşunu değiştir.", "Change your posture.");
    asama = 2;
    KomutanGetir();
    devam = false;
}

void Egitim::DurusAsamasi() {
    // No delay here, unlike the steps that use `Beklendi`: the step passes on the first frame the
    // pref reads exactly 3.
    if (GetPref("bakisDegisti") != 3) {
        return;
    }
    Show(donmeAlanAnim, false);
    Show(colliderOku, true);
    // Cleared before the collider is shown, so that a value stored during earlier tasks cannot
    // finish the new one.
    SetPref("collidereGidili", 0);
    Gorev("Yerini değiştir.", "Change your position.");
    Show(asama1Collider, true);
    asama = 3;
    KomutanGetir();
    devam = false;
}

void Egitim::YerAsamasi() {
    if (!Beklendi("collidereGidili")) {
        return;
    }
    Show(colliderOku, false);
    Show(atisAlaniOku, true);
    asama = 4;
    Gorev("Atış bölgesine ulaş.", "Go to the shooting zone.");
    KomutanGetir();
    devam = false;
}

void Egitim::AtisBolgesiAsamasi() {
    // Reaching one of the three zones is enough; a zone that is not assigned counts as not
    // reached.
    if (!Yakin(atisBolgesi) && !Yakin(atisBolgesi2) && !Yakin(atisBolgesi3)) {
        return;
    }
    Show(atisAlaniOku, false);
    Show(hedefOku, true);
    asama = 5;
    Gorev("Hedefleri vur.", "Hit the targets.");
    KomutanGetir();
}

// The sniper target is tagged like the others and waits for its own step: one left is enough.
void Egitim::HedefAsamasi() {
    // Rebuilt from the tag every frame instead of being counted down. With four tagged enemies the
    // step waits at 4, 3 and 2 and passes at 1.
    dusmanlar.clear();
    for (GameObject* dusman : GetEngine().FindAllWithTag("dusman")) {
        dusmanlar.emplace_back(dusman);
    }
    if (dusmanlar.size() > 1) {
        return;
    }
    Show(SniperAlaniOku, true);
    Show(hedefOku, false);
    asama = 6;
    Gorev("Keskin nişancı alanına ilerle.", "Go to the sniper field.");
    Show(sniperBolgeCollider, true);
    KomutanGetir();
}

void Egitim::SniperBolgesiAsamasi() {
    if (!Yakin(sniperBolgesi)) {
        return;
    }
    Show(SniperAlaniOku, false);
    asama = 7;
    Gorev("Hedefi vur.", "Hit the target.");
    KomutanGetir();
}

void Egitim::SniperHedefAsamasi() {
    // The target's own reference is the signal: the step waits while it holds and ends once it no
    // longer does.
    if (hedefDusman) {
        return;
    }
    asama = 8;
    Gorev("Eğitim bitti.", "Education is over.");
    KomutanGetir();
}

// Every frame the check holds schedules another `beklet`, so a later step may find `devam` already
// set by calls scheduled in an earlier one.
bool Egitim::Beklendi(const char* key) {
    // With `devam` false and the pref turning 1 at 10 s, the first `beklet` comes at about 12 s
    // and the next check returns true. If the pref leaves 1 in between, the check fails again, but
    // calls already scheduled still arrive.
    if (GetPref(key) != 1) {
        return false;
    }
    CallMethodWithDelay([this] { beklet(); }, kBekleme);
    return devam;
}

// The comparison is strict and uses all three axes: 2.9 units is near, exactly 3 is not, and a
// difference in height counts too. If either object is missing the answer is false, so the step
// keeps waiting.
bool Egitim::Yakin(const Ref<GameObject>& nokta) const {
    const GameObject* k = karakter.Get();
    const GameObject* n = nokta.Get();
    return k && n &&
           Vec3::Distance(k->GetTransform().Position(), n->GetTransform().Position()) < kVarisUzakligi;
}

void Egitim::BaslamaEkrani() {
    if (!baslatma) {
        return;
    }
    Show(baslama, true);
    Yaz(baslamaBilgiT, "Eğitim!", "Training!");
    Yaz(baslamaAltBilgiT, "Eğitimi tamamla.", "Complete the training.");
    baslamaSure -= GetEngine().GetTime().DeltaTime();
    // The countdown runs from 6 to below 1, not to 0, so the start screen lasts about 5 s.
    if (baslamaSure >= 1) {
        return;
    }
    baslatma = false;
    // Shown before the trigger runs, because the trigger finds a box only on an active object.
    // Starting the conversation already types the first sentence, so `KomutanGetir` is not called
    // here; it would skip to the second.
    Show(komutan, true);
    Show(komutanSesi, true);
    Show(baslama, false);
    if (DiyalogTrigger* trigger = dt.Get()) {
        trigger->TriggerDiyalog();
    }
    asama = 1;
}

void Egitim::KomutanTusu() {
    Show(komutan, false);
    Show(komutanSesi, false);
    // The rotation area appears only when the first message is closed, so the player cannot start
    // the camera task behind the panel.
    if (asama == 1) {
        Show(kameraDonmeAlan, true);
    }
    // During the other stages the button only hides the commander; 8 means the last task is done.
    if (asama != 8) {
        return;
    }
    GetEngine().GetLog().Info("Bitti");
    // The menu's `MenuEgitim::Start` reads this 1 and opens its second visit instead of the
    // greeting.
    SetPref("ilkBaslama", 1);
    Show(levelload, true);
    AdService::Instance(GetEngine()).ShowInterstitialAd();
    if (LevelLoader* loader = levelLoader.Get()) {
        // Started on the loader, not on this component, so the routine belongs to the loader.
        loader->StartRoutine(loader->LoadAsynchronously(LevelLoader::kMenuScene));
    }
}

// One way only: `isSniper` makes later calls do nothing, and no method here switches back to the
// normal view.
void Egitim::SniperAc() {
    if (isSniper) {
        return;
    }
    isSniper = true;
    Show(karakterModel, false);
    Show(karakterTuslar, false);
    Show(sniperTuslar, true);
    Show(cam, false);
    Show(SniperKamera, true);
    if (GameObject* sniperCam = SniperKamera.Get()) {
        // The kit keeps the sniper camera switched off until a sniper view needs it.
        if (Camera* camera = sniperCam->GetComponent<Camera>()) {
            camera->SetEnabled(true);
            camera->fieldOfView = kSniperGorusAcisi;
        }
    }
    Show(SniperZoom, true);
    Show(sniperDurbun, true);
}

void Egitim::beklet() {
    devam = true;
}

// Brings the commander back with the next queued sentence. The first went out with the start
// screen, so the end of the camera task, which sets stage 2, shows the second entry of `kKomutan`.
// A sentence still being typed is cut short.
void Egitim::KomutanGetir() {
    Show(komutan, true);
    Show(komutanSesi, true);
    if (DiyalogSistem2* box = dy.Get()) {
        box->NextKonusma();
    }
}

// Has to run before the trigger fires: the box receives a copy of the sentences, so a later change
// here would not reach its queue. A `dil` other than 0 or 1 keeps the scene's texts.
void Egitim::KomutanDilAyar() {
    if (dil != 0 && dil != 1) {
        return;
    }
    if (DiyalogTrigger* trigger = dt.Get()) {
        Diyalog& diyalog = trigger->diyalog;
        diyalog.name = "Kestrova:";
        // Only grows the array. With ten sentences in the scene, the first eight are replaced and
        // the last two stay queued behind them.
        if (diyalog.cumleler.size() < kKomutan.size()) {
            diyalog.cumleler.resize(kKomutan.size());
        }
        for (size_t i = 0; i < kKomutan.size(); ++i) {
            diyalog.cumleler[i] = dil == 0 ? kKomutan[i].turkish : kKomutan[i].english;
        }
    }
    Yaz(komutanNextT, "<< Devam etmek için dokun >>", "<< Tap to continue >>");
}

void Egitim::Yaz(const Ref<Text>& label, const char* turkish, const char* english) const {
    Text* text = label.Get();
    if (text && (dil == 0 || dil == 1)) {
        text->text = dil == 0 ? turkish : english;
    }
}

void Egitim::Gorev(const char* turkish, const char* english) const {
    Yaz(ustBilgiMetin, turkish, english);
}

// Without a prefs module every key reads 0, so the steps waiting for 1 or 3 do not pass.
int Egitim::GetPref(const char* key) const {
    const Prefs* prefs = GetEngine().GetModule<Prefs>();
    return prefs ? prefs->GetInt(key) : 0;
}

void Egitim::SetPref(const char* key, int value) {
    if (Prefs* prefs = GetEngine().GetModule<Prefs>()) {
        prefs->SetInt(key, value);
    }
}

}  // namespace kestrova
