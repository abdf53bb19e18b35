#pragma once

#include <vector>

#include "missions/MissionController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace kestrova {

class Karakter;
class OyunSonu;
class Text;

// The last-man mission: squads placed in the level enter one after another. Squad 0 holds the
// field at the start; once the start screen has closed, the next squad enters in the first frame
// in which at most one soldier is left, and every soldier then alive has its view cone woken
// again. Wiping out the last squad wins.
class SonAdam final : public MissionController {
    KESTROVA_COMPONENT(SonAdam)

public:
    static constexpr int kKazanmaPara = 1500;
    static constexpr float kBitisSuresi = 30;

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

    // One frame of the start screen, while `oyun` holds.
    void BaslamaEkrani();
    // The objective line: shoot them all.
    void AsamaTextBelirle();
    // 2 wins (once per mission, guarded by `bitme` in Update); 0 and 1 show the failure panel.
    void OyunuBitir(int a);

    Ref<GameObject> karakter;
    std::vector<Ref<GameObject>> asamaAskerler;  // the squads, in order of entry
    Ref<Text> bilgiT;
    Ref<Text> dusmanSayiT;
    Ref<Text> grvBilgiTxt;
    Ref<Text> altbilgiT;
    Ref<Text> baslamaBilgiT;
    Ref<Text> baslamaAltBilgiT;
    Ref<Text> sureT;
    Ref<GameObject> dusmanObj;  // kept for the scene; squads are placed, not spawned
    Ref<GameObject> baslama;
    Ref<GameObject> oyunSonuMenu;
    Ref<GameObject> baslamaAltBilgiObj;
    Ref<Karakter> k;
    std::vector<Ref<GameObject>> dusman;
    float baslamaSure = 0;  // seconds
    bool oyun = false;
    bool bitme = false;
    int asama = 0;  // newest squad in the field
    Ref<OyunSonu> oyunSonu;
    int dil = 0;

private:
    void FindAndCount();
    void NextSquad();
    void WakeAll();
};

}  // namespace kestrova
