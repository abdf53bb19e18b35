#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/math/MathExpect.h"

namespace kestrova {
namespace {

using mathtest::AnglesNear;
using mathtest::SameRotation;
using mathtest::VecNear;
using mathtest::Yaw;

// A parent at (10, 0, 0) with a quarter yaw (which maps (x, y, z) to (z, y, -x)) and scale 2,
// and its child at local (0, 0, 1) with another quarter yaw.
class TransformMath : public testing::Test {
protected:
    // The members are initialised before this body runs, so both transforms already exist here.
    // The child's local values are set after it is attached, so they are relative to the parent.
    TransformMath() {
        parent_.SetLocalPosition({10, 0, 0});
        parent_.SetLocalRotation(Yaw(90));
        parent_.SetLocalScale({2, 2, 2});
        child_.SetParent(&parent_, false);
        child_.SetLocalPosition(Vec3::Forward());
        child_.SetLocalRotation(Yaw(90));
    }

    // Adds an object to the active scene and returns its transform. The member initialisers below
    // call it, so it may use only what is declared before them.
    Transform& Make(const char* name) { return engine_.Scenes().Active().CreateObject(name).GetTransform(); }

    // Must stay declared before the two references: members are initialised in declaration order,
    // and Make reads the engine.
    Engine engine_;
    Transform& parent_ = Make("parent");
    Transform& child_ = Make("child");
};

TEST_F(TransformMath, ChildPlacementComposesItsParents) {
    // (0, 0, 1) scaled to (0, 0, 2), turned to (2, 0, 0), moved to (12, 0, 0).
    EXPECT_TRUE(VecNear(child_.Position(), {12, 0, 0}));
    // Yaws about the same axis add up: 90 from the parent and 90 from the child.
    EXPECT_TRUE(SameRotation(child_.Rotation(), Yaw(180)));
    EXPECT_TRUE(AnglesNear(child_.EulerAngles(), {0, 180, 0}));
    EXPECT_TRUE(VecNear(child_.Forward(), Vec3::Back()));
    // The child's own scale is never set, so the 2 comes from the parent alone.
    EXPECT_TRUE(VecNear(child_.LossyScale(), {2, 2, 2}));
    // The child's (0, 0, 1): scaled (0, 0, 2), half-turned (0, 0, -2), moved (12, 0, -2).
    EXPECT_TRUE(VecNear(child_.TransformPoint(Vec3::Forward()), {12, 0, -2}));
}

TEST_F(TransformMath, InverseTransformPointUndoesEachLevel) {
    // The parent's step gives (1, 0, 1), as worked out below; less the child's (0, 0, 1) that is
    // (1, 0, 0), and the child's inverse yaw turns it to (0, 0, 1).
    EXPECT_TRUE(VecNear(child_.InverseTransformPoint({12, 0, -2}), Vec3::Forward()));
    // (12, 0, -2) - (10, 0, 0) = (2, 0, -2); the inverse yaw maps (x, y, z) to (-z, y, x): (2, 0, 2);
    // halved for the scale: (1, 0, 1).
    EXPECT_TRUE(VecNear(parent_.InverseTransformPoint({12, 0, -2}), {1, 0, 1}));
    // A direction ignores position and scale: only the half turn is undone, and the length stays 1
    // despite the scale of 2.
    EXPECT_TRUE(VecNear(child_.InverseTransformDirection(Vec3::Back()), Vec3::Forward()));
}

TEST_F(TransformMath, MovingAParentMovesEveryDescendant) {
    Transform& grandchild = Make("grandchild");
    grandchild.SetParent(&child_, false);
    grandchild.SetLocalPosition(Vec3::Forward());
    // In the parent's scaled frame: (0, 0, 2) + yaw 90 of (0, 0, 2) = (2, 0, 2); the parent's yaw
    // turns that to (2, 0, -2), from (10, 0, 0).
    EXPECT_TRUE(VecNear(grandchild.Position(), {12, 0, -2}));

    // World positions are read before and after each change, so a stale cached value would fail
    // here. Only the origin moves; the offsets (2, 0, 0) and (2, 0, -2) stay.
    parent_.SetLocalPosition({0, 5, 0});
    EXPECT_TRUE(VecNear(child_.Position(), {2, 5, 0}));
    EXPECT_TRUE(VecNear(grandchild.Position(), {2, 5, -2}));

    // Without the parent's yaw the grandchild's offset is the plain (2, 0, 2).
    parent_.SetLocalRotation(Quat::Identity());
    EXPECT_TRUE(VecNear(grandchild.Position(), {2, 5, 2}));
}

// A placement posed in one go is left alone when it is already held (the rotation as the
// transform keeps it, normalised), and a change still reaches the world values below.
TEST_F(TransformMath, APlacementAlreadyHeldIsNotWrittenAgain) {
    EXPECT_TRUE(VecNear(child_.Position(), {12, 0, 0}));
    Quat unnormalised{0, 2 * std::sin(0.25f * 3.14159265f), 0, 2 * std::cos(0.25f * 3.14159265f)};
    EXPECT_FALSE(parent_.SetPosedPlacement(this, parent_.LocalRotation(), {10, 0, 0}));
    EXPECT_TRUE(parent_.SetPosedPlacement(this, unnormalised, {0, 5, 0}));
    EXPECT_FALSE(parent_.SetPosedPlacement(this, unnormalised, {0, 5, 0}));
    EXPECT_TRUE(SameRotation(parent_.LocalRotation(), Yaw(90)));
    EXPECT_TRUE(VecNear(child_.Position(), {2, 5, 0}));
}

// Marking out of date visits only the children read since the last marking; that bookkeeping
// must survive siblings leaving (places in the list move up), many children and a partial read.
TEST_F(TransformMath, EveryChildFollowsItsParentAfterSiblingsLeaveAndPartialReads) {
    Transform& crowd = Make("crowd");
    std::vector<Transform*> children;
    for (int i = 0; i < 70; ++i) {
        Transform& child = Make("member");
        child.SetParent(&crowd, false);
        child.SetLocalPosition({static_cast<float>(i), 0, 0});
        children.push_back(&child);
    }
    Transform& below = Make("below");
    below.SetParent(children[20], false);
    for (Transform* child : children) {
        child->Position();
    }
    below.Position();

    children[3]->SetParent(nullptr, false);
    engine_.Destroy(children[10]->Owner());
    engine_.Frame(1.0f / 60, false);
    std::erase(children, children[10]);
    std::erase(children, children[3]);

    auto expectAllAt = [&](float y) {
        for (size_t i = 0; i < children.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "child " << i);
            EXPECT_FLOAT_EQ(children[i]->Position().y, y);
        }
        EXPECT_FLOAT_EQ(below.Position().y, y);
    };
    crowd.SetLocalPosition({0, 100, 0});
    expectAllAt(100);

