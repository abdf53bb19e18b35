/*
 * Runs a defence against a fixed number of waves on top of the shared wave engine. Each frame
 * Update first asks whether the wave number has reached the limit, then refreshes the enemies,
 * runs the start screen while `oyun` holds, and last tests whether the wave is gone. The end of
 * the start screen sends the wave; a cleared wave raises `dalgaSayi` and sets `oyun` again, which
 * closes the loop.
 */
#include "missions/SonKale.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/ui/Text.h"
#include "player/OyunSonu.h"

namespace kestrova {

void SonKale::Reflect(Reflector& r) {
    r.Field("dusman", dusman);
    r.Field("dusmanObj", dusmanObj);
    r.Field("dusmanYeriSol", dusmanYeriSol);
    r.Field("dusmanYeriSag", dusmanYeriSag);
    r.Field("dusmanSayi", dusmanSayi);
    r.Field("dalgaSayi", dalgaSayi);
    r.Field("baslamaSure", baslamaSure);
    r.Field("oyun", oyun);
    r.Field("basladimi", basladimi);
    r.Field("kacDalgeGelecek", kacDalgeGelecek);
    r.Field("bitirme", bitirme);
    r.Field("bilgiT", bilgiT);
    r.Field("dusmanSayiT", dusmanSayiT);
    r.Field("grvBilgiTxt", grvBilgiTxt);
    r.Field("altbilgiT", altbilgiT);
    r.Field("baslamaBilgiT", baslamaBilgiT);
    r.Field("baslamaAltBilgiT", baslamaAltBilgiT);
    r.Field("sureT", sureT);
    r.Field("dalgaMenu", dalgaMenu);
    r.Field("dalga", dalga);
    r.Field("baslama", baslama);
    r.Field("oyunSonuMenu", oyunSonuMenu);
    r.Field("baslamaAltBilgiObj", baslamaAltBilgiObj);
    r.Field("oyunSonu", oyunSonu);
    r.Field("dil", dil);
    r.Method("DalgaSeviyesi", &SonKale::DalgaSeviyesi);
    r.Method("DalgaGetir", &SonKale::DalgaGetir);
    r.Method("SaymaBaslat", &SonKale::SaymaBaslat);
    r.Method("AsamaTextBelirle", &SonKale::AsamaTextBelirle);
    r.Method("OyunuBitir", &SonKale::OyunuBitir);
}

void SonKale::Start() {
    dil = ReadLanguage();
    RefreshEnemies();
    baslamaSure = kStartScreenTime;
    oyun = true;
    SetActive(baslama, true);
    SetActive(baslamaAltBilgiObj, true);
    oyunSonu = OwnEndScreen();
    AsamaTextBelirle();
}

void SonKale::Update() {
    // With `kacDalgeGelecek` at 4, clearing wave 3 raises the number to 4 and the next frame wins
    // here. Testing this first keeps a start screen for wave 4 from appearing.
    if (dalgaSayi >= kacDalgeGelecek) {
        Win();
        return;
    }
    RefreshEnemies();
    ShowEnemyCount(dusmanSayiT, dusman.size());
    if (oyun) {
        StartScreen();
    }
    if (WaveCleared()) {
        oyun = true;
        ++dalgaSayi;
    }
}

void SonKale::StartScreen() {
    // Disarmed while the screen is up: `dusman` was read before SendWave spawns anyone, so an
    // armed count would take the new wave for cleared in the same frame.
    basladimi = false;
    SetActive(baslama, true);
    // `dalga` turns true once the first wave is sent, so wave 1 opens under the title and the
    // first number shown is 2.
    if (dalga) {
        std::string number = std::to_string(dalgaSayi);
        SetText(baslamaBilgiT, dil, (number + ". DALGA").c_str(), (number + ". WAVE").c_str());
        SetChildActive(baslama, "Panel", false);
    } else {
        SetText(baslamaBilgiT, dil, "Son Kale Düşmemeli", "The Last Fort Must Not Fall");
        SetText(baslamaAltBilgiT, dil, "Kaleyi ölümüne savun.", "Defend the castle to death.");
    }
    if (StartScreenFrame(baslama, baslamaSure, oyun, sureT, dalga)) {
        SendWave();
        dalga = true;
    }
}

void SonKale::Win() {
    // Update calls this every frame once the limit is reached; the flag keeps the reward and the
    // campaign step to one time.
    if (bitirme) {
        return;
    }
    // Won before any wave (no waves asked for): the first start screen would stay over the end screen.
    SetActive(baslama, false);
    OyunuBitir(kBasarili);
    bitirme = true;
}

void SonKale::AsamaTextBelirle() {
    SetText(grvBilgiTxt, dil, "Kaleyi savun.", "Defend the castle.");
}

void SonKale::OyunuBitir(int a) {
    if (a == kBasarili) {
        RaiseCampaign();
        ShowVictory(oyunSonu, kKazanmaPara, kBitisSuresi);
        return;
    }
    ShowFailure(a, oyunSonuMenu, bilgiT, altbilgiT);
}

int SonKale::AskerSayisi(int a) const {
    // The upper bound is exclusive, so the draw gives 5 to 14: 7 to 16 soldiers in wave 1, 11 to
    // 20 in wave 3.
    return GetEngine().GetRandom().Range(5, 15) + 2 * a;
}

}  // namespace kestrova
