#pragma once

// A headless game of the real content on a scene given as text, for the benchmarks that build
// their own scene (a crowd in the yard, a field of view cones).

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "GameComponents.h"
#include "platform/app/HeadlessHost.h"

namespace kestrova::bench {

// Writes `sceneText` and a fresh data folder under `dir` (emptied first) and starts a host on
// them; `error` is set when it did not start.
inline std::unique_ptr<HeadlessHost> StartSceneGame(const std::filesystem::path& dir,
                                                    const std::string& sceneText, std::string& error) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "scene.json") << sceneText;
    HostConfig config;
    config.headless = true;
    config.contentDir = std::filesystem::path(KESTROVA_SOURCE_DIR) / "content";
    config.dataDir = dir / "data";
    config.scene = (dir / "scene.json").string();
    auto host = std::make_unique<HeadlessHost>(config, RegisterGameComponents);
    host->Start(error);
    return host;
}

}  // namespace kestrova::bench
