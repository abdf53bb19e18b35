#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace kestrova {

// A soldier's looks: one head, body, legs, front bag and back bag model out of its alternatives,
// and one colour over all of them, picked at set-up so that a squad does not look alike. The last
// entry of each list is never picked. The death handling copies the five indices onto the corpse.
class DusmanGenel final : public Component {
    KESTROVA_COMPONENT(DusmanGenel)

public:
    void Reflect(Reflector& r) override;
    // Head, body, legs, front bag, back bag, then the colour.
    void Start() override;

    void BasBelirle();
    void BedenBelirle();
    void BacakBelirle();
    void OnCantaBelirle();
    void ArkaCantaBelirle();
    // One colour for the shown back bag, front bag, legs, body and head.
    void RenkBelirle();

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
    int _materiaL = 0;  // scene value only; the colour pick is not stored
    std::vector<Ref<Material>> materiaL;

private:
    void Pick(std::vector<Ref<GameObject>>& models, int& index, std::string_view field);
    // Index in [0, count - 1): the last entry is never used; a list of one gives 0.
    int PickIndex(size_t count);
};

}  // namespace kestrova
