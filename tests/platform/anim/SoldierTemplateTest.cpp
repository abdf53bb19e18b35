/*
 * Creates the complete soldier from its template, with real renderers and the game's controller,
 * and checks that the parts fit together. The fixture registers the component types and materials
 * first, because the template refers to them when it is loaded. The test then compares the height
 * of head and foot standing and crouching, which fails if the controller's joint names and the
 * template's do not match.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/anim/AnimModule.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TemplateStore.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"

using namespace kestrova;

namespace {

// Goes down the tree depth first, starting with the given object itself, and appends to the list
// without clearing it. The pointers are good only while the objects exist.
void CollectRenderers(const Transform& t, std::vector<const MeshRenderer*>& out) {
    for (const MeshRenderer* r : t.Owner().GetComponents<MeshRenderer>()) {
        out.push_back(r);
    }
    for (const Transform* child : t.Children()) {
        CollectRenderers(*child, out);
    }
}

// The soldier template with the real renderer components and the soldier controller.
class SoldierTemplateTest : public ::testing::Test {
protected:
    SoldierTemplateTest() {
        engine_.AddModule(std::make_unique<AnimModule>(engine_));
        RegisterAnimComponents(engine_.Types());
        RegisterRenderComponents(engine_.Types());
        RegisterRenderAssets(engine_);
        // The look's materials, until content/materials has them.
        for (const char* name :
             {"SoldierCamo", "SoldierVest", "SoldierGear", "SoldierSkin", "SoldierHelmet", "SoldierBoots"}) {
            std::string error;
            if (!engine_.Assets().Get<Material>(name, error)) {
                engine_.Assets().Add(Material::kAssetKind, std::make_unique<Material>(name));
            }
        }
    }

    Engine engine_;
};

}  // namespace

TEST_F(SoldierTemplateTest, LoadsAsAStandingFigureWhoseRigTheControllerDrives) {
    std::string error;
    GameObject* prefab = engine_.Templates().Get("Soldier", error);
    // Stops the test with the loader's message, as the next line needs the template.
    ASSERT_TRUE(prefab) << error;
    // Placed away from the origin but at height 0, so world heights below can be read as heights
    // above the ground.
    GameObject& soldier = engine_.Instantiate(*prefab, Vec3{3, 0, 4}, Quat::Identity());
    // 30 frames are half a second, time for the idle pose to take hold.
    for (int i = 0; i < 30; ++i) {
        engine_.Frame(1.0f / 60, false);
    }
    // The message is evaluated only if the check fails, so front() is not called on an empty log.
    EXPECT_TRUE(engine_.GetLog().Pending().empty()) << engine_.GetLog().Pending().front();

    std::vector<const MeshRenderer*> parts;
    CollectRenderers(soldier.GetTransform(), parts);
    EXPECT_GT(parts.size(), 30u);
    for (const MeshRenderer* part : parts) {
        // Each renderer needs both a mesh and a material; the owner's name in the message tells
        // which part lacks one.
        EXPECT_TRUE(part->mesh && part->material) << part->Owner().Name();
    }
    // The full path is given, so moving or renaming a joint in the template breaks this lookup.
    Transform* head = soldier.GetTransform().Find("hips/spine/chest/neck/head");
    Transform* foot = soldier.GetTransform().Find("hips/upperLegL/lowerLegL/footL");
    ASSERT_TRUE(head && foot);
    EXPECT_NEAR(head->Position().y, 1.6f, 0.15f);
    EXPECT_NEAR(foot->Position().y, 0.05f, 0.05f);

    Animator* animator = soldier.GetComponent<Animator>();
    ASSERT_TRUE(animator);
    animator->SetBool("comelme", true);
    for (int i = 0; i < 30; ++i) {
        engine_.Frame(1.0f / 60, false);
    }
    // The head stood at 1.45 or higher, so it must have dropped by at least 0.1. The foot may sink
    // no more than 0.05 below the ground, which means the knees bend and the figure is not simply
    // lowered.
    EXPECT_LT(head->Position().y, 1.35f);
    EXPECT_GT(foot->Position().y, -0.05f);
}
