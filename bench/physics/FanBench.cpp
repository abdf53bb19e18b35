// View cones on a real level: 100 fans of 62 rays (90 degrees, 20 units), as 100 soldiers
// cast them each frame, on the practice range (content/scenes/range.json) loaded by the headless
// host. The same fans go through single Bullet rays (PhysicsWorld::Raycast, one ray at a time)
// and through the batched query (RaycastFan), with every collider (RayScope::kAll) and with the
// merged static geometry alone (RayScope::kStaticGeometry). Time per iteration is all 100 fans.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "GameComponents.h"
#include "ScratchFolder.h"
#include "platform/app/HeadlessHost.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

using namespace kestrova;

namespace {

namespace fs = std::filesystem;

// Sets up one level and one set of fans, then times two ways of casting them. A Range starts the
// host, runs a frame, keeps a pointer to the physics world and fills the fan list; each benchmark
// builds its own Range and checks Error() before touching the world. Hits are summed across the
// iterations and handed to Report after the loop, so set-up and reporting stay out of the timing.
constexpr int kFans = 100;

// Owns the host, its scratch folder and the fans. World() may only be called while Error() is
// empty, because a failed start leaves world_ null.
class Range {
public:
    Range() : dir_(bench::ScratchFolder("fan-bench")) {
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        HostConfig config;
        config.headless = true;
        config.contentDir = fs::path(KESTROVA_SOURCE_DIR) / "content";
        config.dataDir = dir_ / "data";
        config.scene = "scenes/range.json";
        host_ = std::make_unique<HeadlessHost>(config, RegisterGameComponents);
        if (!host_->Start(error_)) {
            return;
        }
        Engine& engine = host_->GetEngine();
        engine.GetLog().SetInfoEnabled(false);
        engine.Frame(0.02f, false);  // merges the static geometry
        world_ = engine.GetModule<PhysicsWorld>();
        PlaceFans(engine);
    }
    ~Range() {
        // The host goes first, so nothing of it is still running on the data folder when that is
        // deleted.
        host_.reset();
        fs::remove_all(dir_);
    }
    const std::string& Error() const { return error_; }
    const PhysicsWorld& World() const { return *world_; }
    const std::vector<RayFan>& Fans() const { return fans_; }

private:
    // Soldiers stand about the level's pieces, at eye height, looking every way.
    void PlaceFans(Engine& engine) {
        std::vector<Vec3> spots;
        for (const auto& object : engine.Scenes().Active().Objects()) {
            // One spot per object however many colliders it has, in scene order, so the fixed seed
            // below meets the same spots in the same order.
            if (object->GetComponent<Collider>()) {
                spots.push_back(object->GetTransform().Position());
            }
        }
        if (spots.empty()) {
            error_ = "the range has no colliders";
            return;
        }
        // The fixed seed gives both benchmarks the same fans, which their times and hit counts
        // need to be comparable.
        std::mt19937 random(5);
        std::uniform_real_distribution<float> offset(-4, 4);
        std::uniform_real_distribution<float> yaw(0, 360);
        for (int i = 0; i < kFans; ++i) {
            RayFan fan;
            // Spots are reused in turn when there are fewer than fans: with 30 spots, fan 30 is
            // back at spot 0 but draws a new offset and yaw.
            Vec3 spot = spots[static_cast<size_t>(i) % spots.size()];
            fan.origin = {spot.x + offset(random), 1.6f, spot.z + offset(random)};
            // The forward vector tilts down by 0.05 per unit, about 2.9 degrees, so over 20 units
            // the middle of a fan sinks about 1 unit, from 1.6 to 0.6.
            fan.forward = Quat::AngleAxis(yaw(random), Vec3::Up()) * Vec3{0, -0.05f, 1};
            fans_.push_back(fan);
        }
    }

    fs::path dir_;
    std::unique_ptr<HeadlessHost> host_;
    std::string error_;
    // Not owned: it belongs to the engine inside host_ and dangles once the host is reset.
    PhysicsWorld* world_ = nullptr;
    std::vector<RayFan> fans_;
};

void Report(benchmark::State& state, const Range& range, int hits) {
    state.SetLabel("scenes/range.json, " + std::to_string(range.World().StaticTriangleCount()) +
                   " merged triangles");
    state.counters["fans"] = kFans;
    state.counters["hits_per_iteration"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
    // The rate is fans per second over all iterations, and kInvert turns it into seconds per fan:
    // an iteration of 2 ms gives 20 microseconds.
    state.counters["per_fan"] = benchmark::Counter(
        kFans, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FansSingleBulletRays(benchmark::State& state) {
    Range range;
    if (!range.Error().empty()) {
        state.SkipWithError(range.Error().c_str());
        return;
    }
    std::vector<BatchRay> rays;
    int hits = 0;
    for (auto _ : state) {
        for (const RayFan& fan : range.Fans()) {
            // Expanding the fan into rays is timed along with the casts, as part of the cost of
            // going ray by ray.
            PhysicsWorld::FanRays(fan, rays);
            for (const BatchRay& ray : rays) {
                RaycastHit hit;
                hits += range.World().Raycast(ray.origin, ray.direction, hit, ray.maxDistance) ? 1 : 0;
            }
        }
    }
    Report(state, range, hits);
}
BENCHMARK(BM_FansSingleBulletRays)->Unit(benchmark::kMicrosecond);

void BM_FansBatched(benchmark::State& state) {
    Range range;
    if (!range.Error().empty()) {
        state.SkipWithError(range.Error().c_str());
        return;
    }
    RayScope scope = state.range(0) == 0 ? RayScope::kAll : RayScope::kStaticGeometry;
    std::vector<RaycastHit> answers;
    int hits = 0;
    for (auto _ : state) {
        for (const RayFan& fan : range.Fans()) {
            range.World().RaycastFan(fan, answers, LayerTable::kDefaultRaycastMask, TriggerQuery::kHit,
                                     scope);
            // A ray that met nothing has a null collider in its answer, so only real hits are
            // counted.
            for (const RaycastHit& hit : answers) {
                hits += hit.collider ? 1 : 0;
            }
        }
    }
    Report(state, range, hits);
}
BENCHMARK(BM_FansBatched)->Arg(0)->Arg(1)->ArgName("staticOnly")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
