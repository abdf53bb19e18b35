/*
 * Recounts the enemies every frame and hands the count to the phase that is running, attack or
 * defence. Both phases share one pattern: a start screen while `oyun` is true, then a delayed
 * SaymaBaslat that sets `basladimi`, and only then may a count of zero end the phase. The attack
 * ends by opening the defence, the defence by calling OyunuBitir. Since `oyun`, `basladimi` and
 * `baslamaSure` serve both phases, each must be reset at the handover.
 */
#include "missions/SaldirSavun.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/ui/Text.h"
#include "player/Karakter.h"
#include "player/OyunSonu.h"
#include "state/ParaKontrol.h"

namespace kestrova {

void SaldirSavun::Reflect(Reflector& r) {
    r.Field("saldirCollider", saldirCollider);
    r.Field("savunCollider", savunCollider);
    r.Field("dusmanSaldirCollider", dusmanSaldirCollider);
    r.Field("dusmanSavunCollider", dusmanSavunCollider);
    r.Field("dusman", dusman);
    r.Field("dusmanYeri", dusmanYeri);
    r.Field("sureT", sureT);
    r.Field("bilgiT", bilgiT);
    r.Field("bilgiTT", bilgiTT);
    r.Field("dusmanSayiT", dusmanSayiT);
    r.Field("grvBilgiTxt", grvBilgiTxt);
    r.Field("dusmanObj", dusmanObj);
    r.Field("bilgiTTx", bilgiTTx);
    r.Field("baslama", baslama);
    r.Field("asama2GitObj", asama2GitObj);
    r.Field("k", k);
    r.Field("saldirMod", saldirMod);
    r.Field("baslamaSure", baslamaSure);
    r.Field("oyun", oyun);
    r.Field("basladimi", basladimi);
    r.Field("asama1", asama1);
    r.Field("asama2", asama2);
    r.Field("pKontrol", pKontrol);
    r.Field("oyunSonuMenu", oyunSonuMenu);
    r.Field("oyunSonuBilgi", oyunSonuBilgi);
    r.Field("oyunSonuAltBilgi", oyunSonuAltBilgi);
    r.Field("oyunSonu", oyunSonu);
    r.Field("dil", dil);
    r.Method("DalgaGetir", &SaldirSavun::DalgaGetir);
    r.Method("SaymaBaslat", &SaldirSavun::SaymaBaslat);
    r.Method("OyunuBitir", &SaldirSavun::OyunuBitir);
}

void SaldirSavun::Start() {
    dil = ReadLanguage();
    FindAndCount();
    GameObject* karakter = GetEngine().Find("Karakter");
    k = karakter ? karakter->GetComponent<Karakter>() : nullptr;
    oyunSonu = OwnEndScreen();
    baslamaSure = kStartScreenTime;
    oyun = true;
    basladimi = false;
    asama1 = true;
    asama2 = false;
    SetActive(baslama, true);
    SetActive(bilgiTTx, true);
    GruplariDegistir(false);
    pKontrol = OwnMoneyDisplay();
}

void SaldirSavun::Update() {
    FindAndCount();
    size_t count = dusman.size();
    // SaldiriKaresi returns false only in the frame it starts the defence, so control falls
    // through and the defence gets its first frame at once, with the same count.
    if (asama1 && !asama2 && SaldiriKaresi(count)) {
        return;
    }
    if (asama2) {
        SavunmaKaresi(count);
    }
}

bool SaldirSavun::SaldiriKaresi(size_t count) {
    if (oyun) {
        SetActive(baslama, true);
        SetText(bilgiT, dil, "SALDIR SAVUN", "ATTACK DEFENCE");
        SetText(bilgiTT, dil, "", "");
        SetText(grvBilgiTxt, dil, "Savunma hattını düşür.", "Drop the line of defense.");
        if (StartScreenFrame(baslama, baslamaSure, oyun, sureT, false)) {
            SaymaPlanla();
            // The finished countdown has left this below 1. Without the refill the defence's start
            // screen would close in its first frame.
            baslamaSure = kStartScreenTime;
        }
    }
    // All three conditions matter: the screen takes a little over 5 s (6 down to below 1) and
    // arming 4 s more, so even a level without enemies stays in the attack for about 9 s.
    if (count == 0 && !oyun && basladimi) {
        SavunmaBaslat();
        return false;
    }
    return true;
}

// The defence begins in the frame the last defender is counted gone.
void SaldirSavun::SavunmaBaslat() {
    asama1 = false;
    asama2 = true;
    // Besides reopening the start screen, this blocks the victory test: `basladimi` is still true
    // from the attack and the count is zero.
    oyun = true;
    if (Karakter* player = k.Get()) {
        player->ObjeyeGit(asama2GitObj);
    }
}

void SaldirSavun::SavunmaKaresi(size_t count) {
    if (oyun) {
        // Repeated on every frame of this screen; setting the same groups again changes nothing.
        GruplariDegistir(true);
        SetActive(baslama, true);
        SetChildActive(baslama, "Panel", false);
        SetText(bilgiT, dil, "SAVUN!", "DEFENSE!");
        SetText(bilgiTT, dil, "Burayı ölümüne savun.", "Defend this place to death.");
        SetText(grvBilgiTxt, dil, "Düşmanlara karşı bölgeyi savun.", "Defend the territory against enemies.");
        // Here the digits are shown, truncated: 5.98 s left reads as 5.
        if (StartScreenFrame(baslama, baslamaSure, oyun, sureT, true)) {
            DalgaGetir(kDalgaAsker);
            // `count` was taken before the wave came and is still zero, and `oyun` has just turned
            // false. Clearing the flag left over from the attack stops the test below from
            // granting victory in this same frame.
            basladimi = false;
            SaymaPlanla();
        }
    }
    if (count == 0 && !oyun && basladimi) {
        OyunuBitir(kBasarili);
        // OyunuBitir does not guard against a second call, so the phase flags are dropped here to
        // make sure the reward and the campaign step come once.
        asama2 = false;
        basladimi = false;
        asama1 = false;
    }
}

void SaldirSavun::DalgaGetir(int askerSayi) {
    for (int i = 0; i < askerSayi; ++i) {
        // Null means there is no template or no point, which the next round would not change
        // either, so the loop ends. Each draw is independent and soldiers may share a point: with
        // four points only indices 0 to 2 are drawn, so six soldiers must double up.
        if (!SpawnAtRandomPoint(dusmanObj, dusmanYeri)) {
            return;
        }
    }
}

void SaldirSavun::SaymaBaslat() {
    basladimi = true;
}

void SaldirSavun::OyunuBitir(int a) {
    if (a != kBasarili) {
        ShowFailure(a, oyunSonuMenu, oyunSonuBilgi, oyunSonuAltBilgi);
        return;
    }
    ShowVictory(oyunSonu, kKazanmaPara, kBitisSuresi);
    RaiseCampaign();
    // Comes on top of the 1200 handed to the end screen: this 3000 goes straight through the money
    // display.
    PayExtra(pKontrol, kEkPara);
}

void SaldirSavun::FindAndCount() {
    dusman.clear();
    for (GameObject* enemy : FindEnemies()) {
        dusman.emplace_back(enemy);
    }
    ShowEnemyCount(dusmanSayiT, dusman.size());
}

// The attack pair and the defence pair are always set to opposite states, so one call makes the
// whole switch.
void SaldirSavun::GruplariDegistir(bool savunma) {
    SetActive(saldirCollider, !savunma);
    SetActive(dusmanSaldirCollider, !savunma);
    SetActive(savunCollider, savunma);
    SetActive(dusmanSavunCollider, savunma);
}

void SaldirSavun::SaymaPlanla() {
    // Each phase schedules this once, in the single frame its start screen closes.
    CallMethodWithDelay([this] { SaymaBaslat(); }, kSaymaGecikme);
}

}  // namespace kestrova
