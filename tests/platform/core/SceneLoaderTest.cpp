/*
 * Writes scene and template files into a temporary folder, loads them through the scene manager
 * and checks the objects that result or the error that comes back. SceneFiles sets up the folder
 * and the engine; its Write and Load helpers carry most tests. Loading happens either at once,
 * through Load and LoadNow, or at the end of a frame, through LoadScene and LoadSceneAsync. A load
 * that fails leaves the running scene in place, which the table of broken files checks after each
 * case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestComponents.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

namespace fs = std::filesystem;

// A content folder of its own per test, with files written by the test.
class SceneFiles : public ::testing::Test {
protected:
    SceneFiles()
        : dir(fs::temp_directory_path() /
              ("kestrova-loader-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // Files left by a run that was cut short must not be found by this one.
        fs::remove_all(dir);
        fs::create_directories(dir / "templates");
        // The engine gets the folder as its content folder, which is where template names and
        // build.json are looked up.
        engine = std::make_unique<Engine>(EngineConfig{dir, 1});
        RegisterTestComponents(*engine);
    }
    ~SceneFiles() override {
        // The engine goes first, so that nothing is still using the folder when it is deleted.
        engine.reset();
        fs::remove_all(dir);
    }
    void Write(const std::string& name, const std::string& text) {
        // Lets a test write into a subfolder such as "templates/" without creating it first.
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name) << text;
    }
    bool Load(const std::string& name, std::string& error) {
        return engine->Scenes().LoadNowFromFile((dir / name).string(), error);
    }

    fs::path dir;
    std::unique_ptr<Engine> engine;
};

TEST_F(SceneFiles, LoadsObjectsComponentsHandlesAndTemplates) {
    // The path "Soldier/Dusman" starts at the template's own root, under its own name. It must
    // still lead to the right child after the placed copy has been renamed to A or B.
    Write("templates/Soldier.json", R"({
        "name": "Soldier", "tag": "dusman",
        "components": [{"type": "Linker", "object": "Soldier/Dusman", "speed": 3}],
        "children": [{"name": "Dusman", "position": [0, 1.6, 0]}]})");
    // Sistem refers to Squad/A, which comes later in the file, so handles can be resolved only
    // once the objects exist. "recorder" names an object, and the component of the field's type is
    // looked up on it. An override key such as "Linker.speed" is made of the component type and
    // the field.
    Write("level.json", R"({"name": "level", "objects": [
        {"name": "Panel", "active": false},
        {"name": "Sistem", "components": [
            {"type": "Linker", "object": "Panel", "list": ["Squad/A", "Squad/B", null],
             "recorder": "Sistem", "name": "Sınav İçin Çağrı"},
            {"type": "Recorder", "label": "sys", "enabled": false}]},
        {"name": "Squad", "children": [
            {"template": "Soldier", "name": "A", "position": [5, 0, 0]},
            {"template": "Soldier", "name": "B", "fields": {"Linker.speed": 9}}]}]})");
    std::string error;
    ASSERT_TRUE(Load("level.json", error)) << error;

    GameObject* sistem = engine->Find("Sistem");
    ASSERT_NE(sistem, nullptr);
    auto* linker = sistem->GetComponent<Linker>();
    ASSERT_NE(linker->object.Get(), nullptr);
    EXPECT_EQ(linker->object->Name(), "Panel") << "handles reach hidden objects";
    // The null entry keeps its place as an empty handle, so positions in the list match the file.
    EXPECT_EQ(linker->list.size(), 3u);
    EXPECT_EQ(linker->list[1]->Name(), "B");
    EXPECT_FALSE(linker->list[2]);
    EXPECT_EQ(linker->recorder.Get(), sistem->GetComponent<Recorder>());
    EXPECT_EQ(linker->name, "Sınav İçin Çağrı");
    EXPECT_FALSE(sistem->GetComponent<Recorder>()->Enabled());

    ASSERT_EQ(engine->FindAllWithTag("dusman").size(), 2u);
    GameObject* a = engine->Find("Squad/A");
    ASSERT_NE(a, nullptr);
    EXPECT_NEAR(a->GetTransform().Position().x, 5, 1e-6);
    auto* soldier = a->GetComponent<Linker>();
    EXPECT_EQ(soldier->object.Get(), &a->GetTransform().Find("Dusman")->Owner()) << "remapped to the copy";
    EXPECT_EQ(soldier->speed, 3);
    // The override reaches B alone; A above keeps the template's speed of 3.
    EXPECT_EQ(engine->Find("Squad/B")->GetComponent<Linker>()->speed, 9);
}

TEST_F(SceneFiles, APlacedTemplateIsExtendedWithComponentsAndChildrenReferringToTheScene) {
    Write("templates/Kit.json", R"({"name": "Kit", "children": [{"name": "Sistem"}]})");
    // The key under "extend" is the path of a child inside the placed template. What is added
    // there belongs to the scene file, so its handles use scene paths: "Kit/Sistem" and not
    // "Sistem".
    Write("level.json", R"({"objects": [
        {"name": "Goal"},
        {"template": "Kit", "name": "Kit", "extend": {"Sistem": {
            "components": [{"type": "Linker", "object": "Goal", "speed": 4}],
            "children": [{"name": "Panel", "components": [{"type": "Linker", "object": "Kit/Sistem"}]}]}}}]})");
    std::string error;
    ASSERT_TRUE(Load("level.json", error)) << error;
    auto* added = engine->Find("Kit/Sistem")->GetComponent<Linker>();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->object->Name(), "Goal") << "paths of the placing file start at the scene's roots";
    EXPECT_EQ(added->speed, 4);
    EXPECT_EQ(engine->Find("Kit/Sistem/Panel")->GetComponent<Linker>()->object.Get(),
              engine->Find("Kit/Sistem"));
}

struct BrokenCase {
    const char* label;
    std::string scene;
    // Pieces of the error text, all of which must appear: usually the object's path, the
    // component, the field and the reason.
    std::vector<const char*> mentions;
};

// A scene of one chain of objects named "A", `depth` deep.
std::string Chain(int depth) {
    std::string scene = R"({"objects": [)";
    // For a depth of 3 this opens two parents, the innermost object follows, and the second loop
    // closes the two again. A depth of 1 gives a single object without children.
    for (int i = 1; i < depth; ++i) {
        scene += R"({"name": "A", "children": [)";
    }
    scene += R"({"name": "A"})";
    for (int i = 1; i < depth; ++i) {
        scene += "]}";
    }
    return scene + "]}";
}

TEST_F(SceneFiles, BrokenFilesNameWhatIsWrongAndDoNotStart) {
    // Loop places itself, Bad has a text where a number belongs, and Plain is sound, so that cases
    // about extending it fail for their own reason.
    Write("templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
    Write("templates/Bad.json", R"({"name": "Bad", "components": [{"type": "Linker", "speed": "fast"}]})");
    Write("templates/Plain.json", R"({"name": "Plain"})");
    // Some numbers are chosen for what a careless conversion would do. The layer 4294967297 is 2
    // to the power 32 plus 1, and would pass as 1 if cut to 32 bits; 1e39 fits a double but not a
    // float. A chain of 65 objects is one past the limit, yet its 131 levels of JSON stay under
    // 256, so the object limit is what gets reported. The chain of 30000 passes the JSON limit.
    const BrokenCase cases[] = {
        {"bad JSON", R"({"objects": [)", {"bad JSON"}},
        {"not a scene", R"([1, 2])", {"\"objects\""}},
        {"unknown type",
         R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         {"\"A\"", "\"Nope\"", "unknown component type"}},
        {"unknown field",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components":
            [{"type": "Linker", "sped": 1}]}]}]})",
         {"\"A/B\"", "\"Linker\"", "\"sped\"", "no such field"}},
        {"wrong type",
         R"({"objects": [{"name": "A", "components": [{"type": "Linker", "speed": "fast"}]}]})",
         {"\"A\"", "\"Linker\"", "\"speed\"", "expected a number"}},
        {"missing object",
         R"({"objects": [{"name": "A", "components": [{"type": "Linker", "object": "Nobody"}]}]})",
         {"\"Linker\"", "\"object\"", "Nobody"}},
        {"wrong component",
         R"({"objects": [{"name": "A", "components": [{"type": "Linker", "recorder": "A"}]}]})",
         {"\"recorder\"", "no component"}},
        {"bad array item",
         R"({"objects": [{"name": "A", "components": [{"type": "Linker", "list": ["A", 3]}]}]})",
         {"\"list\"", "[1]"}},
        {"unknown enumeration name",
         R"({"objects": [{"name": "A", "components": [{"type": "Linker", "side": "up"}]}]})",
         {"\"A\"", "\"Linker\"", "\"side\"", "\"up\" is not one of \"right\", \"left\", \"middle\""}},
        {"enumeration number out of range",
         R"({"objects": [{"name": "A", "components": [{"type": "Linker", "side": 3}]}]})",
         {"\"side\"", "out of range (0 to 2)"}},
        {"enumeration of the wrong type",
         R"({"objects": [{"name": "A", "components": [{"type": "Linker", "side": true}]}]})",
         {"\"side\"", "expected one of"}},
        {"unknown key", R"({"objects": [{"name": "A", "colour": 1}]})", {"\"A\"", "\"colour\""}},
        {"bad layer", R"({"objects": [{"name": "A", "layer": 40}]})", {"\"A\"", "\"layer\""}},
        {"missing template", R"({"objects": [{"template": "Ghost"}]})", {"Ghost", "cannot be read"}},
        {"template outside", R"({"objects": [{"template": "../level"}]})", {"leaves the content folder"}},
        {"template loop", R"({"objects": [{"template": "Loop"}]})", {"contains itself"}},
        {"broken template", R"({"objects": [{"template": "Bad"}]})", {"Bad.json", "\"speed\""}},
        {"bad override", R"({"objects": [{"template": "Bad", "fields": {"Nope.x": 1}}]})", {"\"Bad\""}},
        {"extension of a missing child",
         R"({"objects": [{"template": "Plain", "extend": {"Nope": {"children": []}}}]})",
         {"\"Plain/Nope\"", "no such child"}},
        {"extension with an unknown key",
         R"({"objects": [{"template": "Plain", "extend": {"": {"fields": {}}}}]})",
         {"\"Plain\"", "\"fields\""}},
        {"extension outside a template",
         R"({"objects": [{"name": "A", "extend": {}}]})",
         {"\"A\"", "placed templates"}},
        {"scene name not text", R"({"name": 5, "objects": []})", {"\"name\" must be a text"}},
        {"layer past 32 bits",
         R"({"objects": [{"name": "A", "layer": 4294967297}]})",
         {"\"A\"", "\"layer\""}},
        {"float past float range",
         R"({"objects": [{"name": "A", "components": [{"type": "Linker", "speed": 1e39}]}]})",
         {"\"A\"", "\"speed\"", "not a finite number"}},
        {"vector past float range",
         R"({"objects": [{"name": "A", "position": [0, -1e39, 0]}]})",
         {"\"A\"", "\"position\"", "[1]"}},
        {"objects nested too deep",
         Chain(SceneLoader::kMaxObjectDepth + 1),
         {"under \"A/A/A", "objects nest at most 64 deep"}},
        {"JSON nested too deep", Chain(30000), {"nest deeper than 256"}},
    };
    // A scene has to be running first, so that the last check in the loop can see whether a failed
    // load disturbed it.
    Write("good.json", R"({"objects": [{"name": "Before"}]})");
    std::string error;
    ASSERT_TRUE(Load("good.json", error)) << error;
    for (const BrokenCase& c : cases) {
        Write("broken.json", c.scene);
        error.clear();
        EXPECT_FALSE(Load("broken.json", error)) << c.label;
        // Even when the fault lies in a template, the error also names the scene file that was
        // being loaded.
        EXPECT_NE(error.find("broken.json"), std::string::npos) << c.label << ": " << error;
        for (const char* mention : c.mentions) {
            EXPECT_NE(error.find(mention), std::string::npos) << c.label << ": " << error;
        }
        EXPECT_NE(engine->Find("Before"), nullptr) << c.label << ": the scene that ran goes on";
    }
}

TEST_F(SceneFiles, ObjectsMayNestToTheLimit) {
    // Exactly the limit, 64 objects deep, so the limit itself is allowed; the table above covers
    // one more.
    Write("deep.json", Chain(SceneLoader::kMaxObjectDepth));
    std::string error;
    ASSERT_TRUE(Load("deep.json", error)) << error;
    std::string path = "A";
    // Starts with one "A" and adds 63, which gives the path of the innermost object.
    for (int i = 1; i < SceneLoader::kMaxObjectDepth; ++i) {
        path += "/A";
    }
    EXPECT_NE(engine->Find(path), nullptr);
}

TEST_F(SceneFiles, BuildListLoadsByIndexAndInTheBackground) {
    // A scene's index is its position in this list; the null takes up index 2 without offering a
    // scene.
    Write("build.json", R"({"scenes": ["a.json", "b.json", null]})");
    Write("a.json", R"({"objects": [{"name": "InA"}]})");
    Write("b.json", R"({"objects": [{"name": "InB"}]})");
    std::string error;
    ASSERT_TRUE(engine->Scenes().LoadBuildList(error)) << error;
    EXPECT_TRUE(engine->Scenes().HasScene(1));
    EXPECT_FALSE(engine->Scenes().HasScene(2)) << "null keeps the index free";
    EXPECT_FALSE(engine->Scenes().LoadNow(2, error));
    ASSERT_TRUE(engine->Scenes().LoadNow(0, error)) << error;
    EXPECT_EQ(engine->Scenes().CurrentIndex(), 0);

    std::shared_ptr<SceneLoadOperation> op;
    auto& asker = engine->Find("InA")->AddComponent<Linker>();
    // The body has no co_await and finishes within this statement, while the lambda that holds its
    // captures still exists. A body that paused here would resume after the lambda was gone.
    asker.StartRoutine([&]() -> Routine {
        op = engine->Scenes().LoadSceneAsync(1);
        co_return;
    }());
    // No frame has run yet, so the routine's body must already have run inside StartRoutine.
    ASSERT_NE(op, nullptr);
    engine->Frame(kFrame, false);
    EXPECT_TRUE(op->IsDone()) << "asked for between frames: done at the end of the next one";
    op = nullptr;
    // Goes back to the first scene, so that the second request starts from the same place.
    engine->Scenes().LoadNow(0, error);
    engine->Find("InA")->AddComponent<Recorder>();
    engine->Frame(kFrame, false);
    // A delay of 0 runs the call during the next frame, which makes this a request from inside a
    // frame, unlike the routine's above.
    engine->GetScheduler().Schedule([&] { op = engine->Scenes().LoadSceneAsync(1); }, 0);
    engine->Frame(kFrame, false);
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->IsDone()) << "asked for during a frame: never done in that same frame";
    // Until the operation is done the old scene stays complete, so code later in the asking frame
    // still finds its objects.
    EXPECT_NE(engine->Find("InA"), nullptr);
    engine->Frame(kFrame, false);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(engine->Scenes().CurrentIndex(), 1);
    EXPECT_EQ(engine->Find("InA"), nullptr);
    EXPECT_NE(engine->Find("InB"), nullptr);

    // An index outside the list gives no operation at all, so callers must check for null before
    // asking IsDone.
    EXPECT_EQ(engine->Scenes().LoadSceneAsync(7), nullptr);
    EXPECT_FALSE(engine->Scenes().LoadScene(-1));
    // True means that the request was accepted. The index is checked only after a frame, while
    // LoadNow above changed it at once.
    EXPECT_TRUE(engine->Scenes().LoadScene(0));
    engine->Frame(kFrame, false);
    EXPECT_EQ(engine->Scenes().CurrentIndex(), 0);
}

}  // namespace
