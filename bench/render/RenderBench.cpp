// Frame cost of drawing typical scenes, per quality level. Draw calls and triangles of a frame
// are reported as counters. With KESTROVA_RENDER_SHOT=<folder> each scene is also saved as a PNG.
// The template scenes read the repository's content folder.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/anim/AnimModule.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TemplateStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

using namespace kestrova;

namespace {

// A small world with an engine, sun, render settings and ground, to which each benchmark adds its
// objects and a camera. The engine owns the renderer; the pointer is borrowed and lives as long as
// the engine.
class BenchScene {
public:
    BenchScene() : engine(EngineConfig{KESTROVA_CONTENT_DIR}) {
        // Registration comes before any object is made, because the ground at the end of this
        // constructor already asks the asset store for a mesh and a material.
        RegisterRenderComponents(engine.Types());
        RegisterAnimComponents(engine.Types());
        RegisterRenderAssets(engine);
        engine.GetScreen().SetSize(1280, 720);
        engine.AddModule(std::make_unique<AnimModule>(engine));
        renderer = &engine.AddModule(std::make_unique<Renderer>(engine));
        GameObject& sun = Scene().CreateObject("sun");
        sun.GetTransform().SetEulerAngles({48, -35, 0});
        sun.AddComponent<Light>();
        Scene().CreateObject("settings").AddComponent<RenderSettings>();
        Place("ground", "plane", "ground_grass", {0, 0, 0}, {}, {120, 1, 120});
    }

    // The method hides the type of the same name inside this class, so the type is written with
    // its namespace. Camera below needs the same.
    kestrova::Scene& Scene() { return engine.Scenes().Active(); }

    // The placement is local: with a parent, position, angles and scale are relative to it, as for
    // a soldier's parts. A null material name leaves the renderer without a material.
    GameObject& Place(const std::string& name, const char* mesh, const char* material, Vec3 position,
                      Vec3 euler = {}, Vec3 scale = Vec3::One(), Transform* parent = nullptr) {
        GameObject& o = Scene().CreateObject(name, parent);
        o.GetTransform().SetLocalPosition(position);
        o.GetTransform().SetLocalEulerAngles(euler);
        o.GetTransform().SetLocalScale(scale);
        std::string error;
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = engine.Assets().Get<MeshData>(mesh, error);
        r.material = material ? engine.Assets().Get<Material>(material, error) : nullptr;
        return o;
    }

    void Camera(Vec3 position, Vec3 target) {
        GameObject& o = Scene().CreateObject("camera");
        o.GetTransform().SetPosition(position);
        o.GetTransform().LookAt(target);
        auto& c = o.AddComponent<kestrova::Camera>();
        c.isMain = true;
        c.fieldOfView = 55;
    }

    // A standing figure of ten parts: legs, body, vest, arms, head, helmet, rifle.
    void Soldier(Vec3 at, float heading, const char* camo) {
        GameObject& root = Scene().CreateObject("soldier");
        root.GetTransform().SetPosition(at);
        root.GetTransform().SetEulerAngles({0, heading, 0});
        // The root carries no mesh. It only places and turns the figure, so a hundred soldiers put
        // a thousand mesh renderers in the scene.
        Transform* t = &root.GetTransform();
        Place("legL", "capsule", camo, {-0.14f, 0.45f, 0}, {}, {0.2f, 0.45f, 0.2f}, t);
        Place("legR", "capsule", camo, {0.14f, 0.45f, 0}, {}, {0.2f, 0.45f, 0.2f}, t);
        Place("body", "box", camo, {0, 1.2f, 0}, {}, {0.5f, 0.65f, 0.28f}, t);
        Place("vest", "box", "metal_barrel", {0, 1.25f, 0}, {}, {0.54f, 0.4f, 0.32f}, t);
        Place("armL", "capsule", camo, {-0.34f, 1.2f, 0.1f}, {-60, 0, 0}, {0.15f, 0.32f, 0.15f}, t);
        Place("armR", "capsule", camo, {0.34f, 1.2f, 0.1f}, {-70, 0, 0}, {0.15f, 0.32f, 0.15f}, t);
        Place("head", "sphere", "skin", {0, 1.72f, 0}, {}, {0.3f, 0.32f, 0.3f}, t);
        Place("helmet", "sphere", camo, {0, 1.8f, 0}, {}, {0.34f, 0.22f, 0.36f}, t);
        Place("rifle", "box", "concrete", {0.1f, 1.25f, 0.4f}, {}, {0.07f, 0.1f, 0.8f}, t);
        Place("magazine", "box", "concrete", {0.1f, 1.12f, 0.35f}, {10, 0, 0}, {0.05f, 0.18f, 0.08f}, t);
    }

    // A copy of a template from the content folder; false (with `error`) when it cannot be loaded.
    bool Copy(const char* name, Vec3 at, float heading, std::string& error) {
        // The store's object serves as the source and is not placed itself; each call instantiates
        // another copy from it.
        GameObject* source = engine.Templates().Get(name, error);
        if (!source) {
            return false;
        }
        engine.Instantiate(*source, at, Quat::Euler(0, heading, 0));
        return true;
    }

