#pragma once

#include <vector>

#include "missions/MissionController.h"
#include "platform/core/Ref.h"

namespace kestrova {

class GameObject;
class OyunSonu;
class ParaKontrol;
class Text;

// The juggernaut mission: after the start screen one armoured soldier comes in at a spawn point;
// the mission is won 3 s after no soldier is left (the juggernaut and those placed in the level
// alike), counted only once counting is armed 4 s after the start screen closes. The victory
// shows 2000 and pays 3000 at once.
class Juggernoat final : public MissionController {
    KESTROVA_COMPONENT(Juggernoat)

public:
    static constexpr int kKazanmaPara = 2000;
    static constexpr float kBitisSuresi = 25;
    static constexpr int kEkPara = 3000;
    static constexpr float kSaymaGecikme = 4;
    static constexpr float kKazanmaGecikme = 3;

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

    // Copies `askerSayi` juggernauts onto spawn points picked from all but the last.
    void DalgaGetir(int askerSayi);
    // Arms the count of enemies.
    void SaymaBaslat();
    // The delayed victory.
    void kazanmaBekleme();
    // 2 wins (once per level, and never after the player was shot down); 0 and 1 show the
    // failure panel; other values do nothing.
    void OyunuBitir(int a);

    std::vector<Ref<GameObject>> dogmaYeri;
    std::vector<Ref<GameObject>> dusman;
    bool basladimi = false;
    Ref<Text> sureT;
    Ref<Text> bilgiT;
    Ref<Text> bilgiTT;
    Ref<Text> dusmanSayiT;
    Ref<Text> grvBilgiTxt;
    Ref<GameObject> dusmanObj;
    Ref<GameObject> bilgiTTx;
    Ref<GameObject> baslama;
    float baslamaSure = kStartScreenTime;
    bool oyun = true;
    Ref<ParaKontrol> pKontrol;
    Ref<GameObject> oyunSonuMenu;
    Ref<Text> oyunSonuBilgi;
    Ref<Text> oyunSonuAltBilgi;
    Ref<OyunSonu> oyunSonu;
    int dil = 0;

private:
    void BaslamaEkrani();

    bool bitti_ = false;  // the mission has been won or failed
};

}  // namespace kestrova
