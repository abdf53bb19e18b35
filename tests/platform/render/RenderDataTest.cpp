/*
 * Checks the data that rendering starts from: built-in and JSON meshes, materials, camouflage
 * images and the choice of the main camera. The first tests call the builders and JSON readers
 * directly and compare geometry, fields and error texts. The later ones go through an Engine whose
 * content folder is written by the fixture, so that names are resolved to files as well. Asset
 * types have to be registered on an engine before its assets are requested.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/CamoImage.h"
#include "platform/render/Material.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderModule.h"

using namespace kestrova;

namespace {

// Every triangle of a closed built-in mesh faces away from its centre, as the mesh convention
// (Cross(b - a, c - a) is the outward normal) demands; a flipped one would be culled.
TEST(BuiltInMeshes, FaceOutwardWithOneNormalAndUvPerPosition) {
    // The plane and the quad are left out because they are flat and pass through the origin, so
    // the dot product below would be 0 for them. Their facing is checked in the next test.
    for (const char* name : {"box", "sphere", "capsule", "cylinder"}) {
        SCOPED_TRACE(name);
        auto mesh = MeshLibrary::Build(name);
        ASSERT_NE(mesh, nullptr);
        std::string error;
        ASSERT_TRUE(MeshLibrary::Validate(*mesh, error)) << error;
        EXPECT_EQ(mesh->normals.size(), mesh->positions.size());
        EXPECT_EQ(mesh->uvs.size(), mesh->positions.size());
        for (size_t i = 0; i < mesh->indices.size(); i += 3) {
            Vec3 a = mesh->positions[mesh->indices[i]], b = mesh->positions[mesh->indices[i + 1]],
                 c = mesh->positions[mesh->indices[i + 2]];
            // The shapes are convex and centred on the origin, so the vector to a triangle's
            // centroid points outward. A positive dot product with the normal then means the
            // triangle faces out.
            Vec3 centroid = (a + b + c) / 3;
            ASSERT_GT(Vec3::Dot(Vec3::Cross(b - a, c - a), centroid), 0) << "triangle " << i / 3;
        }
    }
}

TEST(BuiltInMeshes, HaveTheirDocumentedSizes) {
    struct Case {
        const char* name;
        Vec3 size;
    };
    const Case cases[] = {
        {"box", {1, 1, 1}},      {"sphere", {1, 1, 1}}, {"capsule", {1, 2, 1}},
        {"cylinder", {1, 2, 1}}, {"plane", {1, 0, 1}},  {"quad", {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = MeshLibrary::Build(c.name);
        // The bounds start from a real vertex, not from zero, so a mesh lying wholly to one side
        // of the origin would not get a box stretched to include it.
        Vec3 low = mesh->positions[0], high = low;
        for (Vec3 p : mesh->positions) {
            low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        }
        Vec3 size = high - low;
        EXPECT_NEAR(size.x, c.size.x, 1e-4f);
        EXPECT_NEAR(size.y, c.size.y, 1e-4f);
        EXPECT_NEAR(size.z, c.size.z, 1e-4f);
        // The sum of the two corners is twice the centre of the box. For the capsule, y runs from
        // -1 to 1, which gives a size of 2 and a sum of 0.
        EXPECT_NEAR((high + low).Length(), 0, 1e-4f) << "centred on the origin";
    }
    EXPECT_EQ(MeshLibrary::Build("pyramid"), nullptr);
    auto plane = MeshLibrary::Build("plane");
    EXPECT_GT(
        Vec3::Cross(plane->positions[1] - plane->positions[0], plane->positions[2] - plane->positions[0]).y,
        0)
        << "the plane faces up";
    auto quad = MeshLibrary::Build("quad");
    EXPECT_LT(Vec3::Cross(quad->positions[1] - quad->positions[0], quad->positions[2] - quad->positions[0]).z,
              0)
        << "the quad faces -z";
}

TEST(DataMeshes, ReadValidDataAndReportBadData) {
    std::string error;
    auto mesh = MeshLibrary::FromJson("tri", Json::parse(R"({"positions": [[0,0,0],[0,1,0],[1,0,0]],
        "indices": [0, 1, 2]})"),
                                      error);
    ASSERT_NE(mesh, nullptr) << error;
    ASSERT_EQ(mesh->normals.size(), 3u) << "missing normals are computed";
    // The normal follows the winding: (0,1,0) cross (1,0,0) is (0,0,-1), so this triangle faces
    // -z.
    EXPECT_LT(mesh->normals[0].z, -0.99f);

    struct Case {
        const char* json;
        const char* expected;
    };
    // Each text is well-formed JSON, so the refusal has to come from the mesh rules. In the second
    // row, three positions allow indices 0 to 2, and 3 is the first one out of range.
    const Case cases[] = {
        {R"({"positions": [[0,0,0]]})", "needs"},
        {R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0, 1, 3]})", "past the last"},
        {R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0, 1]})", "multiple of 3"},
        {R"({"positions": [[0,0]], "indices": []})", "3 numbers"},
        {R"({"positions": [[0,0,0]], "indices": [-1]})", "whole numbers"},
        {R"({"positions": [[0,0,0]], "indices": [], "uvs": [[0,0],[1,1]]})", "one per position"},
        {R"({"positions": [], "indices": [], "colours": []})", "unknown key"},
    };
    for (const Case& c : cases) {
        // Without clearing, the message of an earlier row could satisfy the search for this one.
        error.clear();
        EXPECT_EQ(MeshLibrary::FromJson("bad", Json::parse(c.json), error), nullptr) << c.json;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.json << " gave: " << error;
    }
}

TEST(Materials, ReadEveryFieldAndNameTheBadKey) {
    std::string error;
    auto m = Material::FromJson("m", Json::parse(R"({"color": [1, 0.5, 0, 0.5], "pattern": "tigerStripe",
        "patternColors": [[1, 1, 1], [0, 0, 0]], "patternScale": 2, "patternSeed": 9, "unlit": true,
        "transparent": true, "doubleSided": true, "flatShading": true, "specular": 0.3,
        "emission": [0.1, 0.1, 0.1]})"),
                                error);
    ASSERT_NE(m, nullptr) << error;
    EXPECT_EQ(m->color, (Color{1, 0.5f, 0, 0.5f}));
    EXPECT_EQ(m->pattern, CamoPattern::kTigerStripe);
    EXPECT_EQ(m->patternColors.size(), 2u);
    EXPECT_EQ(m->patternSeed, 9u);
    EXPECT_TRUE(m->unlit && m->transparent && m->doubleSided && m->flatShading);

    // The second string must appear in the error, so that whoever edits the data learns which key
    // or value to mend. The number 1 is not taken for true, and a pattern scale of 0 is refused.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"colour": [1, 0, 0]})", "unknown key \"colour\""},
        {R"({"pattern": "polkaDots"})", "polkaDots"},
        {R"({"color": "red"})", "\"color\""},
        {R"({"unlit": 1})", "\"unlit\""},
        {R"({"patternScale": 0})", "patternScale"},
        {R"([1, 2])", "object"},
    };
    for (const auto& [json, expected] : bad) {
        error.clear();
        EXPECT_EQ(Material::FromJson("bad", Json::parse(json), error), nullptr) << json;
        EXPECT_NE(error.find(expected), std::string::npos) << json << " gave: " << error;
    }
}

TEST(CamoPatterns, EachLookIsItsOwnMultiColouredImage) {
    std::set<std::vector<uint8_t>> seen;
    // The loop walks the enum by number, so every value from kWoodland to kFlecktarn has to be a
    // real pattern. A look added outside that range is not tested.
    for (int p = static_cast<int>(CamoPattern::kWoodland); p <= static_cast<int>(CamoPattern::kFlecktarn);
         ++p) {
        auto pattern = static_cast<CamoPattern>(p);
        SCOPED_TRACE(std::string(CamoPatternName(pattern)));
        OverlayImage image = MakeCamoImage(pattern, {}, 1, 64);
        ASSERT_EQ(image.rgba.size(), 64u * 64u * 4u);
        std::set<uint32_t> colours;
        for (size_t i = 0; i < image.rgba.size(); i += 4) {
            // Red, green and blue are packed into one integer so that the set counts distinct
            // colours: 255, 128, 0 becomes 0xFF8000. Alpha is left out and cannot add to the
            // count.
            colours.insert(image.rgba[i] << 16 | image.rgba[i + 1] << 8 | image.rgba[i + 2]);
        }
        EXPECT_GE(colours.size(), 3u);
        EXPECT_LE(colours.size(), DefaultCamoPalette(pattern).size()) << "only the palette's colours";
        // The set outlives the loop, and insert reports false when an earlier pattern gave exactly
        // the same bytes.
        EXPECT_TRUE(seen.insert(image.rgba).second) << "differs from every other look";
        CamoPattern back;
        ASSERT_TRUE(CamoPatternFromName(CamoPatternName(pattern), back));
        EXPECT_EQ(back, pattern);
    }
    EXPECT_NE(MakeCamoImage(CamoPattern::kWoodland, {}, 1, 64).rgba,
              MakeCamoImage(CamoPattern::kWoodland, {}, 2, 64).rgba)
        << "the seed changes the layout";
}

// Loaders read content/<kind>/<name>.json relative to the engine's content folder.
class RenderAssets : public ::testing::Test {
protected:
    RenderAssets()
        // One folder per test and process: ctest runs these tests side by side.
        : dir(std::filesystem::temp_directory_path() /
              ("kestrova_render_assets_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          engine(Config()) {
        // Config() has already written the files by now, because it runs while the engine member
        // is being constructed.
        RegisterRenderAssets(engine);
        RegisterRenderComponents(engine.Types());
    }
    ~RenderAssets() override { std::filesystem::remove_all(dir); }
    EngineConfig Config() {
        std::filesystem::create_directories(dir / "materials");
        std::filesystem::create_directories(dir / "meshes");
        std::ofstream(dir / "materials" / "red.json") << R"({"color": [1, 0, 0]})";
        // The text is cut off on purpose, so that parsing itself fails and the error has to name
        // the file.
        std::ofstream(dir / "materials" / "broken.json") << R"({"color": [1, 0)";
        std::ofstream(dir / "meshes" / "tri.json")
            << R"({"positions": [[0,0,0],[0,1,0],[1,0,0]], "indices": [0,1,2]})";
        EngineConfig config;
        config.contentDir = dir;
        return config;
    }
    // dir must stay declared before engine: members are initialised in this order, and the
    // Config() call that builds engine already uses dir.
    std::filesystem::path dir;
    Engine engine;
};

TEST_F(RenderAssets, LoadBuiltInAndDataAssetsAndNameTheFileOfBadOnes) {
    std::string error;
    // The fixture writes no capsule.json, so this one has to come from the built-in meshes, while
    // "tri" below exists only as a file.
    EXPECT_NE(engine.Assets().Get<MeshData>("capsule", error), nullptr) << error;
    ASSERT_NE(engine.Assets().Get<MeshData>("tri", error), nullptr) << error;
    Material* red = engine.Assets().Get<Material>("red", error);
    ASSERT_NE(red, nullptr) << error;
    EXPECT_EQ(red->color, Color::Red());

    EXPECT_EQ(engine.Assets().Get<Material>("broken", error), nullptr);
    EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
    EXPECT_EQ(engine.Assets().Get<Material>("../outside", error), nullptr);
    EXPECT_EQ(engine.Assets().Get<MeshData>("missing", error), nullptr);
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST_F(RenderAssets, TheShippedMaterialsAllLoad) {
    EngineConfig config;
    // This engine keeps the default content folder instead of the fixture's temporary one, so the
    // test reads the real materials. Each file name without its extension serves as the asset
    // name.
    Engine shipped(config);
    RegisterRenderAssets(shipped);
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(config.contentDir / "materials")) {
        std::string error;
        EXPECT_NE(shipped.Assets().Get<Material>(entry.path().stem().string(), error), nullptr) << error;
        ++count;
    }
    // An empty folder would otherwise pass without a single material being loaded.
    EXPECT_GT(count, 0) << "run from the repository root";
}

TEST_F(RenderAssets, MainCameraIsTheFirstEnabledActiveOneMarkedMain) {
    Scene& scene = engine.Scenes().Active();
    auto add = [&](const char* name, bool isMain) -> Camera& {
        Camera& c = scene.CreateObject(name).AddComponent<Camera>();
        c.isMain = isMain;
        return c;
    };
    // The order of creation matters, since the first marked camera must win. This one comes before
    // both but is not marked, and it must not be chosen even when no marked camera is left.
    add("side", false);
    Camera& first = add("first", true);
    Camera& second = add("second", true);
    EXPECT_EQ(Camera::Main(engine), &first);
    // The two marked cameras are ruled out in different ways, one by disabling the component and
    // the other by deactivating its object.
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(engine), &second);
    second.Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(engine), nullptr);

    engine.GetScreen().SetSize(300, 100);
    first.SetEnabled(true);
    first.fieldOfView = 400;  // bad scene data stays drawable
    // The aspect is width over height, 300 / 100 = 3. The view must bring the angle of 400 below
    // 180, since a perspective projection has no meaning from there on.
    CameraView view = first.View(engine.GetScreen());
    EXPECT_FLOAT_EQ(view.Aspect(), 3);
    EXPECT_LT(view.fieldOfView, 180);
}

}  // namespace
