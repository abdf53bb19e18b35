// What the renderer costs with 400 smart soldiers on screen: the skirmish yard with the soldiers on
// a grid over it, seen by the player's camera lifted high above the player and looking down the
// yard, drawn offscreen at 1280x720. The game runs into the fight first; the frames measured draw
// that moment again and again (the renderer's own time only, finished on the GPU side), per
// quality level, with and without instancing. Draw calls, triangles and shadow draw calls are
// reported as counters. With KESTROVA_RENDER_SHOT=<folder> each case is also saved as a PNG.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "GameComponents.h"
#include "SceneGame.h"
#include "ScratchFolder.h"
#include "SkirmishCrowd.h"
#include "platform/app/HeadlessHost.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "player/KarakterCan.h"

using namespace kestrova;

namespace {

namespace fs = std::filesystem;

constexpr int kSoldiers = 400;
constexpr float kFrame = 1.0f / 60;

class CrowdView {
public:
    CrowdView() : dir_(bench::ScratchFolder("soldier-draw-bench")) {
        host_ = bench::StartSceneGame(
            dir_,
            bench::CrowdYard(KESTROVA_SOURCE_DIR, kSoldiers, "Kalabalik",
                             {{"DusmanAI.sightRange", 70}, {"DusmanAI.attackRange", 60}}, true),
            error_);
        if (!error_.empty()) {
            return;
        }
        Engine& engine = host_->GetEngine();
        engine.GetLog().SetInfoEnabled(false);
        engine.GetScreen().SetSize(1280, 720);
        renderer_ = engine.GetModule<Renderer>();
        if (GameObject* player = engine.Find("KarakterHepsi/Karakter")) {
            if (auto* health = player->GetComponent<KarakterCan>()) {
                health->can = 1e30f;
            }
        }
        // Past set-up and the notice delay, into the fight: the soldiers are posed as they fight.
        for (int i = 0; i < 120; ++i) {
            engine.Frame(kFrame, false);
        }
        soldiers_ = static_cast<int>(engine.FindAllWithTag("dusman").size());
        Camera* camera = Camera::Main(engine);
        if (!camera) {
            error_ = "the yard has no main camera";
            return;
        }
        // High behind the player, looking down the length of the yard: every soldier in view.
        Transform& placement = camera->Owner().GetTransform();
        placement.SetPosition({0, 38, -26});
        placement.LookAt({0, 0, 24});
    }
    ~CrowdView() {
        host_.reset();
        fs::remove_all(dir_);
    }

    bool Ok(std::string& error) const {
        error = renderer_ ? error_ : "no renderer";
        return error.empty();
    }
    Renderer& GetRenderer() { return *renderer_; }
    int Soldiers() const { return soldiers_; }

    bool Draw(std::string& error) {
        if (!renderer_->DrawFrame(error)) {
            return false;
        }
        glFinish();
        return true;
    }

private:
    fs::path dir_;
    std::unique_ptr<HeadlessHost> host_;
    std::string error_;
    Renderer* renderer_ = nullptr;
    int soldiers_ = 0;
};

void SaveShot(CrowdView& view, const std::string& name) {
    const char* folder = std::getenv("KESTROVA_RENDER_SHOT");
    if (!folder) {
        return;
    }
    int w = 0, h = 0;
    std::string error;
    view.GetRenderer().Screenshot(std::string(folder) + "/" + name + ".png", w, h, error);
}

// Argument 0: the quality level; argument 1: instancing on (1) or off (0).
void FourHundredSoldiers(benchmark::State& state) {
    CrowdView view;
    std::string error;
    if (!view.Ok(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Renderer& renderer = view.GetRenderer();
    renderer.SetQuality(static_cast<int>(state.range(0)));
    renderer.SetInstancing(state.range(1) != 0);
    if (!view.Draw(error)) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    SaveShot(view, "crowd_q" + std::to_string(state.range(0)) + "_i" + std::to_string(state.range(1)));
    for (auto _ : state) {
        view.Draw(error);
    }
    const RenderStats& stats = renderer.Stats();
    state.counters["soldiers"] = view.Soldiers();
    state.counters["visible"] = stats.visibleObjects;
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["shadowDrawCalls"] = stats.shadowDrawCalls;
    state.counters["overlayDrawCalls"] = stats.overlayDrawCalls;
    state.counters["triangles"] = stats.triangles;
}

BENCHMARK(FourHundredSoldiers)->ArgsProduct({{0, 2}, {1, 0}})->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
