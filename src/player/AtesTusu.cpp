/*
 * Turns pointer down and up into the flag AtesEtmeTus on the gun, which is set and cleared here
 * but not read. Start finds the gun's KarakterSilah through SilahMerkezi and logs an error if that
 * fails.
 */
#include "player/AtesTusu.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "player/KarakterSilah.h"

namespace kestrova {

void AtesTusu::Reflect(Reflector& r) {
    r.Field("SilahMerkezi", SilahMerkezi);
    r.Field("sm", sm);
}

void AtesTusu::Start() {
    GameObject* centre = SilahMerkezi.Get();
    // Replaces any value sm had before, and leaves it empty when the object or its component is
    // missing.
    sm = centre ? centre->GetComponent<KarakterSilah>() : nullptr;
    if (!sm) {
        GetEngine().GetLog().Error("AtesTusu on \"" + Owner().Name() + "\": " +
                                   (centre ? "SilahMerkezi \"" + centre->Name() + "\" has no KarakterSilah"
                                           : std::string("SilahMerkezi is not set")) +
                                   "; the fire button does nothing");
    }
}

void AtesTusu::OnPointerDown(const PointerEvent&) {
    if (KarakterSilah* gun = sm.Get()) {
        gun->AtesEtmeTus = true;
    }
}

void AtesTusu::OnPointerUp(const PointerEvent&) {
    if (KarakterSilah* gun = sm.Get()) {
        gun->AtesEtmeTus = false;
    }
}

}  // namespace kestrova
