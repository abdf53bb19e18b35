#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/app/ControlInterface.h"
#include "platform/app/HeadlessHost.h"
#include "platform/core/Engine.h"

namespace kestrova::test {

// The headless host (every engine module; the game's components too when `setup` registers them)
// with a data folder of its own, on a scene file under content/ ("scenes/range.json") or on a small
// scene given as JSON text, written to a temporary file (templates still come from content/).
class SceneHost {
public:
    explicit SceneHost(const std::string& sceneFileOrJson, GameSetup setup = {}, uint64_t seed = 1)
        : dir_(std::filesystem::temp_directory_path() / UniqueName()) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "data");
        HostConfig config;
        config.headless = true;
        config.dataDir = dir_ / "data";
        config.seed = seed;
        config.scene = sceneFileOrJson;
        if (!sceneFileOrJson.empty() && sceneFileOrJson.front() == '{') {
            std::ofstream(dir_ / "scene.json") << sceneFileOrJson;
            config.scene = (dir_ / "scene.json").string();
        }
        host_ = std::make_unique<HeadlessHost>(config, std::move(setup));
        started_ = host_->Start(error_);
    }
    ~SceneHost() {
        host_.reset();
        std::filesystem::remove_all(dir_);
    }

    bool Started() const { return started_; }
    const std::string& StartError() const { return error_; }
    Engine& GetEngine() { return host_->GetEngine(); }
    const std::filesystem::path& Dir() const { return dir_; }
    Json Ask(const Json& command) { return host_->Control().Handle(command); }
    std::string AskLine(const std::string& line) { return host_->Control().HandleLine(line); }
    Json Get(const std::string& path) { return Ask({{"cmd", "get"}, {"path", path}}); }
    Json Set(const std::string& path, const Json& value) {
        return Ask({{"cmd", "set"}, {"path", path}, {"value", value}});
    }

private:
    static std::string UniqueName() {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "kestrova-host-" + std::to_string(::getpid()) + "-";
        name += info ? std::string(info->test_suite_name()) + "." + info->name() : "host";
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        return name;
    }

    std::filesystem::path dir_;
    std::unique_ptr<HeadlessHost> host_;
    bool started_ = false;
    std::string error_;
};

}  // namespace kestrova::test
