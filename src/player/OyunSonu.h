#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace kestrova {

class ParaKontrol;
class Text;

// The mission end screen, on "SistemKontrol" beside the money display. It counts the level's
// running time from set-up, and when a mission ends shows the loss panel (switching every
// enemy's AI off) or the win panel with kills, time, money earned and a one-to-three star rank,
// paying the kill and time money.
class OyunSonu final : public Component {
    KESTROVA_COMPONENT(OyunSonu)

public:
    static constexpr int kKazandi = 0;
    static constexpr int kKaybetti = 1;
    static constexpr int kOldurmeParasi = 5;  // per kill
    static constexpr float kSaniyeParasi = 0.5f;

    void Reflect(Reflector& r) override;
    // Resets the stored kill count, takes the money display and names the ranks.
    void Start() override;
    // Counts game time, also after the mission ended.
    void Update() override;

    // `a` 1 lost, 0 won (other values only switch "NavMesh" off). `kazanmaPara` is the mission
    // reward, shown in the total but not paid here; `bitisSuresi` the par time in seconds.
    void OyunuBitir(int a, int kazanmaPara, float bitisSuresi);

    Ref<GameObject> oyunSonuKazanmaMenu;
    Ref<GameObject> oyunSonuKaybetmeMenu;
    Ref<ParaKontrol> paraK;
    Ref<GameObject> yildiz1;
    Ref<GameObject> yildiz2;
    Ref<GameObject> yildiz3;
    Ref<Text> kazanlianParaT;
    Ref<Text> bitirmeSureT;
    Ref<Text> bitirmeSureArtiT;
    Ref<Text> etkisizT;
    Ref<Text> etkisizArtiT;
    Ref<Text> bilgiT;
    int kazanilanPara = 0;
    int killSayi = 0;  // kills, then the kill money
    float sure = 0;    // game seconds since set-up
    float surePara = 0;
    int dil = 0;
    Ref<Text> yildiz3Text;
    Ref<Text> yildiz2Text;
    Ref<Text> yildiz1Text;
    Ref<Text> oyunSonuBaslik;
    Ref<Text> oyunSonuAciklama;
    Ref<GameObject> sesci;  // "NavMesh", switched off when the mission ends

private:
    void ReportMissingContent();
    void Kaybet(const std::vector<GameObject*>& dusmanlar);
    void Kazan(int kazanmaPara, float bitisSuresi);
    void Pay(int amount);
    int PrefInt(const char* key) const;
};

}  // namespace kestrova
