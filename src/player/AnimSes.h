#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kestrova {

class AudioSource;

// Footsteps, fired by events of the walk and run animations.
class AnimSes final : public Component {
    KESTROVA_COMPONENT(AnimSes)

public:
    void Reflect(Reflector& r) override;
    void Start() override;

    void AyakSesi();
    void AyakSesi2();

    Ref<AudioSource> ses;  // on this object
    Ref<AudioClip> yurume;
    Ref<AudioClip> yurume2;
};

}  // namespace kestrova
