/*
 * Moves the mission through three stages, each left in a different way. SniperBaslat, called from
 * outside, ends the first; Update notices that the target is gone and schedules Asama2Tamam, which
 * ends the second through SniperKapat; coming close to `Asama3Obje` ends the third. Until the
 * target is gone, Update also looks for an alarmed soldier, which fails the mission. `bitti_`
 * records the first result, and OyunuBitir accepts no other after it.
 */
#include "missions/Sniper.h"

#include "enemies/DusmanAI.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/math/Vec3.h"
#include "platform/render/Camera.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "player/CameraControl.h"
#include "player/Karakter.h"
#include "player/OyunSonu.h"

namespace kestrova {

// `hedefGitti_` and `bitti_` are not registered; they are progress marks of this class alone.
void Sniper::Reflect(Reflector& r) {
    r.Field("karakter", karakter);
    r.Field("karakterTuslar", karakterTuslar);
    r.Field("sniperTuslar", sniperTuslar);
    r.Field("colliderler", colliderler);
    r.Field("oyunSonuMenu", oyunSonuMenu);
    r.Field("SniperKamera", SniperKamera);
    r.Field("SniperZoom", SniperZoom);
    r.Field("hedefDusmanSprite", hedefDusmanSprite);
    r.Field("hedefDusman", hedefDusman);
    r.Field("asama1", asama1);
    r.Field("asama2", asama2);
    r.Field("asama3", asama3);
    r.Field("altbilgiT", altbilgiT);
    r.Field("bilgiT", bilgiT);
    r.Field("bilgiTT", bilgiTT);
    r.Field("dusmanSayiT", dusmanSayiT);
    r.Field("baslamaBilgiT", baslamaBilgiT);
    r.Field("baslamaAltBilgiT", baslamaAltBilgiT);
    r.Field("sureT", sureT);
    r.Field("baslama", baslama);
    r.Field("dusman", dusman);
    r.Field("krk", krk);
    r.Field("hedefDusmanKamera", hedefDusmanKamera);
    r.Field("Asama2Obje", Asama2Obje);
    r.Field("Asama3Obje", Asama3Obje);
    r.Field("cam", cam);
    r.Field("oyunSonu", oyunSonu);
    r.Field("baslamaSure", baslamaSure);
    r.Field("oyun", oyun);
    r.Field("dil", dil);
    r.Field("egitim", egitim);
    r.Method("SniperBaslat", &Sniper::SniperBaslat);
    r.Method("Asama2Tamam", &Sniper::Asama2Tamam);
    r.Method("SniperKapat", &Sniper::SniperKapat);
    r.Method("dusmanKameraKapat", &Sniper::dusmanKameraKapat);
    r.Method("BaslamaEkrani", &Sniper::BaslamaEkrani);
    r.Method("AsamaTextBelirle", &Sniper::AsamaTextBelirle);
    r.Method("OyunuBitir", &Sniper::OyunuBitir);
}

void Sniper::Start() {
    dil = ReadLanguage();
    SetActive(oyunSonuMenu, false);
    asama1 = true;
    asama2 = false;
    asama3 = false;
    Camera* main = Camera::Main(GetEngine());
    // Taken while the normal view is still the main one. SniperBaslat switches this camera off,
    // and SniperKapat needs the handle to bring it back.
    cam = main ? &main->Owner() : nullptr;
    oyunSonu = OwnEndScreen();
    // A character already set is kept; the search by name is only the fallback.
    if (!krk) {
        GameObject* player = GetEngine().Find("Karakter");
        krk = player ? player->GetComponent<Karakter>() : nullptr;
    }
    oyun = true;
    SetActive(baslama, true);
    CallMethodWithDelay([this] { dusmanKameraKapat(); }, kKameraKapatma);
    baslamaSure = kStartScreenTime;
}

void Sniper::Update() {
    if (oyun) {
        BaslamaEkrani();
    }
    // Has to come before AlarmRaised, which walks this list and does not search for itself.
    dusman = FindEnemyRefs();
    SetText(dusmanSayiT, "");
    // The first objective is rewritten each frame; the later ones are written once, by the methods
    // that change the stage.
    if (asama1) {
        AsamaTextBelirle();
    }
    // The target stays gone during the whole 1 s delay, so without `hedefGitti_` every frame of
    // that second would schedule another Asama2Tamam. A target that was never set counts as gone
    // too.
    if (asama2 && !hedefDusman && !hedefGitti_) {
        hedefGitti_ = true;
        CallMethodWithDelay([this] { Asama2Tamam(); }, kAsama2Gecikme);
    }
    if (asama3 && karakter && Asama3Obje &&
        Vec3::Distance(karakter->GetTransform().Position(), Asama3Obje->GetTransform().Position()) <
            kKacisMesafe) {
        OyunuBitir(kBasarili);
        // Cleared even when OyunuBitir refuses the win because the player was shot down, so
        // arrival is judged only once.
        asama3 = false;
    }
    // Tested after the escape, so a win in this same frame has already set `bitti_` and cannot
    // turn into a failure.
    if (!bitti_ && AlarmRaised()) {
        OyunuBitir(0);
    }
    if (asama3 || bitti_) {
        KeepNormalView();
    }
}

// The character turns the camera control to the sniper view at every arrival at a sniper position;
// after the sniper view has ended nothing else would turn it back.
void Sniper::KeepNormalView() {
    Karakter* player = krk.Get();
    if (CameraControl* control = player ? player->Owner().GetComponent<CameraControl>() : nullptr) {
        control->sniper = false;
    }
}

bool Sniper::AlarmRaised() const {
    // Once the target is gone an alarm no longer matters, not even in the second before
    // SniperKapat runs, when `asama2` is still true.
    if (!hedefDusman || !(asama1 || asama2)) {
        return false;
    }
    for (const Ref<GameObject>& enemy : dusman) {
        const DusmanAI* ai = enemy ? enemy->GetComponent<DusmanAI>() : nullptr;
        // A soldier whose AI is switched off is passed over even if its `gorme` is still set.
        if (ai && ai->Enabled() && ai->gorme) {
            return true;
        }
    }
    return false;
}

void Sniper::BaslamaEkrani() {
    if (!oyun) {
        return;
    }
    SetActive(baslama, true);
    SetText(baslamaBilgiT, dil, "Sniper!", "Sniper!");
    SetText(baslamaAltBilgiT, dil, "Hedefi vur ve bölgeden uzaklaş.",
            "Hit the target and run away from the area.");
    StartScreenFrame(baslama, baslamaSure, oyun, sureT, false);
}

void Sniper::AsamaTextBelirle() {
    if (asama1) {
        SetText(bilgiTT, dil, "Atış yerine ulaş.", "Go to the shooting place.");
    } else if (asama2) {
        SetText(bilgiTT, dil, "Hedefi vur.", "Hit the target.");
    } else if (asama3) {
        SetText(bilgiTT, dil, "Bölgeden kaç!", "Run away from the area.");
    }
}

void Sniper::SniperBaslat() {
    // The character calls this at every arrival at a sniper position after a tap; once the shot is
    // done, walking through the nest again must not bring back a sniper view nothing would close.
    if (!asama1) {
        return;
    }
    SetActive(karakter, false);
    SetActive(karakterTuslar, false);
    SetActive(sniperTuslar, true);
    SetActive(colliderler, false);
    // The normal camera goes off before the sniper camera comes on; SniperKapat switches them in
    // the other order.
    ShowCamera(cam, false);
    ShowCamera(SniperKamera, true);
    asama1 = false;
    asama2 = true;
    // Narrowing the view from 70 to 30 degrees makes things look about 2.6 times larger (tan 35° /
    // tan 15°).
    SetFieldOfView(SniperKamera, kSniperGorus);
    // Must follow the two stage flags, or it would write the first objective again.
    AsamaTextBelirle();
    SetActive(SniperZoom, true);
}

void Sniper::Asama2Tamam() {
    SniperKapat();
}

// Does not check the stage: any call puts the mission into stage 3. In this class only the delayed
// Asama2Tamam makes it.
void Sniper::SniperKapat() {
    SetActive(SniperZoom, false);
    SetActive(karakter, true);
    SetActive(karakterTuslar, true);
    SetActive(sniperTuslar, false);
    SetActive(colliderler, true);
    Karakter* player = krk.Get();
    if (player) {
        player->ObjeyeGit(Asama2Obje);
    }
    asama1 = false;
    asama2 = false;
    asama3 = true;
    ShowCamera(cam, true);
    ShowCamera(SniperKamera, false);
    SetFieldOfView(cam, kNormalGorus);
    // Update repeats this through stage 3; calling it here as well spares the normal view from
    // waiting for the next frame.
    KeepNormalView();
    AsamaTextBelirle();
}

void Sniper::dusmanKameraKapat() {
    SetActive(hedefDusmanKamera, false);
}

void Sniper::OyunuBitir(int a) {
    // The first result stands. After an alarm (0), for example, a later arrival (2) returns here
    // and pays nothing.
    if (bitti_) {
        return;
    }
    if (a == kBasarili) {
        if (PlayerShotDown()) {
            return;  // the loss stands: no win over it
        }
        bitti_ = true;
        RaiseCampaign();
        ShowVictory(oyunSonu, kKazanmaPara, kBitisSuresi);
        return;
    }
    // The check keeps `bitti_` untouched for other values: a call with 3 leaves the mission
    // running and still winnable.
    if (a == 0 || a == 1) {
        bitti_ = true;
        ShowFailure(a, oyunSonuMenu, bilgiT, altbilgiT, kAlarm);
        StopSoldiers();
    }
}

// A failed mission is over, as the end screen's loss is: the soldiers stop, so that no shot of
// theirs brings a second loss panel over the failure panel.
void Sniper::StopSoldiers() {
    // Searches afresh instead of using `dusman`, because OyunuBitir can also be called by name
    // between two Updates, when that list may be out of date.
    for (GameObject* enemy : FindEnemies()) {
        if (DusmanAI* ai = enemy->GetComponent<DusmanAI>()) {
            ai->SetEnabled(false);
        }
    }
}

void Sniper::ShowCamera(const Ref<GameObject>& object, bool shown) {
    GameObject* o = object.Get();
    if (!o) {
        return;
    }
    o->SetActive(shown);
    // An object without a Camera is still shown or hidden; only the switch is skipped.
    if (Camera* camera = o->GetComponent<Camera>()) {
        camera->SetEnabled(shown);
    }
}

void Sniper::SetFieldOfView(const Ref<GameObject>& object, float degrees) {
    GameObject* o = object.Get();
    // A missing object or camera leaves everything as it is. The angle is set whether or not the
    // camera is switched on.
    if (Camera* camera = o ? o->GetComponent<Camera>() : nullptr) {
        camera->fieldOfView = degrees;
    }
}

}  // namespace kestrova
