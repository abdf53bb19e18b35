#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace kestrova {

// Placement of a scene object: local position, rotation and scale relative to its parent.
// Every GameObject has exactly one, created with it. World values are cached and recomputed
// lazily after a change of this transform or of any ancestor.
class Transform final : public Component {
    KESTROVA_COMPONENT(Transform)

public:
    void Reflect(Reflector& r) override;
    void OnFieldsChanged() override;

    Vec3 LocalPosition() const { return localPosition_; }
    Quat LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    void SetLocalScale(Vec3 s);
    // Both local values at once, written by `poser` (an animator), out of date marked once; false,
    // with nothing marked, where the transform already holds them (the rotation as normalised:
    // one whose squared length is within kUnitTolerance of 1 is kept as it is). A poser may then
    // leave a joint unwritten while its pose holds it still: any other local write to the joint
    // afterwards, or a write by another poser, counts in Engine::PoseOverrides, and a poser that
    // sees that count move writes every joint again.
    bool SetPosedPlacement(const void* poser, Quat rotation, Vec3 position);
    static constexpr float kUnitTolerance = 1e-6f;

    // Inline, as is the check that the cached world values stand: the game asks for them all
    // the time, and mostly they do.
    Vec3 Position() const {
        UpdateWorld();
        return worldPosition_;
    }
    Quat Rotation() const {
        UpdateWorld();
        return worldRotation_;
    }
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    // Product of the scales up the hierarchy (exact for uniform scales).
    Vec3 LossyScale() const {
        UpdateWorld();
        return worldScale_;
    }
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }

    // Turns the forward axis towards a world point; nothing happens when the point is here
    // (its squared distance below kLookAtNearSquared).
    static constexpr float kLookAtNearSquared = 1e-12f;
    void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::Up());
    void LookAt(const Transform& target, Vec3 worldUp = Vec3::Up()) { LookAt(target.Position(), worldUp); }
    // Rotates by Euler angles about the local axes (world axes when `world` is true).
    void Rotate(Vec3 eulerDegrees, bool world = false);
    void RotateAround(Vec3 worldPoint, Vec3 axis, float degrees);
    void Translate(Vec3 delta, bool world = false);

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // InverseTransformPoint as one matrix, worked out once for mapping many points.
    struct ToLocalMap {
        Vec3 origin, columnX, columnY, columnZ;
        Vec3 Apply(Vec3 world) const {
            Vec3 d = world - origin;
            return columnX * d.x + columnY * d.y + columnZ * d.z;
        }
    };
    ToLocalMap ToLocal() const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return Rotation().Inverse() * world; }

    // Asks the memory for this placement ahead of use: a rig's joints lie apart in memory, and a
    // caller walking many of them lets their loads overlap this way.
    void Prefetch() const {
        __builtin_prefetch(&localRotation_);
        __builtin_prefetch(&dirty_);
    }

    Transform* Parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world placement is kept, else the local one.
    // A null parent makes this a root. A parent in another scene moves the object to that scene.
    // Refuses (and returns false) to make an object its own ancestor.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    const std::vector<Transform*>& Children() const { return children_; }
    // Direct child by name, inactive children included; "a/b" walks down several levels.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    // Grows whenever an object below this one leaves it (removed, or moved under another parent),
    // so a component keeping pointers to objects below can tell that they all still stand.
    uint64_t DescendantsLost() const { return descendantsLost_; }

private:
    friend class GameObject;
    friend class Scene;

    void MarkDirty();
    // Called before every local write other than a poser's: the joint no longer holds its pose.
    void LeavePose() {
        if (poser_) {
            CountPoseOverride();
        }
    }
    void CountPoseOverride();
    void UpdateWorld() const {
        if (dirty_) {
            RecomputeWorld();
        }
    }
    void RecomputeWorld() const;
    // After children_ lost some: their places in it are told again, any may be clean, and the
    // loss counts in DescendantsLost here and above.
    void ChildrenLeft();

    // Laid out by use, for the heap's 192-byte blocks, which lie on 64-byte cache lines. The
    // component's own fields fill most of the first line, and what a pose never touches fills the
    // rest. The second line holds all a pose or a mover writes, the flags its write checks and the
    // children it marks, so posing a joint touches that line alone. The world values a read wants,
    // with the way up to them, come last. A crowd's rigs are posed joint by joint every frame,
    // from memory the frame before has mostly pushed out of the caches.
    Vec3 localScale_ = Vec3::One();
    uint32_t indexInParent_ = 0;
    uint64_t descendantsLost_ = 0;
    Quat localRotation_;
    Vec3 localPosition_;
    mutable bool dirty_ = true;
    const void* poser_ = nullptr;  // who last posed the local values, while they stand; never read through
    // Bit i is set for every child i (of the first 64) whose world values are up to date, and
    // maybe for some that are not: marking out of date visits those children alone, where most of
    // a rig's children (meshes, attachments nobody asked about) stay out of date between frames.
    mutable uint64_t cleanChildren_ = 0;
    std::vector<Transform*> children_;
    Transform* parent_ = nullptr;
    mutable Quat worldRotation_;
    mutable Vec3 worldPosition_;
    mutable Vec3 worldScale_ = Vec3::One();
};

}  // namespace kestrova
