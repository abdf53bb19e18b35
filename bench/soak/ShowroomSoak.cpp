// Runs content/scenes/showroom.json (nine animated soldiers) headless for an hour of game time and
// samples resident memory and frame time every minute of game time. A leak shows as a climbing RSS
// column, a slow path that grows with time as a climbing frame-time column. The headless host draws
// only when asked; here one frame in `--render-every` is drawn offscreen (default: one per game
// second), so the renderer's caches take part, and drawn frames are counted apart.
//
//   soak_showroom [--seconds N] [--sample S] [--fps F] [--render-every K]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "GameComponents.h"
#include "HeapStats.h"
#include "ScratchFolder.h"
#include "platform/app/HeadlessHost.h"
#include "platform/core/Engine.h"

using namespace kestrova;

namespace {

namespace fs = std::filesystem;

struct Options {
    double seconds = 3600;
    double sample = 60;
    int fps = 60;
    long renderEvery = 60;  // 0: never
};

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string name = argv[i];
        double value = std::atof(argv[i + 1]);
        if (name == "--seconds" && value > 0) {
            options.seconds = value;
        } else if (name == "--sample" && value > 0) {
            options.sample = value;
        } else if (name == "--fps" && value >= 1) {
            options.fps = static_cast<int>(value);
        } else if (name == "--render-every" && value >= 0) {
            options.renderEvery = static_cast<long>(value);
        } else {
            return false;
        }
    }
    return argc % 2 == 1;
}

// What the program holds through malloc: unlike RSS, it does not include the heap's own slack.
double HeapMiB() {
    return static_cast<double>(bench::HeapInUse()) / (1024.0 * 1024.0);
}

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long total = 0, resident = 0;
    statm >> total >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Window {
    std::vector<double> frameMs;
    double Mean() const {
        return frameMs.empty() ? 0 : std::accumulate(frameMs.begin(), frameMs.end(), 0.0) / frameMs.size();
    }
    double Max() const { return frameMs.empty() ? 0 : *std::max_element(frameMs.begin(), frameMs.end()); }
    double Percentile(double p) const {
        if (frameMs.empty()) {
            return 0;
        }
        std::vector<double> sorted = frameMs;
        auto at = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1));
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(at), sorted.end());
        return sorted[at];
    }
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: soak_showroom [--seconds N] [--sample S] [--fps F] [--render-every K]\n");
        return 2;
    }
    fs::path data = bench::ScratchFolder("soak");
    HostConfig config;
    config.headless = true;
    config.dataDir = data;
    config.contentDir = fs::path(KESTROVA_SOURCE_DIR) / "content";
    config.scene = "scenes/showroom.json";
    config.fps = options.fps;
    HeadlessHost host(config, RegisterGameComponents);
    std::string error;
    if (!host.Start(error)) {
        std::fprintf(stderr, "soak_showroom: %s\n", error.c_str());
        return 2;
    }
    Engine& engine = host.GetEngine();
    const float dt = 1.0f / static_cast<float>(options.fps);
    const auto framesPerSample = static_cast<long>(options.sample * options.fps + 0.5);
    const auto samples = static_cast<long>(options.seconds / options.sample + 0.5);

    // The soak's own record of every frame is written through once before the start, so its pages are
    // resident from the first sample on and the RSS column shows only the game's growth.
    Window all;
    Window allDrawn;
    all.frameMs.assign(static_cast<size_t>(framesPerSample * samples), 0.0);
    all.frameMs.clear();
    allDrawn.frameMs.assign(all.frameMs.capacity(), 0.0);
    allDrawn.frameMs.clear();
    const double startRss = ResidentMiB();
    double peakRss = startRss;
    const double startHeap = HeapMiB();
    std::printf("%8s %8s %9s %10s %10s %10s %12s %12s\n", "game s", "RSS MiB", "heap MiB", "mean ms",
                "p99 ms", "max ms", "drawn mean", "drawn max");
    std::printf("%8.0f %8.1f %9.2f\n", 0.0, startRss, startHeap);
    long frame = 0;
    for (long s = 1; s <= samples; ++s) {
        Window window;
        Window drawn;
        window.frameMs.reserve(static_cast<size_t>(framesPerSample));
        for (long f = 0; f < framesPerSample; ++f, ++frame) {
            bool draw = options.renderEvery > 0 && frame % options.renderEvery == 0;
            auto begin = std::chrono::steady_clock::now();
            engine.Frame(dt, draw);
            auto end = std::chrono::steady_clock::now();
            (draw ? drawn : window)
                .frameMs.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
        }
        double rss = ResidentMiB();
        peakRss = std::max(peakRss, rss);
        std::printf("%8.0f %8.1f %9.2f %10.4f %10.4f %10.4f %12.3f %12.3f\n", engine.GetTime().GameTime(),
                    rss, HeapMiB(), window.Mean(), window.Percentile(0.99), window.Max(), drawn.Mean(),
                    drawn.Max());
        std::fflush(stdout);
        all.frameMs.insert(all.frameMs.end(), window.frameMs.begin(), window.frameMs.end());
        allDrawn.frameMs.insert(allDrawn.frameMs.end(), drawn.frameMs.begin(), drawn.frameMs.end());
    }
    std::printf("\nRSS MiB: start %.1f, peak %.1f, end %.1f; heap MiB: start %.2f, end %.2f\n", startRss,
                peakRss, ResidentMiB(), startHeap, HeapMiB());
    std::printf("frame ms over %zu frames: mean %.4f, p99 %.4f, max %.4f\n", all.frameMs.size(), all.Mean(),
                all.Percentile(0.99), all.Max());
    std::printf("drawn frame ms over %zu frames: mean %.3f, p99 %.3f, max %.3f\n", allDrawn.frameMs.size(),
                allDrawn.Mean(), allDrawn.Percentile(0.99), allDrawn.Max());
    fs::remove_all(data);
    return 0;
}
