#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace kestrova {

// What the command line chose.
struct HostConfig {
    bool headless = false;
    std::filesystem::path contentDir = "content";
    std::filesystem::path dataDir;  // empty: the user's data folder
    uint64_t seed = 1;
    std::string scene;  // build index or scene file; empty: build index 0
    int fps = 60;
    std::filesystem::path script;  // empty: commands from standard input
};

}  // namespace kestrova
