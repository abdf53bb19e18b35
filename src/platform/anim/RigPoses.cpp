#include "platform/anim/RigPoses.h"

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
}

bool RigPoses::Serves(const AnimatorController& controller, const RigRest& rest) const {
    return controller_ == controller.Handle() && rest_ == rest;
}

}  // namespace kestrova
