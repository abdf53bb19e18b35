#pragma once

#include "platform/core/Component.h"
#include "tutorial/Diyalog.h"

namespace kestrova {

class DiyalogSistem2;

// Holds one conversation and hands it to the scene's shown dialogue box.
class DiyalogTrigger final : public Component {
    KESTROVA_COMPONENT(DiyalogTrigger)

public:
    void Reflect(Reflector& r) override;

    // Starts `diyalog` on the first shown box of the scene; nothing when every box is hidden.
    void TriggerDiyalog();

    Diyalog diyalog;

private:
    DiyalogSistem2* ShownBox() const;
};

}  // namespace kestrova
