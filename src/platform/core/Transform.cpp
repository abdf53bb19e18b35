/*
 * Keeps each object's placement relative to its parent and works out world placement when it is
 * asked for. Setters store local values and mark the subtree dirty; readers go through
 * UpdateWorld, and RecomputeWorld derives the world values from the parent's and clears the mark.
 * A clean transform therefore has clean ancestors, which lets marking stop at the first dirty one.
 * World setters convert into the parent's space and then use the local setters.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflector.h"
#include "platform/core/Scene.h"

namespace kestrova {

namespace {
// A zero divisor gives 0 on that axis, so a flattened scale puts no infinity or NaN into a
// placement.
Vec3 SafeDivide(Vec3 a, Vec3 b) {
    auto div = [](float x, float y) { return y == 0 ? 0.0f : x / y; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}
}  // namespace

void Transform::Reflect(Reflector& r) {
    r.Field("localPosition", localPosition_);
    r.Field("localRotation", localRotation_);
    r.Field("localScale", localScale_);
}

// Reflected fields are written without the setters, so this does their work afterwards: normalise
// the rotation and mark the subtree.
void Transform::OnFieldsChanged() {
    LeavePose();
    localRotation_ = localRotation_.Normalized();
    dirty_ = false;
    MarkDirty();
}

namespace {
// One bit of cleanChildren_ per child; children from this index on have no bit and are visited on
// every marking.
constexpr size_t kTrackedChildren = 64;
}  // namespace

void Transform::MarkDirty() {
    if (dirty_) {
        // Descendants were marked when this one was; nothing has read them since.
        return;
    }
    dirty_ = true;
    // Visits the set bits from the lowest up: 0b1010 reaches children 1 and 3. The mask is emptied
    // because all of them are dirty afterwards.
    for (uint64_t clean = std::exchange(cleanChildren_, 0); clean != 0; clean &= clean - 1) {
        children_[static_cast<size_t>(std::countr_zero(clean))]->MarkDirty();
    }
    for (size_t i = kTrackedChildren; i < children_.size(); ++i) {
        children_[i]->MarkDirty();
    }
}

// Removing a child shifts the later ones, so every index is renumbered to match its bit again.
void Transform::ChildrenLeft() {
    for (size_t i = 0; i < children_.size(); ++i) {
        children_[i]->indexInParent_ = static_cast<uint32_t>(i);
    }
    size_t tracked = std::min(children_.size(), kTrackedChildren);
    // Every tracked child counts as possibly clean: three children give 0b111. A surplus bit costs
    // one early return, a missing one would leave a stale subtree. A full mask is written out
    // because shifting a 64-bit value by 64 is undefined.
    cleanChildren_ = tracked == kTrackedChildren ? ~uint64_t{0} : (uint64_t{1} << tracked) - 1;
    for (Transform* t = this; t; t = t->parent_) {
        ++t->descendantsLost_;
    }
}

void Transform::RecomputeWorld() const {
    if (parent_) {
        parent_->UpdateWorld();
        worldRotation_ = (parent_->worldRotation_ * localRotation_).Normalized();
        worldScale_ = Vec3::Scale(parent_->worldScale_, localScale_);
        // With an unrotated parent at (10,0,0) of scale 2, local (1,0,0) lands at (12,0,0).
        worldPosition_ = parent_->worldPosition_ +
                         parent_->worldRotation_ * Vec3::Scale(parent_->worldScale_, localPosition_);
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
    }
    dirty_ = false;
    // Without this bit the parent's next MarkDirty would pass over this child and leave its old
    // world values in use.
    if (parent_ && indexInParent_ < kTrackedChildren) {
        parent_->cleanChildren_ |= uint64_t{1} << indexInParent_;
    }
}

void Transform::CountPoseOverride() {
    poser_ = nullptr;
    Owner().GetEngine().CountPoseOverride();
}

void Transform::SetLocalPosition(Vec3 p) {
    LeavePose();
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
    LeavePose();
    localRotation_ = q.Normalized();
    MarkDirty();
}

bool Transform::SetPosedPlacement(const void* poser, Quat rotation, Vec3 position) {
    if (poser_ != poser) {
        LeavePose();
        poser_ = poser;
    }
    // A pose's rotations come normalised already: normalising them again would cost a root and
    // four divisions per joint and per frame.
    bool unit = std::abs(Quat::Dot(rotation, rotation) - 1) <= kUnitTolerance;
    Quat normalized = unit ? rotation : rotation.Normalized();
    // An unchanged joint returns before marking, so its subtree keeps its computed world values.
    if (normalized == localRotation_ && position == localPosition_) {
        return false;
    }
    localRotation_ = normalized;
    localPosition_ = position;
    MarkDirty();
    return true;
}

// Leaves the poser in place, since a posed placement covers rotation and position but not scale.
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
    SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
    Vec3 dir = worldTarget - Position();
    if (dir.LengthSquared() < kLookAtNearSquared) {
        return;
    }
    SetRotation(Quat::LookRotation(dir, worldUp));
}

void Transform::Rotate(Vec3 eulerDegrees, bool world) {
    Quat delta = Quat::Euler(eulerDegrees);
    if (world) {
        SetRotation(delta * Rotation());
    } else {
        SetLocalRotation(localRotation_ * delta);
    }
}

void Transform::RotateAround(Vec3 worldPoint, Vec3 axis, float degrees) {
    Quat q = Quat::AngleAxis(degrees, axis);
    SetPosition(worldPoint + q * (Position() - worldPoint));
    SetRotation(q * Rotation());
}

void Transform::Translate(Vec3 delta, bool world) {
    // A local delta is turned by the rotation but not stretched by the scale.
    SetPosition(Position() + (world ? delta : Rotation() * delta));
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    UpdateWorld();
    return worldPosition_ + worldRotation_ * Vec3::Scale(worldScale_, local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    UpdateWorld();
    return SafeDivide(worldRotation_.Inverse() * (world - worldPosition_), worldScale_);
}

Transform::ToLocalMap Transform::ToLocal() const {
    UpdateWorld();
    // The inverse rotation and scale as the columns of one matrix.
    Quat toLocal = worldRotation_.Inverse();
    // Scaling each rotated axis gives the same mapping as InverseTransformPoint, once
    // worldPosition_ is subtracted from the point.
    Vec3 inverseScale = SafeDivide(Vec3::One(), worldScale_);
    return {worldPosition_, Vec3::Scale(toLocal * Vec3::Right(), inverseScale),
            Vec3::Scale(toLocal * Vec3::Up(), inverseScale),
            Vec3::Scale(toLocal * Vec3::Forward(), inverseScale)};
}

// A transform counts as a child of itself; SetParent relies on this to refuse itself as well as
// its descendants.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return true;
    }
    if (parent && parent->IsChildOf(*this)) {
        return false;
    }
    // Read before the links change, while they still describe the old parent.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_->ChildrenLeft();
    }
    parent_ = parent;
    if (parent_) {
        indexInParent_ = static_cast<uint32_t>(parent_->children_.size());
        parent_->children_.push_back(this);
        Scene& target = parent_->Owner().GetScene();
        if (&target != &Owner().GetScene()) {
            Owner().GetScene().MoveTo(Owner(), target);
        }
    }
    dirty_ = false;  // force MarkDirty to reach the subtree
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // World scale 2 under a parent of scale 4 becomes local 0.5.
        SetLocalScale(parent_ ? SafeDivide(worldScale, parent_->LossyScale()) : worldScale);
    }
    Owner().RefreshActiveInHierarchy();
    return true;
}

// Matches names level by level below this transform, taking the first child of each name without
// backtracking: if two children are called "A", "A/B" looks only in the first. A trailing slash is
// ignored.
Transform* Transform::Find(std::string_view path) const {
    if (path.empty()) {
        return nullptr;
    }
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->Owner().Name() == name) {
                next = child;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

}  // namespace kestrova
