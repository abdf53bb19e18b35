#pragma once

#include <vector>

#include "missions/MissionController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace kestrova {

class Karakter;
class OyunSonu;
class ParaKontrol;
class Text;

// The attack-and-defend mission. Attack: the defenders placed in the level must all fall (counting
// armed 4 s after the start screen). Defence: the player is sent to the defensive position, the
// four position groups switch from attack to defence, a second start screen runs, and a wave of
// six attackers comes; once counting is armed again 4 s after the wave, their fall wins.
class SaldirSavun final : public MissionController {
    KESTROVA_COMPONENT(SaldirSavun)

public:
    static constexpr int kKazanmaPara = 1200;
    static constexpr float kBitisSuresi = 25;
    static constexpr int kEkPara = 3000;  // paid at once on victory
    static constexpr int kDalgaAsker = 6;
    static constexpr float kSaymaGecikme = 4;

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

    // `askerSayi` copies of `dusmanObj` at spawn points of `dusmanYeri`, never the last point.
    void DalgaGetir(int askerSayi);
    void SaymaBaslat();
    // 2 wins; 0 and 1 show the failure panel.
    void OyunuBitir(int a);

    Ref<GameObject> saldirCollider;
    Ref<GameObject> savunCollider;
    Ref<GameObject> dusmanSaldirCollider;
    Ref<GameObject> dusmanSavunCollider;
    std::vector<Ref<GameObject>> dusman;
    std::vector<Ref<GameObject>> dusmanYeri;
    Ref<Text> sureT;
    Ref<Text> bilgiT;
    Ref<Text> bilgiTT;
    Ref<Text> dusmanSayiT;
    Ref<Text> grvBilgiTxt;
    Ref<GameObject> dusmanObj;
    Ref<GameObject> bilgiTTx;
    Ref<GameObject> baslama;
    Ref<GameObject> asama2GitObj;
    Ref<Karakter> k;
    bool saldirMod = false;
    float baslamaSure = 0;  // seconds
    bool oyun = false;
    bool basladimi = false;
    bool asama1 = false;
    bool asama2 = false;
    Ref<ParaKontrol> pKontrol;
    Ref<GameObject> oyunSonuMenu;
    Ref<Text> oyunSonuBilgi;
    Ref<Text> oyunSonuAltBilgi;
    Ref<OyunSonu> oyunSonu;
    int dil = 0;

private:
    void FindAndCount();
    // One frame of the attack phase; true while it goes on.
    bool SaldiriKaresi(size_t count);
    void SavunmaKaresi(size_t count);
    void SavunmaBaslat();
    void GruplariDegistir(bool savunma);
    void SaymaPlanla();
};

}  // namespace kestrova
