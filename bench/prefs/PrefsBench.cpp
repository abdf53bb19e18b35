#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace {

using namespace kestrova;

// A fresh data folder for one benchmark, on the temporary folder's disk; removed afterwards.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrova-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            path_ = pattern;
        }
    }
    ~BenchFolder() {
        if (!path_.empty()) {
            std::filesystem::remove_all(path_);
        }
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// About the size of a player's table after a few shop visits.
void FillLikeTheGame(Prefs& prefs) {
    for (int i = 0; i < 40; ++i) {
        prefs.SetInt("silah" + std::to_string(i), i % 2);
        prefs.SetInt("basFiyat" + std::to_string(i), i * 200);
    }
    prefs.SetInt("para", 100);
    prefs.SetInt("boncukAdeti", 125);
    prefs.SetFloat("volume", 0.8f);
}

// Each write timed on its own: the mean, the slowest, and how many took longer than a millisecond
// (a stall a frame would feel).
struct SlowWrites {
    double totalMicros = 0;
    double slowestMicros = 0;
    int writes = 0;
    int overMillisecond = 0;

    template <class Call>
    void Time(Call call) {
        auto start = std::chrono::steady_clock::now();
        call();
        std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        totalMicros += took.count();
        slowestMicros = std::max(slowestMicros, took.count());
        ++writes;
        overMillisecond += took.count() > 1000 ? 1 : 0;
    }
    void Report(benchmark::State& state) const {
        state.counters["mean_us"] = writes ? totalMicros / writes : 0;
        state.counters["max_us"] = slowestMicros;
        state.counters["over_1ms"] = overMillisecond;
    }
};

std::unique_ptr<Prefs> OpenFilled(const BenchFolder& folder, Log& log, benchmark::State& state) {
    std::unique_ptr<Prefs> prefs = Prefs::Open(folder.Path(), log);
    if (prefs->InMemory()) {
        state.SkipWithError("no writable data folder");
        return nullptr;
    }
    FillLikeTheGame(*prefs);
    return prefs;
}

// One committed write, back to back. The values alternate so each write changes the row. max_us and
// over_1ms show the slow writes: writing without pause never lets the -wal start over, so SQLite's backstop
// checkpoint runs on the writer now and then.
void SetIntCommitted(benchmark::State& state) {
    BenchFolder folder;
    Log log;
    std::unique_ptr<Prefs> prefs = OpenFilled(folder, log, state);
    if (!prefs) {
        return;
    }
    int value = 0;
    SlowWrites slow;
    for (auto _ : state) {
        value ^= 1;
        slow.Time([&] { prefs->SetInt("boncukAdeti", 124 + value); });
    }
    slow.Report(state);
}
BENCHMARK(SetIntCommitted)->Unit(benchmark::kMicrosecond);

// The two writes of a shot, at a fast automatic weapon's rate (a shot every 50 ms, sped up to 5 ms
// here). max_us and over_1ms show whether
// any write waited for a checkpoint.
void ShotWritesAtFireRate(benchmark::State& state) {
    BenchFolder folder;
    Log log;
    std::unique_ptr<Prefs> prefs = OpenFilled(folder, log, state);
    if (!prefs) {
        return;
    }
    int shots = 0;
    SlowWrites slow;
    for (auto _ : state) {
        ++shots;
        slow.Time([&] { prefs->SetInt("boncukAdeti", 125 - shots); });
        slow.Time([&] { prefs->SetInt("pilAdeti", 250 - shots); });
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        state.ResumeTiming();
    }
    slow.Report(state);
}
BENCHMARK(ShotWritesAtFireRate)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void GetInt(benchmark::State& state) {
    BenchFolder folder;
    Log log;
    std::unique_ptr<Prefs> prefs = Prefs::Open(folder.Path(), log);
    FillLikeTheGame(*prefs);
    for (auto _ : state) {
        benchmark::DoNotOptimize(prefs->GetInt("boncukAdeti"));
    }
}
BENCHMARK(GetInt);

}  // namespace

BENCHMARK_MAIN();