    void Props() {
        for (int i = 0; i < 12; ++i) {
            // Integer division splits the twelve into two rows of six. For i = 7, x is 1 * 4 - 10
            // = -6 and z is 1 * 7 + 4 = 11.
            float x = static_cast<float>(i % 6) * 4 - 10, z = static_cast<float>(i / 6) * 7 + 4;
            Place("crate", "box", "wood_crate", {x, 0.5f, z}, {0, static_cast<float>(i) * 17, 0});
            // With a box mesh one unit high, the lower crate's top is at 1.0, and half of this
            // crate's 0.7 height puts its centre at 1.35.
            Place("crateTop", "box", "wood_crate", {x + 0.2f, 1.35f, z}, {0, static_cast<float>(i) * 31, 0},
                  {0.7f, 0.7f, 0.7f});
            Place("barrel", "cylinder", "metal_barrel", {x + 1.4f, 0.55f, z + 0.5f}, {}, {0.6f, 0.55f, 0.6f});
        }
        for (int i = 0; i < 8; ++i) {
            // Walls 4 wide (for a unit box) stand every 5 units, from x = -17 to 18, leaving gaps
            // of 1.
            Place("wall", "box", "concrete", {static_cast<float>(i) * 5 - 17, 1, 20}, {}, {4, 2, 0.4f});
        }
        Place("tower", "box", "concrete", {14, 3, 14}, {}, {3, 6, 3});
        Place("rock", "sphere", "concrete", {-14, 0.6f, 9}, {0, 30, 0}, {3, 1.6f, 2.4f});
    }

    // Draws without advancing game time, so repeated calls show the same moment.
    void Frame() {
        std::string error;
        if (!renderer->DrawFrame(error)) {
            return;
        }
        // Waits for the GPU to finish; otherwise the timing could end once the commands were
        // queued.
        glFinish();
    }

    Engine engine;
    Renderer* renderer = nullptr;
};

// Does nothing unless the variable is set. Call it after the quality is chosen, since the level
// goes into the file name: "props" at level 2 gives props_q2.png.
void SaveShot(BenchScene& scene, const char* name) {
    const char* folder = std::getenv("KESTROVA_RENDER_SHOT");
    if (!folder) {
        return;
    }
    int w = 0, h = 0;
    std::string error;
    scene.Frame();
    scene.renderer->Screenshot(
        std::string(folder) + "/" + name + "_q" + std::to_string(scene.renderer->Quality()) + ".png", w, h,
        error);
}

void RunScene(benchmark::State& state, const std::function<void(BenchScene&)>& build, const char* name) {
    BenchScene scene;
    build(scene);
    scene.renderer->SetQuality(static_cast<int>(state.range(0)));
    std::string error;
    // A first frame outside the timing, drawn after the scene and quality are set. If it fails,
    // the benchmark is skipped with the reason.
    if (!scene.renderer->DrawFrame(error)) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    SaveShot(scene, name);
    for (auto _ : state) {
        scene.Frame();
    }
    // Read after the loop, so the counters describe the last frame drawn, not a sum over the
    // iterations.
    state.counters["drawCalls"] = scene.renderer->Stats().drawCalls;
    state.counters["triangles"] = scene.renderer->Stats().triangles;
}

void HundredSoldiers(benchmark::State& state) {
    RunScene(
        state,
        [](BenchScene& s) {
            const char* looks[] = {"camo_woodland", "camo_desert",      "camo_urban",    "camo_snow",
                                   "camo_digital",  "camo_tigerStripe", "camo_flecktarn"};
            for (int i = 0; i < 100; ++i) {
                // Ten columns by ten rows. Soldier 37 stands at x = 7 * 2.2 - 10 = 5.4, z = 3 *
                // 2.6 = 7.8, and faces 37 * 37 % 360 = 289 degrees.
                Vec3 at{static_cast<float>(i % 10) * 2.2f - 10, 0, static_cast<float>(i / 10) * 2.6f};
                // Seven looks over rows of ten: the next soldier in a row is one look on, the one
                // behind three on, so direct neighbours differ.
                s.Soldier(at, static_cast<float>(i * 37 % 360), looks[i % 7]);
            }
            s.Camera({0, 5, -9}, {0, 0.5f, 8});
        },
        "soldiers");
}

void HundredTemplateSoldiers(benchmark::State& state) {
    // Declared outside the lambda because it must outlive the scene building: it stops the copying
    // at the first failure and is checked again after the run.
    std::string error;
    RunScene(
        state,
        [&error](BenchScene& s) {
            for (int i = 0; i < 100 && error.empty(); ++i) {
                Vec3 at{static_cast<float>(i % 10) * 2.2f - 10, 0, static_cast<float>(i / 10) * 2.6f};
                s.Copy("Soldier", at, static_cast<float>(i * 37 % 360), error);
            }
            s.Camera({0, 5, -9}, {0, 0.5f, 8});
            // Two frames: the copies start, then their animators pose them.
            s.engine.Frame(1.0f / 60, false);
            // Game time stops here. The measured frames only draw, so they all show this pose and
            // leave out the cost of animation.
            s.engine.Frame(1.0f / 60, false);
        },
        "templateSoldiers");
    // The build function cannot stop RunScene, so a failed load is reported here, and the timing
    // of an incomplete crowd is not passed off as a result.
    if (!error.empty()) {
        state.SkipWithError(("the Soldier template: " + error).c_str());
    }
}

void Props(benchmark::State& state) {
    RunScene(
        state,
        [](BenchScene& s) {
            s.Props();
            s.Soldier({-2, 0, 2}, 160, "camo_woodland");
            s.Soldier({1.5f, 0, 3}, 200, "camo_tigerStripe");
            s.Camera({-3, 3.2f, -6}, {2, 0.8f, 8});
        },
        "props");
}

// Runs once for each quality level from 0 to 3, and each run builds its own scene.
BENCHMARK(HundredSoldiers)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(HundredTemplateSoldiers)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(Props)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
