#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace kestrova {

class DusmanAI;
class SilahOzellik;

// Picks, when the soldier starts, one of the weapon models it can carry, shows only that one and
// tells the soldier's AI its weapon type, rate and muzzles.
class DusmanSilahBelirle final : public Component {
    KESTROVA_COMPONENT(DusmanSilahBelirle)

public:
    // Weapon type of the shotgun, whose shot leaves from three muzzles.
    static constexpr int kTipiPompali = 2;

    void Reflect(Reflector& r) override;
    // Draws the weapon number uniformly over every model in `silahlar` and equips it.
    void Start() override;

    // Equips weapon model `a` (index into `silahlar`) and hands its data to the AI. A number outside
    // the list, a model without its record or a muzzle missing is logged naming this object, and
    // nothing is equipped.
    void SilahBelirle(int a);

    std::vector<Ref<GameObject>> silahlar;  // each carries a SilahOzellik
    Ref<SilahOzellik> silahOzellik;
    Ref<GameObject> seciliSilah;
    Ref<Transform> silahUcu;   // child "SilahUcu" of the chosen model
    Ref<Transform> silahUcu2;  // "SilahUcu2", shotgun only
    Ref<Transform> silahUcu3;  // "SilahUcu3", shotgun only
    Ref<DusmanAI> dAI;         // when the scene leaves it empty, the AI on this object or above it

private:
    bool CheckWeapon(int a, SilahOzellik*& record, Transform*& muzzle, Transform*& muzzle2,
                     Transform*& muzzle3) const;
    Transform* FindMuzzle(GameObject& model, const char* name) const;
    void Fail(const std::string& why) const;
};

}  // namespace kestrova
