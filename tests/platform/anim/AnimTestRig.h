/*
 * Gives animation tests a running engine with one rig in its active scene, and steps it in whole
 * frames of a fixed length. A test hangs joints below the root, builds a controller from JSON text
 * and lets an animator on the root play it. The controller goes into the engine's assets, and the
 * animator is given a pointer to it.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimModule.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ControllerLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace kestrova::test {

inline constexpr float kFrame = 1.0f / 60;

// An engine with the animation module and an object "Rig" whose Animator drives the joints
// created by AddJoint.
class AnimTestRig : public ::testing::Test {
protected:
    AnimTestRig() {
        engine_.AddModule(std::make_unique<AnimModule>(engine_));
        RegisterAnimComponents(engine_.Types());
        root_ = &engine_.Scenes().Active().CreateObject("Rig");
    }

    Transform& AddJoint(const std::string& name, Transform* parent = nullptr, Vec3 position = {}) {
        GameObject& joint =
            engine_.Scenes().Active().CreateObject(name, parent ? parent : &root_->GetTransform());
        joint.GetTransform().SetLocalPosition(position);
        return joint.GetTransform();
    }
    // A second controller of one name replaces the first.
    AnimatorController& Controller(const char* json, const char* name = "fixture") {
        std::string error;
        auto controller = ControllerLoader::Build(name, Json::parse(json), error);
        EXPECT_TRUE(controller) << error;
        return static_cast<AnimatorController&>(
            engine_.Assets().Add(AnimatorController::kAssetKind, std::move(controller)));
    }
    Animator& Animate(AnimatorController& controller) {
        Animator& animator = root_->AddComponent<Animator>();
        animator.SetController(&controller);
        return animator;
    }
    void Run(float seconds) {
        // Adding a half before the cut to int rounds to the nearest frame: 0.25 s gives 15 frames,
        // and one kFrame still gives 1 if the product lands just under it.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
            engine_.Frame(kFrame, false);
        }
    }

    Engine engine_;
    GameObject* root_;
};

}  // namespace kestrova::test
