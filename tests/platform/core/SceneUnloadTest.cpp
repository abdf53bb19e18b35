/*
 * Checks that removing many objects at once, by unloading a scene or by one batch of marked
 * removals, runs the end callbacks and leaves tag lists, child lists and handles correct. The
 * fixture builds and activates a level of 3000 recorded roots, then clears the shared journal, so
 * that the tests count only lines written afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TestComponents.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

int Count(std::string_view line) {
    return static_cast<int>(std::count(Journal().begin(), Journal().end(), line));
}

// Many roots, some with children, in three tags, a few hidden: what a level holds, many times over.
class MassRemoval : public ::testing::Test {
protected:
    static constexpr int kRoots = 3000;
    static constexpr const char* kTags[] = {"dusman", "siper", "Untagged"};

    MassRemoval() : scene(engine, Scene::Kind::kLevel, "mass") {
        RegisterTestComponents(engine);
        for (int i = 0; i < kRoots; ++i) {
            GameObject& root = scene.CreateObject("root" + std::to_string(i));
            root.SetTag(kTags[i % 3]);
            root.AddComponent<Recorder>().label = "root";
            if (i % 10 == 0) {
                GameObject& child = scene.CreateObject("child", &root.GetTransform());
                child.SetTag("dusman");
                child.AddComponent<Recorder>().label = "child";
            }
            if (i % 7 == 0) {
                // Hidden before the scene is activated, so neither this root nor its child wakes.
                root.SetActive(false);
            }
            refs.emplace_back(root);
        }
        scene.Activate();
        Journal().clear();
    }
    // Rounds up, because the hidden indices start at 0: 0, 7, ... 2996 gives 3006 / 7 = 429 roots.
    int Hidden() const { return (kRoots + 6) / 7; }
    // A root is hidden and has a child when its index is a multiple of both 7 and 10, thus of 70:
    // 3069 / 70 = 43.
    int HiddenWithChild() const { return (kRoots + 69) / 70; }

    // The scene uses the engine, so the engine is declared first: built before the scene and
    // destroyed after it.
    Engine engine;
    Scene scene;
    std::vector<Ref<GameObject>> refs;
};

TEST_F(MassRemoval, UnloadDeliversEveryCallbackAndEmptiesTheTagIndex) {
    const int children = (kRoots + 9) / 10;
    // Only visible objects are expected: 1000 roots with this tag less 143 hidden ones (multiples
    // of 21), plus 300 children less 43 under hidden roots, 1114 in all.
    ASSERT_EQ(static_cast<int>(scene.FindAllWithTag("dusman").size()),
              (kRoots + 2) / 3 - (kRoots + 20) / 21 + children - HiddenWithChild());
    scene.Unload();
    const int awake = kRoots - Hidden();
    EXPECT_EQ(Count("root.OnDisable"), awake);
    EXPECT_EQ(Count("root.OnDestroy"), awake) << "hidden objects never woke, so they do not end";
    EXPECT_EQ(Count("child.OnDestroy"), children - HiddenWithChild());
    for (const char* tag : kTags) {
        EXPECT_TRUE(scene.FindAllWithTag(tag).empty()) << tag;
    }
    EXPECT_TRUE(scene.Objects().empty());
    EXPECT_TRUE(std::none_of(refs.begin(), refs.end(), [](const Ref<GameObject>& r) { return r.Get(); }));
}

// Removing the children of a parent that stays, all in one frame, leaves the parent consistent.
TEST_F(MassRemoval, ChildrenRemovedTogetherLeaveTheirParentAndTagListsConsistent) {
    GameObject& holder = scene.CreateObject("holder");
    std::vector<Ref<GameObject>> children;
    for (int i = 0; i < 500; ++i) {
        GameObject& child = scene.CreateObject("c", &holder.GetTransform());
        child.SetTag("mermi");
        children.emplace_back(child);
    }
    // Created last, so the 500 siblings to be removed all come before it in creation order.
    GameObject& kept = scene.CreateObject("kept", &holder.GetTransform());
    kept.SetTag("mermi");
    for (Ref<GameObject>& child : children) {
        scene.MarkForRemoval(*child.Get());
    }
    // Root 1 is visible and childless, so its removal adds exactly one OnDestroy line; the
    // holder's children carry no Recorder.
    scene.MarkForRemoval(*refs[1].Get());
    EXPECT_TRUE(scene.ApplyRemovals());
    ASSERT_EQ(holder.GetTransform().Children().size(), 1u);
    EXPECT_EQ(holder.GetTransform().Children()[0], &kept.GetTransform());
    EXPECT_EQ(scene.FindAllWithTag("mermi"), std::vector<GameObject*>{&kept});
    EXPECT_EQ(Count("root.OnDestroy"), 1);
    EXPECT_EQ(refs[1].Get(), nullptr);
    EXPECT_NE(refs[2].Get(), nullptr);
    // Hiding and showing again puts an object back on its tag list once.
    kept.SetActive(false);
    kept.SetActive(true);
    kept.SetActive(true);
    EXPECT_EQ(scene.FindAllWithTag("mermi").size(), 1u);
}

}  // namespace
