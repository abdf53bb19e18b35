#pragma once

#include "missions/WaveMission.h"
#include "platform/core/Ref.h"

namespace kestrova {

class OyunSonu;
class Text;

// The last fortress: the player holds out against waves that grow with their number, fought from
// wave 1 to `kacDalgeGelecek` - 1; the first frame after the last one is cleared wins the mission.
// Every wave opens with a start screen showing its number and a countdown; the first screen
// shows the fortress's title instead.
class SonKale final : public WaveMission {
    KESTROVA_COMPONENT(SonKale)

public:
    static constexpr int kKazanmaPara = 2000;
    static constexpr float kBitisSuresi = 30;

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

    void AsamaTextBelirle();
    // 2 won; 0 and 1 the failure panel; anything else nothing.
    void OyunuBitir(int a);

    int kacDalgeGelecek = 0;
    bool bitirme = false;
    Ref<Text> bilgiT;
    Ref<Text> dusmanSayiT;
    Ref<Text> grvBilgiTxt;
    Ref<Text> altbilgiT;
    Ref<Text> baslamaBilgiT;
    Ref<Text> baslamaAltBilgiT;
    Ref<Text> sureT;
    Ref<GameObject> dalgaMenu;  // kept for the scenes; the wave screens reuse `baslama`
    bool dalga = false;
    Ref<GameObject> baslama;
    Ref<GameObject> oyunSonuMenu;
    Ref<GameObject> baslamaAltBilgiObj;
    Ref<OyunSonu> oyunSonu;
    int dil = 0;

protected:
    int AskerSayisi(int a) const override;

private:
    void StartScreen();
    void Win();
};

}  // namespace kestrova
