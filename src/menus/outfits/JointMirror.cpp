/*
 * Makes a garment's joint follow the same-named joint of the rig above it. `OnEnable` looks the
 * joint up once per showing, and `LateUpdate` copies its placement each frame.
 */
#include "menus/outfits/JointMirror.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflector.h"

namespace kestrova {

namespace {

// Depth first, as the animator finds its joints, so both pick the same one.
Transform* FindJoint(Transform& root, std::string_view name) {
    for (Transform* child : root.Children()) {
        if (child->Owner().Name() == name) {
            return child;
        }
        if (Transform* found = FindJoint(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void JointMirror::Reflect(Reflector& r) {
    r.Field("joint", joint);
}

void JointMirror::OnEnable() {
    // The search starts at the parent, so an Animator on this object itself is not considered.
    Transform* parent = GetTransform().Parent();
    Animator* rig = parent ? parent->Owner().GetComponentInParent<Animator>() : nullptr;
    target_ = rig ? FindJoint(rig->GetTransform(), joint) : nullptr;
}

void JointMirror::LateUpdate() {
    Transform* target = target_.Get();
    if (!target) {
        return;
    }
    Transform& own = GetTransform();
    // Scale is not copied, and local values line up with the rig only if the parent joints do too.
    own.SetLocalPosition(target->LocalPosition());
    own.SetLocalRotation(target->LocalRotation());
}

}  // namespace kestrova
