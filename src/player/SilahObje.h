#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace kestrova {

class KarakterSilah;
class SilahOzellik;

// On the character's weapon holder, which holds one model for every weapon of the shop. At
// set-up it shows the weapon chosen in the shop with its chosen silencer and sight, and hands
// that weapon's type, rate of fire, range and muzzle points to the gun. Left empty, `silahlar`
// is the holder's rack: the children of its child "WeaponRack", in catalogue order.
class SilahObje final : public Component {
    KESTROVA_COMPONENT(SilahObje)

public:
    static constexpr int kEgitimSilahi = 13;  // the training level's weapon
    static constexpr int kIlkSilah = 23;      // the first-run grant's weapon

    void Reflect(Reflector& r) override;
    // After the gun set itself up (in its Awake), so the stats handed over are final.
    void Start() override;

    // The whole set-up: reads the choices, shows the weapon and its attachments, configures `ks`.
    void SilahSec();
    // Shows weapon model `a` alone and takes its stats; false (reported) when there is none.
    bool SilahBelirle(int a);
    void SusturucuOzellikSec();
    void HoloSec();
    void RedDotSec();
    void x2Sec();
    void x4Sec();
    void x8Sec();

    std::vector<Ref<GameObject>> silahlar;  // indexed by weapon number
    bool sustucuB = false;
    bool holoB = false;
    bool redB = false;
    bool x2B = false;
    bool x4B = false;
    bool x8B = false;
    int sustucuBo = 0;
    int holoBo = 0;
    int redBo = 0;
    int x2Bo = 0;
    int x4Bo = 0;
    int x8Bo = 0;
    int _silah = 0;
    Ref<SilahOzellik> silahOzellik;
    Ref<GameObject> seciliSilah;
    Ref<Transform> silahUcu;
    Ref<Transform> silahUcu2;
    Ref<Transform> silahUcu3;
    bool Egitim = false;
    Ref<KarakterSilah> ks;

private:
    void ReadChoices();
    void FillFromRack();
    // One sight: shown when chosen and no other sight is shown yet; hidden when not chosen,
    // unless `leaveUnchosen` (the model keeps it as authored). Answers whether it is shown.
    bool Sight(bool offered, int choice, const Ref<GameObject>& model, bool leaveUnchosen, const char* field);
    bool FindMuzzles();
    void HandOver();
    void Report(const std::string& problem);

    bool sightShown_ = false;
};

}  // namespace kestrova
