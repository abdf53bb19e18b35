/*
 * Measures the game from outside, as a child process, so that each sample covers launch, loading
 * and shutdown. The setup writes a one-line quit script into a scratch folder and builds one
 * argument list that the iterations share. Each iteration spawns the executable, waits for it and
 * hands the elapsed time to the library itself. A failed spawn or a non-zero exit ends the run
 * with an error.
 */
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScratchFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Starts the real headless executable on the sandbox scene, which quits at once, and reports its
// wall time and peak resident memory as counters.
void BM_HeadlessStartupOnSandbox(benchmark::State& state) {
    const char* binDir = std::getenv("KESTROVA_BIN_DIR");
    fs::path game = fs::path(binDir ? binDir : KESTROVA_DEFAULT_BIN_DIR) / "src" / "kestrova";
    fs::path work = kestrova::bench::ScratchFolder("startup-bench");
    fs::create_directories(work);
    std::ofstream(work / "quit.jsonl") << "{\"cmd\":\"quit\"}\n";
    std::string script = (work / "quit.jsonl").string();
    std::string data = (work / "data").string();
    std::string content = (fs::path(KESTROVA_SOURCE_DIR) / "content").string();
    std::vector<std::string> args{game.string(), "--headless", "--content", content,
                                  "--data-dir",  data,         "--scene",   "scenes/sandbox.json",
                                  "--script",    script};
    // posix_spawn takes a null-terminated array of mutable pointers. These point into the strings
    // of args, which must stay unchanged until the last spawn.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    long peakKb = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the game");
            return;
        }
        int status = 0;
        rusage usage{};
        // Reaps this child and fills in its usage alone, so earlier runs do not mix into its peak.
        wait4(pid, &status, 0, &usage);
        auto end = std::chrono::steady_clock::now();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not exit cleanly");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        // Linux gives ru_maxrss in kilobytes; the highest run is kept, and 51200 is reported as 50
        // MiB.
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    state.counters["peak_MiB"] = static_cast<double>(peakKb) / 1024.0;
    fs::remove_all(work);
}
BENCHMARK(BM_HeadlessStartupOnSandbox)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
