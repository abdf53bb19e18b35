#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kestrova {

// The language buttons of the first start: the choice is stored and the main menu loads behind
// the loading screen of the same object.
class Dil final : public Component {
    KESTROVA_COMPONENT(Dil)

public:
    void Reflect(Reflector& r) override;

    // 0 Turkish, 1 English.
    void SetLanguage(int dil);

    Ref<GameObject> levelLoader;  // the loading screen object ("LevelLoader")
    Ref<GameObject> tuslar;
};

}  // namespace kestrova
