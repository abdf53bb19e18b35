/*
 * Ties a collider component's life to its registration in the PhysicsWorld. OnEnable looks the
 * world up and adds the collider, and the later callbacks go through that stored pointer, doing
 * nothing when it is null. Setters and OnFieldsChanged store values first and then ask for a
 * rebuild. AppendTriangles needs no world: it works from the subclass's LocalBounds and the
 * transform.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflector.h"
#include "platform/physics/PhysicsWorld.h"

namespace kestrova {

Collider::~Collider() {
    if (world_) {
        world_->Remove(*this);
    }
}

void Collider::Reflect(Reflector& r) {
    r.Field("isTrigger", isTrigger_);
    r.Field("center", center_);
    r.Field("continuous", continuous_);
    r.Field("isStatic", isStatic_);
}

void Collider::OnFieldsChanged() {
    RebuildShape();
}

void Collider::OnEnable() {
    // Looked up again at each enable, so a world added after a failed attempt is found the next
    // time.
    world_ = GetEngine().GetModule<PhysicsWorld>();
    if (!world_) {
        GetEngine().GetLog().Warning("\"" + Owner().Name() + "\" " + std::string(TypeName()) +
                                     ": no physics world; the collider does nothing");
        return;
    }
    world_->Add(*this);
}

void Collider::OnDisable() {
    if (world_) {
        world_->Remove(*this);
    }
}

void Collider::OnLayerChanged() {
    // body_ is null while the collider has no registered body, and SyncLayer is handed a
    // reference, so both pointers are tested.
    if (world_ && body_) {
        world_->SyncLayer(*body_);
    }
}

void Collider::OnDestroy() {
    if (world_) {
        world_->Depart(*this);
    }
}

void Collider::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    RebuildShape();
}

void Collider::SetCenter(Vec3 center) {
    center_ = center;
    RebuildShape();
}

void Collider::SetContinuous(bool continuous) {
    continuous_ = continuous;
    RebuildShape();
}

void Collider::SetStatic(bool isStatic) {
    isStatic_ = isStatic;
    RebuildShape();
}

void Collider::RebuildShape() {
    // While inactive, a changed value just waits in its field.
    if (world_ && IsActiveAndEnabled()) {
        world_->Rebuild(*this);
    }
}

void Collider::AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    Vec3 min, max;
    LocalBounds(min, max);
    const Transform& t = GetTransform();
    // Offsets the indices past vertices already in the list: after one box base is 8, so corner 4
    // is written as 12.
    int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick max over min for x, y and z, so corner 5 is (max, min, max).
        // The face table relies on this numbering.
        Vec3 corner{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
        vertices.push_back(t.TransformPoint(corner));
    }
    // Clockwise seen from outside: Cross(b - a, c - a) points out of the box (left-handed).
    static constexpr int kFaces[12][3] = {
        {0, 4, 6}, {0, 6, 2},  // -x
        {1, 3, 7}, {1, 7, 5},  // +x
        {0, 1, 5}, {0, 5, 4},  // -y
        {2, 6, 7}, {2, 7, 3},  // +y
        {0, 2, 3}, {0, 3, 1},  // -z
        {4, 5, 7}, {4, 7, 6},  // +z
    };
    for (const auto& face : kFaces) {
        for (int k : face) {
            indices.push_back(base + k);
        }
    }
}

}  // namespace kestrova
