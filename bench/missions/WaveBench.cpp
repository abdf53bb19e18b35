// What the heaviest waves cost per frame in the real levels, headless and on one thread: the last
// fortress's last wave (13 to 22 soldiers) and the endless mode's tenth (10 to 12) on each map. The
// level is opened at that wave, its start screen runs out, the soldiers come in and take cover, and
// then every frame is timed while they fire at the player (kept alive through his health). Reported
// per frame: the mean (Google Benchmark's time), the worst ("worst_ms"), the soldiers alive at the
// end, and the peak resident memory of the process so far ("peak_rss_mib").
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "GameComponents.h"
#include "ScratchFolder.h"
#include "platform/app/ControlInterface.h"
#include "platform/app/HeadlessHost.h"
#include "platform/core/Engine.h"

using namespace kestrova;

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60;
constexpr int kEngageFrames = 900;  // 5 s of start screen, then 10 s for the wave to come up and dig in

struct Level {
    const char* scene;
    const char* controller;
    int wave;
};

const Level kLevels[] = {
    {"scenes/fortress.json", "SonKale", 3},
    {"scenes/endless1.json", "SonsuzMod", 10},
    {"scenes/endless2.json", "SonsuzMod", 10},
    {"scenes/endless3.json", "SonsuzMod", 10},
};

double PeakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

bool Command(HeadlessHost& host, const Json& command, std::string& error) {
    Json answer = host.Control().Handle(command);
    if (answer["ok"] != true) {
        error = command.dump() + " -> " + answer.dump();
        return false;
    }
    return true;
}

void BM_HeaviestWave(benchmark::State& state) {
    const Level& level = kLevels[state.range(0)];
    state.SetLabel(std::string(level.scene) + " wave " + std::to_string(level.wave));
    fs::path data = bench::ScratchFolder("wave-bench");
    fs::remove_all(data);
    HostConfig config;
    config.headless = true;
    config.contentDir = fs::path(KESTROVA_SOURCE_DIR) / "content";
    config.dataDir = data;
    config.scene = level.scene;
    auto host = std::make_unique<HeadlessHost>(config, RegisterGameComponents);
    std::string error;
    if (!host->Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine& engine = host->GetEngine();
    engine.GetLog().SetInfoEnabled(false);
    std::string system = std::string("KarakterHepsi/SistemKontrol.") + level.controller + ".dalgaSayi";
    if (!Command(*host, {{"cmd", "set"}, {"path", system}, {"value", level.wave}}, error) ||
        !Command(*host, {{"cmd", "set"}, {"path", "KarakterHepsi/Karakter.KarakterCan.can"}, {"value", 1e9}},
                 error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < kEngageFrames; ++i) {
        engine.Frame(kFrame, false);
    }
    double worst = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine.Frame(kFrame, false);
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        worst = std::max(worst, took.count());
    }
    state.counters["worst_ms"] = worst;
    state.counters["soldiers"] = static_cast<double>(engine.FindAllWithTag("dusman").size());
    state.counters["peak_rss_mib"] = PeakResidentMiB();
    host.reset();
    fs::remove_all(data);
}

BENCHMARK(BM_HeaviestWave)
    ->DenseRange(0, 3)
    ->ArgName("level")
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
