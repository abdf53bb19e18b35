/*
 * Runs a mission in which squads already placed in the level are switched on one after another.
 * Start hides them all, shows the first and opens the start screen; from then on Update drives the
 * mission, refreshing the shared enemy list each frame before it decides between waiting, calling
 * NextSquad and winning. The flag `oyun` holds back both outcomes while the start screen runs, and
 * `bitme` lets the win through once.
 */
#include "missions/SonAdam.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/ui/Text.h"
#include "player/Karakter.h"
#include "player/OyunSonu.h"

namespace kestrova {

void SonAdam::Reflect(Reflector& r) {
    r.Field("karakter", karakter);
    r.Field("asamaAskerler", asamaAskerler);
    r.Field("bilgiT", bilgiT);
    r.Field("dusmanSayiT", dusmanSayiT);
    r.Field("grvBilgiTxt", grvBilgiTxt);
    r.Field("altbilgiT", altbilgiT);
    r.Field("baslamaBilgiT", baslamaBilgiT);
    r.Field("baslamaAltBilgiT", baslamaAltBilgiT);
    r.Field("sureT", sureT);
    r.Field("dusmanObj", dusmanObj);
    r.Field("baslama", baslama);
    r.Field("oyunSonuMenu", oyunSonuMenu);
    r.Field("baslamaAltBilgiObj", baslamaAltBilgiObj);
    r.Field("k", k);
    r.Field("dusman", dusman);
    r.Field("baslamaSure", baslamaSure);
    r.Field("oyun", oyun);
    r.Field("bitme", bitme);
    r.Field("asama", asama);
    r.Field("oyunSonu", oyunSonu);
    r.Field("dil", dil);
    r.Method("BaslamaEkrani", &SonAdam::BaslamaEkrani);
    r.Method("AsamaTextBelirle", &SonAdam::AsamaTextBelirle);
    r.Method("OyunuBitir", &SonAdam::OyunuBitir);
}

void SonAdam::Start() {
    dil = ReadLanguage();
    oyunSonu = OwnEndScreen();
    // Every squad is switched off first, so none is in the field early, whatever state the scene
    // left it in.
    for (const Ref<GameObject>& squad : asamaAskerler) {
        SetActive(squad, false);
    }
    if (asamaAskerler.empty()) {
        GetEngine().GetLog().Error(Owner().Name() + ": the last-man mission has no squads");
    } else {
        SetActive(asamaAskerler.front(), true);
    }
    asama = 0;
    // Has to come after the squads are switched and before WakeAll, which walks the list filled
    // here.
    FindAndCount();
    BaslamaEkrani();
    oyun = true;
    SetActive(oyunSonuMenu, false);
    WakeAll();
    karakter = GetEngine().Find("Karakter");
    k = karakter ? karakter->GetComponent<Karakter>() : nullptr;
    SetActive(baslama, true);
    baslamaSure = kStartScreenTime;
    AsamaTextBelirle();
}

void SonAdam::Update() {
    FindAndCount();
    size_t count = dusman.size();
    BaslamaEkrani();
    if (oyun || count > 1) {
        return;
    }
    // With three squads, `asama` 0 and 1 pass this test and bring in squads 1 and 2 even if one
    // soldier still stands. At 2 it fails, and then only a count of zero wins.
    if (asama + 1 < static_cast<int>(asamaAskerler.size())) {
        NextSquad();
        return;
    }
    // Update goes on running after the win with the count still at zero; without `bitme` the
    // campaign step and the reward would be repeated every frame.
    if (count == 0 && !bitme) {
        OyunuBitir(kBasarili);
        bitme = true;
    }
}

void SonAdam::BaslamaEkrani() {
    if (!oyun) {
        return;
    }
    SetActive(baslamaAltBilgiObj, true);
    SetActive(baslama, true);
    SetText(baslamaBilgiT, dil, "SON ADAM!", "THE LAST MAN!");
    SetText(baslamaAltBilgiT, dil, "Sona kaldın herkesi öldür.", "You're in the end, kill everybody.");
    StartScreenFrame(baslama, baslamaSure, oyun, sureT, true);
}

void SonAdam::AsamaTextBelirle() {
    SetText(grvBilgiTxt, dil, "Herkesi vur.", "Shoot them all.");
}

void SonAdam::OyunuBitir(int a) {
    if (a == kBasarili) {
        RaiseCampaign();
        ShowVictory(oyunSonu, kKazanmaPara, kBitisSuresi);
        return;
    }
    ShowFailure(a, oyunSonuMenu, bilgiT, altbilgiT);
}

void SonAdam::FindAndCount() {
    dusman.clear();
    for (GameObject* enemy : FindEnemies()) {
        dusman.emplace_back(enemy);
    }
    ShowEnemyCount(dusmanSayiT, dusman.size());
}

// The survivors of earlier squads fight on beside the new one, and each of them gets one more
// view-cone routine, as the newcomers do.
void SonAdam::NextSquad() {
    // Raised first, since it is the index of the squad about to enter; Update has checked that
    // this index exists.
    ++asama;
    SetActive(asamaAskerler[static_cast<size_t>(asama)], true);
    // Collected again so that WakeAll reaches the newcomers too. The number on screen follows with
    // FindAndCount in the next frame.
    dusman.clear();
    for (GameObject* enemy : FindEnemies()) {
        dusman.emplace_back(enemy);
    }
    WakeAll();
}

void SonAdam::WakeAll() {
    for (const Ref<GameObject>& enemy : dusman) {
        // A soldier removed since the list was filled gives null here and is passed over.
        if (GameObject* soldier = enemy.Get()) {
            WakeViewCone(*soldier);
        }
    }
}

}  // namespace kestrova
