/*
 * Gives render tests an engine, a small screen, a renderer and a camera, and lets them judge a
 * frame by its pixels. The constructor builds the world, and SetUp then draws a trial frame to
 * learn whether drawing works here at all. A test places objects, calls Draw and looks at single
 * pixels through At. Draw and At share the pixel buffer and its width, so At describes the frame
 * drawn last, not later changes to the scene.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Renderer.h"

namespace kestrova::test {

struct Pixel {
    int r, g, b;
};

// An engine with the renderer and a small screen, a camera at (0, 1, -6) looking along +z, and
// helpers to place meshes and read the drawn frame. Tests skip when no GL context can be had.
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    RenderFixture() {
        RegisterRenderComponents(engine.Types());
        RegisterRenderAssets(engine);
        engine.GetScreen().SetSize(kWidth, kHeight);
        renderer = &engine.AddModule(std::make_unique<Renderer>(engine));
        GameObject& cameraObject = Scene().CreateObject("camera");
        cameraObject.GetTransform().SetPosition({0, 1, -6});
        camera = &cameraObject.AddComponent<Camera>();
        camera->isMain = true;
        camera->fieldOfView = 50;
    }

    void SetUp() override {
        std::string error;
        // The probe sits in SetUp because a skip here keeps the test body from running, which a
        // constructor cannot do.
        if (!renderer->DrawFrame(error)) {
            GTEST_SKIP() << "no OpenGL ES 3 context on this machine: " << error;
        }
    }

    kestrova::Scene& Scene() { return engine.Scenes().Active(); }

    Material& MakeMaterial(const std::string& name, Color color, bool unlit) {
        auto material = std::make_unique<Material>(name);
        material->color = color;
        material->unlit = unlit;
        // The cast holds because the asset just handed over is a Material. The asset store takes
        // over the unique_ptr, so tests keep plain references.
        return static_cast<Material&>(engine.Assets().Add(Material::kAssetKind, std::move(material)));
    }
    MeshData& BuiltIn(const std::string& name) {
        std::string error;
        MeshData* mesh = engine.Assets().Get<MeshData>(name, error);
        EXPECT_NE(mesh, nullptr) << error;
        return *mesh;
    }
    GameObject& Place(const std::string& name, MeshData& mesh, Material* material, Vec3 position,
                      Vec3 scale = Vec3::One()) {
        GameObject& object = Scene().CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetLocalScale(scale);
        auto& meshRenderer = object.AddComponent<MeshRenderer>();
        // These are plain pointers, so the mesh must outlive the object. The material may be null.
        meshRenderer.mesh = &mesh;
        meshRenderer.material = material;
        return object;
    }

    // Draws a frame and keeps its pixels; x from the left, y from the top (image rows).
    void Draw() {
        // ASSERT macros return from the enclosing function, which must be void, so results go out
        // through pixels and width.
        std::string error;
        ASSERT_TRUE(renderer->DrawFrame(error)) << error;
        int height = 0;
        ASSERT_TRUE(renderer->ReadPixels(pixels, width, height, error)) << error;
        ASSERT_EQ(width, engine.GetScreen().Width());
        ASSERT_EQ(height, engine.GetScreen().Height());
    }
    Pixel At(int x, int y) const {
        // Rows are packed with four bytes to a pixel: at width 160, pixel (2, 1) starts at (160 +
        // 2) * 4 = 648.
        size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    static bool IsRed(Pixel p) { return p.r > 200 && p.g < 40 && p.b < 40; }
    // White and grey fail, since blue must exceed red.
    static bool IsSky(Pixel p) { return p.b > p.r && p.b > 120; }
    static int Brightness(Pixel p) { return p.r + p.g + p.b; }

    Engine engine;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
    std::vector<uint8_t> pixels;
    int width = 0;
};

}  // namespace kestrova::test
