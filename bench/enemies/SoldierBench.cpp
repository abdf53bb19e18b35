// What a squad of soldiers costs the game per frame, in the headless host on a field of our own.
//
// Soldiers stand on a grid 3 units apart with cover slots among them, every one carrying its agent,
// capsule, voice, animator, AI and health. "patrol" soldiers walk to random points; "engaged" ones
// are smart soldiers whose view cone sees the player every frame, so each frame each of them scans
// its near-sight sphere, confirms, alarms the neighbours in the sphere, keeps or searches a slot and
// fires at its pace (bullets without a template, so the AI's own work is what is measured).
// Per-soldier cost = (frame with the squad - frame with none) / soldiers.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "GameComponents.h"
#include "ScratchFolder.h"
#include "platform/app/HeadlessHost.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"

using namespace kestrova;

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60;

Json Soldier(int index, int side, bool engaged) {
    float x = 3.0f * static_cast<float>(index % side) - 1.5f * static_cast<float>(side);
    float z = 3.0f * static_cast<float>(index / side) - 1.5f * static_cast<float>(side);
    Json ai = {{"type", "DusmanAI"},      {"yerdeMi", 1},
               {"yakinGorme", 6},         {"yakinMaske", 1 << 8},
               {"walkPointRange", 4},     {"zekiMi", engaged},
               {"zekiModGorme", engaged}, {"yFarketmeSuresiDepo", engaged ? -5 : 1}};
    return {{"name", "Asker" + std::to_string(index)},
            {"tag", "dusman"},
            {"layer", 8},
            {"position", {x, 0, z}},
            {"components",
             Json::array(
                 {{{"type", "NavMeshAgent"}, {"speed", 2}},
                  {{"type", "CapsuleCollider"}, {"radius", 0.4}, {"height", 1.8}, {"center", {0, 0.9, 0}}},
                  {{"type", "AudioSource"}, {"playOnAwake", false}},
                  {{"type", "Animator"}, {"controller", "Soldier"}},
                  ai,
                  {{"type", "DusmanCan"}}})},
            {"children", Json::array({{{"name", "Dusman"}, {"position", {0, 1.6, 0}}}})}};
}

std::string Field(int soldiers, bool engaged) {
    Json objects = Json::array();
    objects.push_back(
        {{"name", "Zemin"},
         {"components", Json::array({{{"type", "NavMeshSource"}}})},
         {"children", Json::array({{{"name", "Taban"},
                                    {"position", {0, -0.5, 0}},
                                    {"components",
                                     Json::array({{{"type", "BoxCollider"}, {"size", {120, 1, 120}}}})}}})}});
    objects.push_back({{"name", "Karakter"}, {"position", {0, 0, 50}}});
    int side = 1;
    while (side * side < soldiers) {
        ++side;
    }
    for (int i = 0; i < soldiers; ++i) {
        objects.push_back(Soldier(i, side, engaged));
    }
    for (int i = 0; i < soldiers / 2; ++i) {
        objects.push_back(
            {{"name", "Siper" + std::to_string(i)},
             {"tag", "dusmanGit"},
             {"position", {3.0 * (i % side) - 1.5 * side + 1.5, 0, 3.0 * (i / side) - 1.5 * side + 1.5}},
             {"components", Json::array({{{"type", "DusmanSiper"}}})}});
    }
    return Json{{"name", "soldier-field"}, {"objects", objects}}.dump();
}

void BM_SoldierFrame(benchmark::State& state) {
    int soldiers = static_cast<int>(state.range(0));
    bool engaged = state.range(1) != 0;
    fs::path dir = bench::ScratchFolder("soldier-bench");
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    std::ofstream(dir / "field.json") << Field(soldiers, engaged);
    HostConfig config;
    config.headless = true;
    config.contentDir = fs::path(KESTROVA_SOURCE_DIR) / "content";
    config.dataDir = dir / "data";
    config.scene = (dir / "field.json").string();
    auto host = std::make_unique<HeadlessHost>(config, RegisterGameComponents);
    std::string error;
    if (!host->Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine& engine = host->GetEngine();
    engine.GetLog().SetInfoEnabled(false);
    for (int i = 0; i < 60; ++i) {
        engine.Frame(kFrame, false);  // past set-up, into steady patrol or fire
    }
    for (auto _ : state) {
        engine.Frame(kFrame, false);
    }
    state.counters["soldiers"] = soldiers;
    host.reset();
    fs::remove_all(dir);
}

BENCHMARK(BM_SoldierFrame)
    ->ArgsProduct({{0, 10, 40}, {0, 1}})
    ->ArgNames({"soldiers", "engaged"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
