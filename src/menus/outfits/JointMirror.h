#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace kestrova {

// Keeps clothing on the rig that wears it. A garment that spans several joints (sleeves, trousers)
// carries its own copy of the rig's chain, named apart so the animator never poses it and authored in
// the rest pose, so that it also looks right alone (in its shop picture). Each frame, after the
// animators have posed the rig, this copies the local placement of the rig's joint named `joint`
// onto its own object. Without such a joint (the garment shown alone) it does nothing.
class JointMirror final : public Component {
    KESTROVA_COMPONENT(JointMirror)

public:
    void Reflect(Reflector& r) override;
    // Finds `joint` among the descendants of the nearest ancestor carrying an Animator, on every
    // showing, so a garment put on mid-frame follows the rig from that frame's LateUpdate on.
    void OnEnable() override;
    void LateUpdate() override;

    std::string joint;

private:
    Ref<Transform> target_;
};

}  // namespace kestrova
