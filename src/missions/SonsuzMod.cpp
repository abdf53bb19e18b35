/*
 * Runs waves without end on the shared wave engine and keeps the highest one reached. Update
 * refreshes the enemies, shows the start screen while `oyun` holds, and raises the wave number
 * when the field is empty; there is no winning branch. The record is tried right after SendWave,
 * so a wave counts when it arrives, not when it is beaten.
 */
#include "missions/SonsuzMod.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "player/KarakterCan.h"

namespace kestrova {

void SonsuzMod::Reflect(Reflector& r) {
    r.Field("dusman", dusman);
    r.Field("dusmanObj", dusmanObj);
    r.Field("dusmanYeriSol", dusmanYeriSol);
    r.Field("dusmanYeriSag", dusmanYeriSag);
    r.Field("dusmanSayi", dusmanSayi);
    r.Field("dalgaSayi", dalgaSayi);
    r.Field("baslamaSure", baslamaSure);
    r.Field("oyun", oyun);
    r.Field("basladimi", basladimi);
    r.Field("sureT", sureT);
    r.Field("dalgaSevT", dalgaSevT);
    r.Field("dusmanSayiT", dusmanSayiT);
    r.Field("baslama", baslama);
    r.Field("dil", dil);
    r.Field("rekorAnahtar", rekorAnahtar);
    r.Method("DalgaSeviyesi", &SonsuzMod::DalgaSeviyesi);
    r.Method("DalgaGetir", &SonsuzMod::DalgaGetir);
    r.Method("SaymaBaslat", &SonsuzMod::SaymaBaslat);
}

void SonsuzMod::Start() {
    dil = ReadLanguage();
    RefreshEnemies();
    baslamaSure = kStartScreenTime;
    oyun = true;
    SetActive(baslama, true);
    GameObject* player = GetEngine().Find("Karakter");
    karakterCan_ = player ? player->GetComponent<KarakterCan>() : nullptr;
}

void SonsuzMod::Update() {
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

void SonsuzMod::StartScreen() {
    basladimi = false;
    SetActive(baslama, true);
    SetChildActive(baslama, "Panel", false);
    std::string number = std::to_string(dalgaSayi);
    SetText(dalgaSevT, dil, (number + ". DALGA").c_str(), (number + ". WAVE").c_str());
    if (StartScreenFrame(baslama, baslamaSure, oyun, sureT, true)) {
        SendWave();
        KeepRecord();
    }
}

void SonsuzMod::KeepRecord() const {
    // A wave that comes after the player was shot down was not reached by him.
    const KarakterCan* health = karakterCan_.Get();
    // This `oyun` belongs to the player's health, not to the mission. If no health component was
    // found, the record is still kept.
    if (health && !health->oyun) {
        return;
    }
    Prefs* prefs = GetEngine().GetModule<Prefs>();
    // The key and the module are tested before the read. An equal record is left alone: with 5
    // stored, wave 5 writes nothing and wave 6 stores 6.
    if (rekorAnahtar.empty() || !prefs || prefs->GetInt(rekorAnahtar) >= dalgaSayi) {
        return;
    }
    prefs->SetInt(rekorAnahtar, dalgaSayi);
}

int SonsuzMod::AskerSayisi(int a) const {
    // Adds 0, 1 or 2, so wave 5 brings 5 to 7 soldiers, and a wave can turn out smaller than the
    // one before it.
    return a + GetEngine().GetRandom().Range(0, 3);
}

}  // namespace kestrova
