// What smart soldiers fighting in the skirmish yard cost per frame, headless on one thread: the
// whole game logic (physics steps, navigation, AI, perception, view cones, bullets), split into
// ray queries, overlaps, the crowd, physics steps and the rest (game logic and engine overhead).
// Beside it, in the same run, the bare library work of a stretch of frames: their ray and overlap
// queries asked again alone, plus the crowd's and the physics steps' own time in them, against
// the same frames' wall time. Those frames carry as little of the measuring as can be: no clock
// reads round the queries, and a log already grown to size. The same scene with the cones'
// batches answered one ray at a time by Bullet is the comparison case.
//
// The soldiers stand over the yard facing the player's first position; the player cannot be shot
// down, so the fight goes on for the whole run. As placed, a soldier takes part once its cone
// (22 m) has seen the player or a neighbour that did alarmed it; in the timed frames about one
// soldier in ten is then fighting and the rest patrol, so their cones redraw as they walk. With
// the whole crowd engaged (every soldier told where the player is, for good) the soldiers run to
// cover or stand and fire, and their cones, held still, are mostly not redrawn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "GameComponents.h"
#include "HeapStats.h"
#include "SceneGame.h"
#include "ScratchFolder.h"
#include "SkirmishCrowd.h"
#include "enemies/DusmanAI.h"
#include "platform/app/HeadlessHost.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/QueryLog.h"
#include "player/KarakterCan.h"

using namespace kestrova;

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60;

double PeakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            std::istringstream fields(line.substr(6));
            double kilobytes = 0;
            fields >> kilobytes;
            return kilobytes / 1024;
        }
    }
    return 0;
}

// Starts the peak over, so that a case's figure leaves out the runs before it in this process
// (whose freed memory is first handed back).
void ResetPeakResident() {
    bench::ReleaseFreedMemory();
    std::ofstream("/proc/self/clear_refs") << "5";
}

class Yardfight {
public:
    enum class Crowd { kAsPlaced, kAllEngaged };

    Yardfight(int soldiers, bool batchesOnEmbree, Crowd crowd)
        : dir_(bench::ScratchFolder("smart-bench-" + std::to_string(soldiers))) {
        host_ = bench::StartSceneGame(dir_,
                                      bench::CrowdYard(KESTROVA_SOURCE_DIR, soldiers, "Kusatma",
                                                       {{"DusmanAI.sightRange", 70},
                                                        {"DusmanAI.attackRange", 60},
                                                        {"DusmanAI.yFarketmeSuresiDepo", 0.2},
                                                        {"DusmanAI.walkPointRange", 4}},
                                                       false),
                                      error_);
        if (!error_.empty()) {
            return;
        }
        Engine& engine = host_->GetEngine();
        engine.GetLog().SetInfoEnabled(false);
        physics_ = engine.GetModule<PhysicsWorld>();
        navigation_ = engine.GetModule<NavigationSystem>();
        physics_->SetBatchesOnEmbree(batchesOnEmbree);
        if (GameObject* player = engine.Find("KarakterHepsi/Karakter")) {
            if (auto* health = player->GetComponent<KarakterCan>()) {
                health->can = 1e30f;
            }
            if (crowd == Crowd::kAllEngaged) {
                Engage(engine, player->GetTransform().Position());
            }
        }
        // Past set-up and the notice delay, into the fight.
        for (int i = 0; i < 150; ++i) {
            engine.Frame(kFrame, false);
        }
        engaged_ = static_cast<int>(engine.FindAllWithTag("dusman").size());
    }
    ~Yardfight() {
        host_.reset();
        fs::remove_all(dir_);
    }

    bool Ok(std::string& error) const {
        error = error_;
        return error_.empty() && physics_ && navigation_;
    }
    Engine& GetEngine() { return host_->GetEngine(); }
    PhysicsWorld& Physics() { return *physics_; }
    NavigationSystem& Navigation() { return *navigation_; }
    int Soldiers() const { return engaged_; }

    // The queries' timers are the many ones: thousands of calls a frame at the larger crowds.
    void SetTiming(bool on, bool queries) {
        for (WorkTimer* timer : Timers()) {
            bool query = timer == &physics_->RayTimer() || timer == &physics_->OverlapTimer();
            timer->SetEnabled(on && (queries || !query));
            timer->Reset();
        }
    }
    std::array<WorkTimer*, 4> Timers() {
        return {&physics_->RayTimer(), &physics_->OverlapTimer(), &navigation_->CrowdTimer(),
                &physics_->StepTimer()};
    }

private:
    // Every soldier has seen the player where he stands and never forgets it.
    static void Engage(Engine& engine, Vec3 playerPosition) {
        for (GameObject* soldier : engine.FindAllWithTag("dusman")) {
            if (auto* ai = soldier->GetComponent<DusmanAI>()) {
                ai->gormeSuresiDepo = ai->farketmeSuresiDepo = 1e9f;
                ai->gormeSuresi = ai->farketmeSuresi = 1e9f;
                ai->gorme = ai->playerInSightRange = ai->playerInAttackRange = true;
                ai->playerKonumu = playerPosition;
            }
        }
    }

