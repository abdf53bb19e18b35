// Frame cost of the soldiers' view cones in the real game, headless: a squad of watchers among
// walls, standing still (cones kept from frame to frame) or turning (every cone redrawn every
// frame, 46 rays plus edge rays each). The cost of the turning case is what a batched ray query
// would cut.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GameComponents.h"
#include "SceneGame.h"
#include "ScratchFolder.h"
#include "enemies/FieldOfView.h"
#include "platform/app/HeadlessHost.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"

using namespace kestrova;

namespace {

namespace fs = std::filesystem;

constexpr int kWallLayer = 9;

// Watchers fill rows of eight, 6 units apart, with x running from -21 to 21 and z starting at -9:
// number 9 stands at x = -15, z = -3. The heading steps by 37 degrees and wraps, so number 10
// faces 370 % 360 = 10 and neighbours look different ways. The viewMeshFilter path has to match
// the names of the nested children below, and it starts with the watcher's own name so that each
// one refers to its own mesh object.
Json Watcher(int i) {
    std::string name = "Gozcu" + std::to_string(i);
    float x = static_cast<float>(i % 8) * 6 - 21;
    float z = static_cast<float>(i / 8) * 6 - 9;
    return {{"name", name},
            {"position", {x, 0, z}},
            {"rotation", {0, i * 37 % 360, 0}},
            {"components", Json::array({{{"type", "FieldOfView"},
                                         {"viewRadius", 15},
                                         {"viewAngle", 90},
                                         {"obstacleMask", 1 << kWallLayer},
                                         {"meshResolution", 0.5},
                                         {"edgeResolveIterations", 4},
                                         {"edgeDstThreshold", 0.5},
                                         {"viewMeshFilter", name + "/Dusman/Koni"}}})},
            {"children",
             Json::array({{{"name", "Dusman"},
                           {"position", {0, 1.6, 0}},
                           {"children",
                            Json::array({{{"name", "Koni"},
                                          {"components", Json::array({{{"type", "MeshRenderer"}}})}}})}}})}};
}

// Twenty walls in four rows of five, 10 units apart in x and 7 in z, shifted by (3, 2) from their
// grid points. Wall 7 has column 2 and row 1, so it lands at x = 3, z = -3. They carry the layer
// whose bit is set in the watchers' obstacleMask; the two must change together. A box looks the
// same after half a turn, so the angles wrap at 180: wall 8 gets 184 % 180 = 4.
Json Walls() {
    Json walls = Json::array();
    for (int i = 0; i < 20; ++i) {
        float x = static_cast<float>(i % 5) * 10 - 20;
        float z = static_cast<float>(i / 5) * 7 - 12;
        walls.push_back({{"name", "Duvar" + std::to_string(i)},
                         {"layer", kWallLayer},
                         {"position", {x + 3, 1, z + 2}},
                         {"rotation", {0, i * 23 % 180, 0}},
                         {"components", Json::array({{{"type", "BoxCollider"}, {"size", {3, 2, 0.3}}}})}});
    }
    return walls;
}

class ConeGame {
public:
    explicit ConeGame(int watchers) : dir_(bench::ScratchFolder("viewcone-bench")) {
        Json objects = Walls();
        objects.push_back({{"name", "Karakter"}, {"position", {0, 0, 0}}});
        for (int i = 0; i < watchers; ++i) {
            objects.push_back(Watcher(i));
        }
        host_ = bench::StartSceneGame(dir_, Json{{"name", "cones"}, {"objects", objects}}.dump(), error_);
    }
    ~ConeGame() {
        // The host goes first because its data folder lies inside the directory removed next; left
        // to member destruction, it would outlive that directory.
        host_.reset();
        fs::remove_all(dir_);
    }
    // The start helper returns a host even when starting fails, so the error text is what tells
    // the two apart.
    bool Started() const { return error_.empty(); }
    Engine& GetEngine() { return host_->GetEngine(); }
    // Turns every watcher by `degrees` about the vertical axis.
    void Turn(int watchers, float degrees) {
        // Finds watchers by the names given in Watcher, so the count must not exceed the one the
        // game was built with. It runs inside the timed loop, and the lookups are part of the
        // turning figure.
        for (int i = 0; i < watchers; ++i) {
            GetEngine().Find("Gozcu" + std::to_string(i))->GetTransform().Rotate({0, degrees, 0});
        }
    }

private:
    fs::path dir_;
    std::unique_ptr<HeadlessHost> host_;
    std::string error_;
};

void RunFrames(benchmark::State& state, bool turning) {
    int watchers = static_cast<int>(state.range(0));
    ConeGame game(watchers);
    if (!game.Started()) {
        state.SkipWithError("the game did not start");
        return;
    }
    // One frame before timing keeps first-frame work out of the samples.
    game.GetEngine().Frame(1.0f / 60, false);
    for (auto _ : state) {
        if (turning) {
            game.Turn(watchers, 1);
        }
        game.GetEngine().Frame(1.0f / 60, false);
    }
    state.counters["watchers"] = watchers;
}

void BM_ViewConesStanding(benchmark::State& state) {
    RunFrames(state, false);
}
void BM_ViewConesTurning(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_ViewConesStanding)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewConesTurning)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
