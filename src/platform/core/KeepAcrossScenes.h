#pragma once

#include "platform/core/Component.h"

namespace kestrova {

// Keeps the (root) object it sits on alive across scene changes, from the moment it wakes.
class KeepAcrossScenes final : public Component {
    KESTROVA_COMPONENT(KeepAcrossScenes)

public:
    void Awake() override;
};

}  // namespace kestrova
