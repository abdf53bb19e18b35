#pragma once

#include <string>

#include "platform/core/Component.h"

namespace kestrova {

// A menu text that has no field of its own on a game component (a page button, a caption): writes
// the text of the stored "dil" into the Text of its object, and again whenever "dil" changes, so
// a language chosen in the settings reaches it at once. Other "dil" values leave the text alone.
class DilYazisi final : public Component {
    KESTROVA_COMPONENT(DilYazisi)

public:
    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

    std::string turkce;
    std::string ingilizce;

private:
    void Yaz(int dil);

    int shown_ = -1;
};

}  // namespace kestrova
