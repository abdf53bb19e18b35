#include "platform/anim/RigPoses.h"

#include <array>
#include <bit>
#include <map>
#include <utility>

#include "platform/anim/AnimatorController.h"

namespace kestrova {

RigPoses::RigPoses(const AnimatorController& controller, RigRest rest)
    : controller_(controller.Handle()), rest_(std::move(rest)) {
    const size_t joints = rest_.size();
    placements_.reserve(controller.Poses().size() * joints);
    for (const Pose& pose : controller.Poses()) {
        for (size_t j = 0; j < joints; ++j) {
            const JointPlacement& r = rest_[j];
            // A pose short of the controller's joints leaves the rest ones at rest.
            JointPose key = j < pose.size() ? pose[j] : JointPose{Quat::Identity(), Vec3::Zero()};
            placements_.push_back({(r.rotation * key.rotation).Normalized(), r.position + key.offset});
        }
    }
    NumberPlacements();
}

// Bits, not values, so that a number promises what a joint holds: -0 and 0 count as two
// placements, and a NaN as the one it is.
void RigPoses::NumberPlacements() {
    using Bits = std::array<uint32_t, 7>;
    const size_t joints = Joints();
    ids_.resize(placements_.size());
    std::vector<std::map<Bits, uint32_t>> seen(joints);
    for (size_t i = 0; i < placements_.size(); ++i) {
        const JointPlacement& p = placements_[i];
        Bits bits =
            std::bit_cast<Bits>(std::array<float, 7>{p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w,
                                                     p.position.x, p.position.y, p.position.z});
        auto& numbers = seen[i % joints];
        ids_[i] = numbers.emplace(bits, static_cast<uint32_t>(numbers.size())).first->second;
    }
}

bool RigPoses::Serves(const AnimatorController& controller, const RigRest& rest) const {
    return controller_ == controller.Handle() && rest_ == rest;
}

}  // namespace kestrova
