#pragma once

#include "platform/core/Ref.h"
#include "state/ScriptBase.h"

namespace kestrova {

// Shows `banner` four seconds of game time after its scene starts.
class BannerActive final : public ScriptBase {
    KESTROVA_COMPONENT(BannerActive)

public:
    static constexpr float kDelay = 4;

    void Reflect(Reflector& r) override;
    void Start() override;

    Ref<GameObject> banner;
};

}  // namespace kestrova
