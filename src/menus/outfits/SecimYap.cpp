/*
 * Connects an item button to the outfit shop. Start subscribes to the button's toggle, looks up
 * the shop and sets the lock. From then on a toggle change goes to the shop method for the
 * button's category, and the lock is read again from the stored ownership keys.
 */
#include "menus/outfits/SecimYap.h"

#include <string>

#include "menus/outfits/KarakterMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/prefs/Prefs.h"

namespace kestrova {

namespace {

// Indexed by tur, so the order must match the switch in SecimYapi.
constexpr const char* kFamilies[] = {"bas", "beden", "bacak", "kamu"};

}  // namespace

void SecimYap::Reflect(Reflector& r) {
    r.Field("Secim", Secim);
    r.Field("tur", tur);
    r.Field("km", km);
    r.Field("m_Toggle", m_Toggle);
    r.Field("kilit", kilit);
    r.Method("SecimYapi", &SecimYap::SecimYapi);
    r.Method("Sorgula", &SecimYap::Sorgula);
}

void SecimYap::Start() {
    m_Toggle = Owner().GetComponent<Toggle>();
    if (Toggle* toggle = m_Toggle.Get()) {
        // The listener holds a Ref, so a change arriving after the component is gone finds null
        // and does nothing.
        Ref<SecimYap> self(this);
        listener_ = toggle->onValueChanged.AddListener([self](bool change) {
            if (SecimYap* choice = self.Get()) {
                choice->SecimYapi(change);
            }
        });
    }
    GameObject* sistem = GetEngine().Find("Sistem");
    km = sistem ? sistem->GetComponent<KarakterMenu>() : nullptr;
    Sorgula();
}

void SecimYap::OnDestroy() {
    if (Toggle* toggle = m_Toggle.Get(); toggle && listener_) {
        toggle->onValueChanged.RemoveListener(listener_);
    }
}

void SecimYap::SecimYapi(bool) {
    if (KarakterMenu* shop = km.Get()) {
        switch (tur) {
            case 0:
                shop->BasTusu(Secim);
                break;
            case 1:
                shop->BedenTusu(Secim);
                break;
            case 2:
                shop->BacakTusu(Secim);
                break;
            case 3:
                shop->MaterialTusu(Secim);
                break;
            default:
                break;
        }
    }
    Sorgula();
}

void SecimYap::Sorgula() {
    if (tur < 0 || tur > 3) {
        return;
    }
    Prefs* prefs = GetEngine().GetModule<Prefs>();
    // Item 4 of category 0 is looked up as "bas4"; a value other than 1, or no Prefs module,
    // counts as not owned.
    bool owned = prefs && prefs->GetInt(kFamilies[tur] + std::to_string(Secim)) == 1;
    if (GameObject* lock = kilit.Get()) {
        lock->SetActive(!owned);
    }
}

}  // namespace kestrova
