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

// The hostage rescue: the player first reaches the building's entry (stage 1), which wakes the
// second group of soldiers with their view cones, then the hostage (stage 2), which wins. Both
// goals count from the first frame, also while the start screen shows. The mission is lost only
// by the player's death, which the end screen handles.
class Rehine final : public MissionController {
    KESTROVA_COMPONENT(Rehine)

public:
    static constexpr float kVarisMesafesi = 2;  // a goal is reached nearer than this, in units
    static constexpr int kKazanmaPara = 1500;
    static constexpr float kBitisSuresi = 25;

    void Reflect(Reflector& r) override;
    // Reads the language, hides the failure panel and the stage-2 soldiers, opens the start screen
    // and writes the stage-1 objective.
    void Start() override;
    // Counts the enemies, runs the start screen and tests the current stage's goal.
    void Update() override;

    // 2 wins (victory screen, "seviye" + 1); 0 and 1 show the failure panel; others do nothing.
    void OyunuBitir(int a);
    // One frame of the start screen, while `oyun`.
    void BaslamaEkrani();
    // The objective line of the current stage.
    void AsamaTextBelirle();

    Ref<GameObject> karakter;
    Ref<GameObject> asama1Obje;  // the entry
    Ref<GameObject> asama2Obje;  // the hostage
    Ref<GameObject> dusmanSavunCollider;
    std::vector<Ref<GameObject>> asama2Colliderler;
    std::vector<Ref<GameObject>> asama1Colliderler;
    std::vector<Ref<GameObject>> asama2Dusmanlar;  // each carries a FieldOfView
    Ref<Text> bilgiT;
    Ref<Text> dusmanSayiT;
    Ref<Text> grvBilgiTxt;
    Ref<Text> altbilgiT;
    Ref<Text> baslamaBilgiT;
    Ref<Text> baslamaAltBilgiT;
    Ref<Text> sureT;
    Ref<GameObject> dusmanObj;
    Ref<GameObject> bilgiTTx;
    Ref<GameObject> baslama;
    Ref<GameObject> oyunSonuMenu;
    Ref<Karakter> k;
    std::vector<Ref<GameObject>> dusman;
    float baslamaSure = 0;
    bool oyun = false;
    bool asama1 = false;
    bool asama2 = false;
    Ref<ParaKontrol> pKontrol;
    Ref<OyunSonu> oyunSonu;
    int dil = 0;

private:
    // True when the player stands nearer than the arrival distance to `goal`.
    bool Reached(const Ref<GameObject>& goal) const;
    void EnterStage2();
};

}  // namespace kestrova
