#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace kestrova {

// A trigger volume that moves with the player: shows the arrow markers of the positions inside it
// and hides the others.
class KarakterColliderAcKapa final : public Component {
    KESTROVA_COMPONENT(KarakterColliderAcKapa)

public:
    void Reflect(Reflector& r) override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    std::vector<Ref<GameObject>> gitler;  // every position found at set-up

private:
    static void OkGoster(GameObject& yer, bool goster);
};

}  // namespace kestrova
