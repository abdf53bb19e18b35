#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace kestrova {

// The record every weapon model carries: its shop data (name, type name, price, which attachments
// it takes and what they cost), its figures and type code, and the attachment models that sit on
// this model. All values come from the weapon's template; no code writes them.
class SilahOzellik final : public Component {
    KESTROVA_COMPONENT(SilahOzellik)

public:
    void Reflect(Reflector& r) override;

    int id = 0;
    std::string isim;
    std::string silahTipi;
    int fiyat = 0;
    bool susturucu = false;
    int susturucuFiyat = 0;
    bool _2x = false;
    int x2Fiyat = 0;
    bool _4x = false;
    int x4Fiyat = 0;
    bool _8x = false;
    int x8Fiyat = 0;
    bool holo = false;
    int holoFiyat = 0;
    bool redDot = false;
    int redFiyat = 0;
    bool silahTurleri = false;
    // 0 automatic rifle, 1 single-shot rifle, 2 shotgun (three muzzles), 3 sniper rifle.
    int tipi = 0;
    float Fps = 0;
    // Shots per second.
    float fireRate = 0;
    // For the player's weapon, the BB's homing time in seconds; the shop shows it in metres.
    float mesafe = 0;
    Ref<GameObject> _susturucuObj;
    Ref<GameObject> _2xObj;
    Ref<GameObject> _4xObj;
    Ref<GameObject> _8xObj;
    Ref<GameObject> _holoObj;
    Ref<GameObject> _redDotObj;
    std::vector<Ref<GameObject>> _silahTurleriObj;
};

}  // namespace kestrova
