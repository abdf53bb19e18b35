#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandler.h"

namespace kestrova {

class KarakterSilah;

// The on-screen fire button: the trigger of the gun on `SilahMerkezi` is held while a finger that
// went down on the button stays down.
class AtesTusu final : public Component, public PointerHandler {
    KESTROVA_COMPONENT(AtesTusu)

public:
    void Reflect(Reflector& r) override;
    void Start() override;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

    Ref<GameObject> SilahMerkezi;  // carries the KarakterSilah
    Ref<KarakterSilah> sm;
};

}  // namespace kestrova
