/*
 * Runs the mission from start screen to payout by flags checked once a frame. While oyun is true,
 * Update counts down the start screen; when that closes, the juggernaut is spawned and a timer is
 * set that later raises basladimi. From then on an empty enemy list queues the delayed victory,
 * which goes through OyunuBitir to the end screen, the money and the campaign level.
 */
#include "missions/Juggernoat.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/ui/Text.h"
#include "player/OyunSonu.h"
#include "state/ParaKontrol.h"

namespace kestrova {

void Juggernoat::Reflect(Reflector& r) {
    r.Field("dogmaYeri", dogmaYeri);
    r.Field("dusman", dusman);
    r.Field("basladimi", basladimi);
    r.Field("sureT", sureT);
    r.Field("bilgiT", bilgiT);
    r.Field("bilgiTT", bilgiTT);
    r.Field("dusmanSayiT", dusmanSayiT);
    r.Field("grvBilgiTxt", grvBilgiTxt);
    r.Field("dusmanObj", dusmanObj);
    r.Field("bilgiTTx", bilgiTTx);
    r.Field("baslama", baslama);
    r.Field("baslamaSure", baslamaSure);
    r.Field("oyun", oyun);
    r.Field("pKontrol", pKontrol);
    r.Field("oyunSonuMenu", oyunSonuMenu);
    r.Field("oyunSonuBilgi", oyunSonuBilgi);
    r.Field("oyunSonuAltBilgi", oyunSonuAltBilgi);
    r.Field("oyunSonu", oyunSonu);
    r.Field("dil", dil);
    r.Method("DalgaGetir", &Juggernoat::DalgaGetir);
    r.Method("SaymaBaslat", &Juggernoat::SaymaBaslat);
    r.Method("kazanmaBekleme", &Juggernoat::kazanmaBekleme);
    r.Method("OyunuBitir", &Juggernoat::OyunuBitir);
}

void Juggernoat::Start() {
    dil = ReadLanguage();
    dusman = FindEnemyRefs();
    pKontrol = OwnMoneyDisplay();
    oyunSonu = OwnEndScreen();
    baslamaSure = kStartScreenTime;
    basladimi = false;
    oyun = true;
    SetActive(baslama, true);
    SetActive(bilgiTTx, true);
}

void Juggernoat::Update() {
    dusman = FindEnemyRefs();
    ShowEnemyCount(dusmanSayiT, dusman.size());
    if (oyun) {
        BaslamaEkrani();
    }
    // In the frame the start screen closes, the list was filled before the juggernaut came in and
    // may be empty; basladimi is still false then and prevents an instant win.
    if (dusman.empty() && !oyun && basladimi) {
        CallMethodWithDelay([this] { kazanmaBekleme(); }, kKazanmaGecikme);
        // Lowered at once, or each frame of the 3 second wait would queue another victory.
        basladimi = false;
    }
}

void Juggernoat::BaslamaEkrani() {
    SetActive(baslama, true);
    SetText(bilgiT, dil, "JUHGERNOAT!", "JUHGERNOAT!");
    SetText(bilgiTT, dil, "Juhgernoat'ı indir.", "Kill the Juhgernoat!.");
    SetText(grvBilgiTxt, dil, "Juhgernoat'ı düşür.", "Kill the Juhgernoat.");
    // False while the countdown runs; the true result comes once, since the same call clears oyun
    // and Update then stops coming here.
    if (!StartScreenFrame(baslama, baslamaSure, oyun, sureT, true)) {
        return;
    }
    CallMethodWithDelay([this] { SaymaBaslat(); }, kSaymaGecikme);
    baslamaSure = kStartScreenTime;
    DalgaGetir(1);
}

void Juggernoat::DalgaGetir(int askerSayi) {
    for (int i = 0; i < askerSayi; ++i) {
        if (!SpawnAtRandomPoint(dusmanObj, dogmaYeri)) {
            return;
        }
    }
}

void Juggernoat::SaymaBaslat() {
    basladimi = true;
}

void Juggernoat::kazanmaBekleme() {
    OyunuBitir(kBasarili);
}

void Juggernoat::OyunuBitir(int a) {
    if (a != kBasarili) {
        ShowFailure(a, oyunSonuMenu, oyunSonuBilgi, oyunSonuAltBilgi);
        return;
    }
    // A mission is won once, and not at all once the player lies shot down: the end screen would
    // otherwise show the win over the loss and pay for it.
    if (bitti_ || PlayerShotDown()) {
        return;
    }
    bitti_ = true;
    ShowVictory(oyunSonu, kKazanmaPara, kBitisSuresi);
    PayExtra(pKontrol, kEkPara);
    RaiseCampaign();
}

}  // namespace kestrova
