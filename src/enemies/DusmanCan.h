#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace kestrova {

class Animator;
class DusmanAI;
class DusmanGenel;
class ParaKontrol;

// An enemy's health. The player's BBs and the sniper rifle call `DusmanHit`; when the health is
// used up the death is handled once: the kill is counted in the stored "killSayi", 20 money is
// paid, a corpse (dressed like the soldier) is left in its place, and the soldier is removed at
// the end of the frame, which is what the mission controllers count.
class DusmanCan final : public Component {
    KESTROVA_COMPONENT(DusmanCan)

public:
    static constexpr int kOlumParasi = 20;
    // Seconds a dressed corpse lies before it is removed.
    static constexpr float kCesetOmru = 4;

    void Reflect(Reflector& r) override;
    // Set-up: finds the AI, the looks and the animator on this object and the money display.
    void Start() override;

    // Applies `hasar` points of damage; at 0 or less the soldier dies.
    void DusmanHit(float hasar);
    // Handles the death (once, however many hits arrive in its frame).
    void Die();

    float dusmanCan = 100;
    float dusmanCanDepo = 0;  // full health, scales the health bar
    Ref<Animator> anim;
    Ref<DusmanAI> dAI;
    Ref<GameObject> dusmanOlme;  // corpse template, tagged "oluDusman"
    Ref<DusmanGenel> dGenel;
    Ref<ParaKontrol> pKontrol;
    bool juggernoat = false;
    Ref<GameObject> canBar;
    bool hedef = false;  // a mission or practice target rather than a soldier
    bool birkezOlme = false;
    std::vector<Ref<AudioClip>> vuruldumSes;

private:
    void FindMoneyDisplay();
    void DressCorpse(GameObject& corpse);
    void PayReward();
    void ShowHealthBar();
};

}  // namespace kestrova