    children[0]->Position();
    children[40]->Position();
    children.back()->Position();
    crowd.SetLocalPosition({0, 7, 0});
    expectAllAt(7);
}

TEST_F(TransformMath, WorldSettersWriteTheMatchingLocalValues) {
    child_.SetPosition({12, 0, -2});
    EXPECT_TRUE(VecNear(child_.LocalPosition(), {1, 0, 1}));
    // To cancel the parent's yaw of 90 the local yaw has to be -90, which reads as 270.
    child_.SetRotation(Quat::Identity());
    EXPECT_TRUE(AnglesNear(child_.LocalEulerAngles(), {0, 270, 0}));
}

TEST_F(TransformMath, SetParentKeepsTheWorldPlacementWhenAsked) {
    Transform& kept = Make("kept");
    kept.SetLocalPosition({5, 1, 0});
    kept.SetLocalRotation(Yaw(30));
    // The second argument chooses what survives: true keeps the world placement and rewrites the
    // local values, false does the reverse.
    ASSERT_TRUE(kept.SetParent(&parent_, true));
    EXPECT_TRUE(VecNear(kept.Position(), {5, 1, 0}));
    EXPECT_TRUE(SameRotation(kept.Rotation(), Yaw(30)));
    // (5, 1, 0) - (10, 0, 0) = (-5, 1, 0); inverse yaw: (0, 1, -5); halved: (0, 0.5, -2.5).
    EXPECT_TRUE(VecNear(kept.LocalPosition(), {0, 0.5f, -2.5f}));
    // 30 - 90 = -60, read as 300.
    EXPECT_TRUE(AnglesNear(kept.LocalEulerAngles(), {0, 300, 0}));
    EXPECT_TRUE(VecNear(kept.LocalScale(), {0.5f, 0.5f, 0.5f}));

    // A null parent makes it a root again, so local and world values coincide and the halved scale
    // returns to 1.
    ASSERT_TRUE(kept.SetParent(nullptr, true));
    EXPECT_TRUE(VecNear(kept.LocalPosition(), {5, 1, 0}));
    EXPECT_TRUE(VecNear(kept.LocalScale(), Vec3::One()));

    Transform& moved = Make("moved");
    moved.SetLocalPosition({5, 1, 0});
    moved.SetLocalRotation(Yaw(30));
    ASSERT_TRUE(moved.SetParent(&parent_, false));
    // The local values stay: (5, 1, 0) doubled (10, 2, 0), turned (0, 2, -10), from (10, 0, 0).
    EXPECT_TRUE(VecNear(moved.Position(), {10, 2, -10}));
    EXPECT_TRUE(SameRotation(moved.Rotation(), Yaw(120)));
}

TEST_F(TransformMath, LookAtTurnsForwardTowardsTheTarget) {
    struct Case {
        const char* name;
        Vec3 target;
        Vec3 expectedEuler;
    };
    const Case cases[] = {
        {"ahead", {1, 0, 5}, {0, 0, 0}},         {"right", {5, 0, 1}, {0, 90, 0}},
        {"left", {-3, 0, 1}, {0, 270, 0}},       {"down and ahead", {1, -3, 4}, {45, 0, 0}},
        {"straight up", {1, 5, 1}, {270, 0, 0}},
    };
    // One looker serves all rows without a reset, since each result must depend only on its
    // position and the target, not on the previous facing.
    Transform& looker = Make("looker");
    looker.SetLocalPosition({1, 0, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        looker.LookAt(c.target);
        EXPECT_TRUE(AnglesNear(looker.EulerAngles(), c.expectedEuler));
    }

    // The target equals the position, so there is no direction to face; the yaw of 30 makes a
    // reset to identity visible.
    looker.SetLocalRotation(Yaw(30));
    looker.LookAt(looker.Position());
    EXPECT_TRUE(SameRotation(looker.Rotation(), Yaw(30))) << "looking at itself must change nothing";

    // The up hint is at right angles to the view direction (0, 0, 4), so it can be met exactly.
    looker.LookAt({1, 0, 5}, Vec3::Right());
    EXPECT_TRUE(VecNear(looker.Up(), Vec3::Right()));

    // Under the turned parent the world direction is met and the local rotation makes up the rest.
    child_.LookAt(child_.Position() + Vec3::Forward());
    EXPECT_TRUE(VecNear(child_.Forward(), Vec3::Forward()));
    EXPECT_TRUE(AnglesNear(child_.LocalEulerAngles(), {0, 270, 0}));
}

}  // namespace
}  // namespace kestrova
