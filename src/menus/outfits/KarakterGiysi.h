#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace kestrova {

// Dresses the player's model in a level from the stored outfit and bags when the level starts.
class KarakterGiysi final : public Component {
    KESTROVA_COMPONENT(KarakterGiysi)

public:
    void Reflect(Reflector& r) override;
    // Reads "kBas", "kBeden", "kBacak", "kOnCanta", "kArkaCanta" and "kMaterial", shows the worn item
    // of each list (hiding the others) and puts the pattern on the worn items only.
    void Start() override;

    std::vector<Ref<GameObject>> bas;
    std::vector<Ref<GameObject>> beden;
    std::vector<Ref<GameObject>> bacak;
    std::vector<Ref<GameObject>> onCanta;
    std::vector<Ref<GameObject>> arkaCanta;
    int _bas = 0;
    int _beden = 0;
    int _bacak = 0;
    int _onCanta = 0;
    int _arkaCanta = 0;
    int _materiaL = 0;
    std::vector<Ref<Material>> materiaL;
};

}  // namespace kestrova
