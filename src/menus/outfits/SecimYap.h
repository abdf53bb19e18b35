#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace kestrova {

class KarakterMenu;

// On an item button of the outfit shop: passes every change of the button's toggle to the shop as a
// tap of item `Secim` of category `tur` (0 head, 1 body, 2 legs, 3 pattern), and shows the lock icon
// while the item is not owned.
class SecimYap final : public Component {
    KESTROVA_COMPONENT(SecimYap)

public:
    void Reflect(Reflector& r) override;
    // Takes the own toggle and the shop of "Sistem", then checks the lock.
    void Start() override;
    void OnDestroy() override;

    // Runs on every change of the toggle, on and off: the toggles of a list exclude each other and
    // the previous item switches off first, so the new item is the one left shown.
    void SecimYapi(bool change);
    void Sorgula();

    int Secim = 0;
    int tur = 0;
    Ref<KarakterMenu> km;
    Ref<Toggle> m_Toggle;
    Ref<GameObject> kilit;

private:
    int listener_ = 0;
};

}  // namespace kestrova