    fs::path dir_;
    std::unique_ptr<HeadlessHost> host_;
    std::string error_;
    PhysicsWorld* physics_ = nullptr;
    NavigationSystem* navigation_ = nullptr;
    int engaged_ = 0;
};

// Seconds one pass over `log` takes, the best of a few.
double ReplaySeconds(const QueryLog& log, const PhysicsWorld& world) {
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(log.Replay(world));
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Per-frame averages of a stretch of frames: wall time and the library work timed inside it.
struct FrameSplit {
    double frame = 0;
    double worst = 0;
    double rays = 0;
    double overlaps = 0;
    double crowd = 0;
    double steps = 0;
    double Logic() const { return frame - rays - overlaps - crowd - steps; }
};

// Not inlined, so that a profiler can be told to look at the timed frames alone. Frames whose
// queries are asked again alone time the crowd and the steps only, so that their wall time
// carries no clock reads round the queries.
template <typename Continue>
[[gnu::noinline]] FrameSplit TimeFrames(Yardfight& fight, bool timeQueries, Continue&& more) {
    Engine& engine = fight.GetEngine();
    fight.SetTiming(true, timeQueries);
    int64_t frames = 0;
    FrameSplit split;
    while (more()) {
        auto start = std::chrono::steady_clock::now();
        engine.Frame(kFrame, false);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        split.frame += seconds;
        split.worst = std::max(split.worst, seconds * 1e3);
        ++frames;
    }
    auto timers = fight.Timers();
    double perFrame = 1e3 / static_cast<double>(std::max<int64_t>(frames, 1));
    split.frame *= perFrame;
    split.rays = timers[0]->Seconds() * perFrame;
    split.overlaps = timers[1]->Seconds() * perFrame;
    split.crowd = timers[2]->Seconds() * perFrame;
    split.steps = timers[3]->Seconds() * perFrame;
    fight.SetTiming(false, false);
    return split;
}

// Frames whose queries are kept and asked again alone: enough for the mix of a moving fight
// (cones redraw as their soldiers run), so the bare work is the average of the same frames.
constexpr int kComparedFrames = 60;

void RunFight(benchmark::State& state, bool batchesOnEmbree, Yardfight::Crowd crowd) {
    ResetPeakResident();
    Yardfight fight(static_cast<int>(state.range(0)), batchesOnEmbree, crowd);
    std::string error;
    if (!fight.Ok(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    FrameSplit run = TimeFrames(fight, true, [&] { return state.KeepRunning(); });
    double peakMemory = PeakResidentMegabytes();

    // A first stretch sizes the log, so that the compared one's logging is copies alone.
    QueryLog log;
    fight.Physics().SetQueryLog(&log);
    int sizing = 0;
    TimeFrames(fight, false, [&] { return sizing++ < kComparedFrames; });
    log.ClearKeepingRoom(1.5);
    int compared = 0;
    FrameSplit window = TimeFrames(fight, false, [&] { return compared++ < kComparedFrames; });
    fight.Physics().SetQueryLog(nullptr);
    double bareQueries = ReplaySeconds(log, fight.Physics()) * 1e3 / kComparedFrames;
    double bareLibrary = bareQueries + window.crowd + window.steps;

    state.counters["soldiers"] = fight.Soldiers();
    state.counters["frame_ms"] = run.frame;
    state.counters["worst_frame_ms"] = run.worst;
    state.counters["per_soldier_us"] = run.frame * 1e3 / std::max(fight.Soldiers(), 1);
    state.counters["logic_ms"] = run.Logic();
    state.counters["rays_ms"] = run.rays;
    state.counters["overlaps_ms"] = run.overlaps;
    state.counters["crowd_ms"] = run.crowd;
    state.counters["physics_ms"] = run.steps;
    state.counters["rays_per_frame"] = static_cast<double>(log.RayCount()) / kComparedFrames;
    state.counters["overlaps_per_frame"] = static_cast<double>(log.OverlapCount()) / kComparedFrames;
    state.counters["compared_frame_ms"] = window.frame;
    state.counters["bare_queries_ms"] = bareQueries;
    state.counters["bare_library_ms"] = bareLibrary;
    state.counters["frame_over_bare"] = bareLibrary > 0 ? window.frame / bareLibrary : 0;
    state.counters["peak_rss_mb"] = peakMemory;
}

void SmartSoldiers(benchmark::State& state) {
    RunFight(state, true, Yardfight::Crowd::kAsPlaced);
}

void SmartSoldiersOnBulletRays(benchmark::State& state) {
    RunFight(state, false, Yardfight::Crowd::kAsPlaced);
}

void SmartSoldiersAllEngaged(benchmark::State& state) {
    RunFight(state, true, Yardfight::Crowd::kAllEngaged);
}

BENCHMARK(SmartSoldiers)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(SmartSoldiersOnBulletRays)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(SmartSoldiersAllEngaged)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
