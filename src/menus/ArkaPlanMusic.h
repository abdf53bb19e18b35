#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kestrova {

class AudioSource;

// Background music: one random track of `sesler` after another. The countdown to the next track
// runs in game time, so a pause delays it while the playing track goes on.
class ArkaPlanMusic final : public Component {
    KESTROVA_COMPONENT(ArkaPlanMusic)

public:
    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

    Ref<AudioSource> ses;
    std::vector<Ref<AudioClip>> sesler;
    float wait = 0;
    bool check = false;

private:
    void CalmayaBasla();
};

}  // namespace kestrova
