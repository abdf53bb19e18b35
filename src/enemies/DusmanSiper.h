#pragma once

#include <string>

#include "platform/core/Component.h"

namespace kestrova {

// A cover slot: a place where one enemy can take cover. Free slots are tagged "dusmanGit"; the AI
// that takes one tags it "dolu", sets `doluMu` and writes its identity into `isim`, and puts the
// tag back when it leaves.
class DusmanSiper final : public Component {
    KESTROVA_COMPONENT(DusmanSiper)

public:
    void Reflect(Reflector& r) override;
    // Every slot starts free.
    void Start() override;

    bool doluMu = false;
    std::string isim;  // identity of the holder as decimal text; empty when free
};

}  // namespace kestrova
