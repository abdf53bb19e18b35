#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/ObjectRegistry.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace kestrova {

class AnimatorController;

// A joint's local placement: its rest in a rig, or a key pose laid on that rest.
struct JointPlacement {
    Quat rotation;
    Vec3 position;
    bool operator==(const JointPlacement&) const = default;
};
// One rest placement per controller joint, in the controller's joint order.
using RigRest = std::vector<JointPlacement>;

// Blends one joint's placement; t = 0 gives `a`. Joints that hold still between two keys are
// copied, the others lie close enough for the cheap normalised blend.
inline JointPlacement BlendPlacement(const JointPlacement& a, const JointPlacement& b, float t) {
    return {a.rotation == b.rotation ? a.rotation : Quat::Nlerp(a.rotation, b.rotation, t),
            a.position == b.position ? a.position : Vec3::Lerp(a.position, b.position, t)};
}

// Every key pose of one controller laid on one rest, worked out once: a figure's pose is then a
// blend of two of these per joint, with no rest to read and no product to normalise per frame.
// Blending laid placements gives what laying a blend would, since laying a pose on its rest
// turns every key by the same rotation.
class RigPoses {
public:
    RigPoses(const AnimatorController& controller, RigRest rest);

    size_t Joints() const { return rest_.size(); }
    // The placements of every joint at key pose `pose` of the controller (none for a controller
    // without joints, whose list is empty).
    const JointPlacement* At(int pose) const {
        return placements_.data() + static_cast<size_t>(pose) * Joints();
    }
    // A number per joint at key pose `pose`: two poses give a joint the same number exactly where
    // they give it the same placement, bit for bit.
    const uint32_t* PlacementIds(int pose) const {
        return ids_.data() + static_cast<size_t>(pose) * Joints();
    }
    bool Serves(const AnimatorController& controller, const RigRest& rest) const;

private:
    void NumberPlacements();

    ObjectHandle controller_;
    RigRest rest_;
    std::vector<JointPlacement> placements_;  // pose by pose, joint by joint
    std::vector<uint32_t> ids_;               // laid out as placements_
};

}  // namespace kestrova
