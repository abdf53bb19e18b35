#pragma once

#include <vector>

#include "menus/WeaponAttachments.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace kestrova {

class SilahOzellik;

// Puts the stored weapon selection ("kSilah" and the fitted attachments) into the hands of the
// character standing in the menu: at set-up, and whenever the weapon shop is left (the menu calls
// `SilahSec`). Left empty, `silahlar` is the rack the menu character holds (`Menu.karakter`).
class KarakterMenuSilah final : public Component {
    KESTROVA_COMPONENT(KarakterMenuSilah)

public:
    void Reflect(Reflector& r) override;
    void Start() override;

    void SilahSec();
    void SilahBelirle(int a);
    void SusturucuOzellikSec();
    void HoloSec();
    void RedDotSec();
    void x2Sec();
    void x4Sec();
    void x8Sec();

    std::vector<Ref<GameObject>> silahlar;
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

private:
    void Dress(Attachment a);
    bool& Fitted(Attachment a);
    int& Stored(Attachment a);

    bool sightShown_ = false;
};

}  // namespace kestrova
