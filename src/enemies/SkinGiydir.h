#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace kestrova {

// Dresses a model (an enemy's corpse) from five item numbers that its creator writes right after
// copying it, before its set-up. The template's material stays.
class SkinGiydir final : public Component {
    KESTROVA_COMPONENT(SkinGiydir)

public:
    void Reflect(Reflector& r) override;
    // Shows item `_bas`, `_beden`, `_bacak`, `_onCanta`, `_arkaCanta` of each list, hiding the others.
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

private:
    void Wear(std::vector<Ref<GameObject>>& models, int index, std::string_view field);
};

}  // namespace kestrova
