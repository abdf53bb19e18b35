#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kestrova {

class Engine;

// Registers the game's component types in a started engine, before the first scene loads; false with
// `error` set when it cannot (a type name registered twice). Both hosts take one.
using GameSetup = std::function<bool(Engine&, std::string& error)>;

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
