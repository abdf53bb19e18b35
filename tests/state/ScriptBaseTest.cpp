/*
 * Exercises the helpers a script component inherits: copying templates or live components into the
 * scene, and calling a function after a delay. The fixture writes a small weapon template into a
 * temporary content folder, starts an engine on it and places a spawner and a root object in the
 * active scene. Placement tests compare copies in world and local space, and the delay tests drive
 * the engine frame by frame. The root is moved, turned and scaled so that mixing up the two spaces
 * changes the numbers.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TemplateStore.h"
#include "state/ScriptBase.h"

using namespace kestrova;

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60;

// Smallest component that can use the inherited helpers. Its counter lets the delay tests see how
// often a call ran.
class Spawner final : public ScriptBase {
    KESTROVA_COMPONENT(Spawner)

public:
    void Hide() { hidden++; }
    int hidden = 0;
};

class ScriptBaseTest : public ::testing::Test {
protected:
    // The folder name joins process id and test name, so tests running in parallel do not share
    // files. The template is on disk before the engine starts.
    ScriptBaseTest()
        : dir(fs::temp_directory_path() /
              ("kestrova-scriptbase-" + std::to_string(::getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
        fs::create_directories(dir / "templates" / "Weapons");
        std::ofstream(dir / "templates" / "Weapons" / "Rifle.json")
            << R"({"name": "Rifle", "position": [3, 4, 5], "rotation": [0, 45, 0], "scale": [2, 2, 2],
                  "children": [{"name": "SilahUcu", "position": [0, 0, 1]}]})";
        engine = std::make_unique<Engine>(EngineConfig{dir, 1});
        engine->Types().Register<Spawner>();
        spawner = &scene().CreateObject("spawner").AddComponent<Spawner>();
        root = &scene().CreateObject("root");
        root->GetTransform().SetPosition({10, 0, 0});
        root->GetTransform().SetRotation(Quat::Euler(0, 90, 0));
        root->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    }
    // The engine goes first, so nothing of it is left when its content folder is deleted.
    ~ScriptBaseTest() override {
        engine.reset();
        fs::remove_all(dir);
    }
    Scene& scene() { return engine->Scenes().Active(); }
    const GameObject& Template() {
        std::string error;
        const GameObject* t = engine->Templates().Get("Weapons/Rifle", error);
        EXPECT_NE(t, nullptr) << error;
        return *t;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(kFrame, false);
    }

    fs::path dir;
    std::unique_ptr<Engine> engine;
    // These point at a component and an object of the scene filled by the constructor; they must
    // not be used once that scene is gone.
    Spawner* spawner;
    GameObject* root;
};

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(ScriptBaseTest, InstantiateUnderRootSitsAtTheRootWhateverTheTemplatesPlacement) {
    GameObject& copy = spawner->Instantiate(Template(), *root);
    EXPECT_EQ(copy.GetTransform().Parent(), &root->GetTransform());
    // The template's own position (3, 4, 5) and its turn of 45 degrees are dropped, but its scale
    // is not: 2 / 0.5 = 4 locally.
    ExpectNear(copy.GetTransform().Position(), {10, 0, 0});
    EXPECT_NEAR(Quat::Angle(copy.GetTransform().Rotation(), root->GetTransform().Rotation()), 0, 1e-3);
    ExpectNear(copy.GetTransform().LocalScale(), {4, 4, 4});  // world scale 2 kept under a root of 0.5
}

TEST_F(ScriptBaseTest, InstantiateWithLocalPlacementResetsScale) {
    GameObject& copy = spawner->Instantiate(Template(), *root, Vec3{0, 0, 2}, Quat::Euler(0, 90, 0));
    ExpectNear(copy.GetTransform().LocalPosition(), {0, 0, 2});
    ExpectNear(copy.GetTransform().LocalScale(), {1, 1, 1});
    // Root faces +x and is half size: 2 units forward locally is 1 unit along +x in the world.
    ExpectNear(copy.GetTransform().Position(), {11, 0, 0});
    // The root's 90 degree turn and the local 90 add up to 180, so the copy faces -z.
    ExpectNear(copy.GetTransform().Forward(), {0, 0, -1});
}

TEST_F(ScriptBaseTest, InstantiateAtAWorldPlacementOrUnchanged) {
    GameObject& placed = spawner->Instantiate(Template(), Vec3{1, 2, 3}, Quat::Identity());
    EXPECT_EQ(placed.GetTransform().Parent(), nullptr);
    ExpectNear(placed.GetTransform().Position(), {1, 2, 3});
    // The template's scale of 2 survives a world placement: the child one unit ahead lands at z =
    // 3 + 1 * 2 = 5.
    ExpectNear(placed.GetTransform().Find("SilahUcu")->Position(), {1, 2, 5});
    GameObject& plain = spawner->Instantiate(Template());
    ExpectNear(plain.GetTransform().Position(), {3, 4, 5});
    EXPECT_EQ(&plain.GetScene(), &scene());
}

TEST_F(ScriptBaseTest, LoadAndInstantiateFindsTemplatesByPathAndReportsMissingOnes) {
    GameObject* copy = spawner->LoadAndInstantiate("Weapons/Rifle", *root, Vec3{1, 0, 0}, Quat::Identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Rifle");
    ExpectNear(copy->GetTransform().LocalPosition(), {1, 0, 0});
    EXPECT_EQ(spawner->LoadAndInstantiate("Weapons/Nothing", *root), nullptr);
    EXPECT_EQ(spawner->LoadAndInstantiate("../escape", *root), nullptr);
    ASSERT_GE(engine->GetLog().Pending().size(), 2u);
    // The escaping path was asked for last, so its message is at the back of the log; the missing
    // template accounts for the other entry.
    EXPECT_NE(engine->GetLog().Pending().back().find("leaves the content folder"), std::string::npos);
}

TEST_F(ScriptBaseTest, TypedInstantiateReturnsTheCopysComponent) {
    Spawner& original = scene().CreateObject("original").AddComponent<Spawner>();
    original.hidden = 4;
    // Passing a component copies the object that owns it and returns the matching component on the
    // copy, here under the root.
    Spawner* copy = spawner->Instantiate(original, *root);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &original);
    EXPECT_EQ(copy->Owner().GetTransform().Parent(), &root->GetTransform());
}

TEST_F(ScriptBaseTest, DelayedCallsRunOnceAndNotForAComponentThatIsGone) {
    spawner->CallMethodWithDelay(nullptr, 0);
    EXPECT_EQ(engine->GetScheduler().PendingCount(), 0u) << "a null action is ignored";
    // A delay of 0 still goes through the scheduler: the count stays 0 until the next frame has
    // run.
    spawner->CallMethodWithDelay([this] { spawner->Hide(); }, 0);
    EXPECT_EQ(spawner->hidden, 0) << "never inside the call";
    Frames(1);
    EXPECT_EQ(spawner->hidden, 1);

    Spawner& doomed = scene().CreateObject("doomed").AddComponent<Spawner>();
    bool ran = false;
    doomed.CallMethodWithDelay([&] { ran = true; }, 0.1f);
    engine->Destroy(doomed.Owner());
    // Ten frames are about 0.167 s, well past the 0.1 s delay, so the call had its chance to run.
    Frames(10);
    EXPECT_FALSE(ran) << "a due call whose component is gone does nothing";
}

TEST_F(ScriptBaseTest, DelayedCallsOfKeptComponentsRunAfterASceneChange) {
    GameObject& kept = scene().CreateObject("kept");
    Spawner& keeper = kept.AddComponent<Spawner>();
    engine->KeepObjectAcrossScenes(kept);
    keeper.CallMethodWithDelay([&keeper] { keeper.Hide(); }, 0.5f);
    spawner->CallMethodWithDelay([this] { spawner->Hide(); }, 0.5f);
    engine->Scenes().Replace(std::make_unique<Scene>(*engine, Scene::Kind::kLevel, "next"));
    // Half a second is 30 frames; the extra one keeps float rounding from leaving the call just
    // short of due. The spawner is not read here because it belonged to the replaced scene.
    Frames(31);
    EXPECT_EQ(keeper.hidden, 1);
}

}  // namespace
