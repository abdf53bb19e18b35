#pragma once

#include <string>

#include "platform/core/Component.h"

namespace kestrova {

// Shows the best wave reached on one endless map, kept under the stored key `anahtar`, in the
// Text of its own object and in the stored language; it follows both as they change, so the loss
// panel shows a record set in the wave just lost and the menu a language chosen in its settings.
class SonsuzRekor final : public Component {
    KESTROVA_COMPONENT(SonsuzRekor)

public:
    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

    std::string anahtar;

private:
    void Yaz(int dil, int rekor);

    int shownDil_ = -1;
    int shownRekor_ = -1;
};

}  // namespace kestrova
