#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "GameComponents.h"
#include "platform/app/ControlInterface.h"
#include "platform/app/HeadlessHost.h"
#include "platform/core/Engine.h"

namespace kestrova::test {

// The real game in the headless host, for game tests: every engine module and game component,
// the real content folder, and a data folder of its own (so stored keys start empty). The scene is
// a file under content/ ("scenes/range.json") or, for a small fixture, JSON text written to a
// temporary file (templates still come from content/templates).
class GameHost {
public:
    explicit GameHost(const std::string& sceneFileOrJson, uint64_t seed = 1)
        : dir_(std::filesystem::temp_directory_path() / UniqueName()) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "data");
        HostConfig config;
        config.headless = true;
        config.dataDir = dir_ / "data";
        config.seed = seed;
        config.scene = sceneFileOrJson;
        if (!sceneFileOrJson.empty() && sceneFileOrJson.front() == '{') {
            std::filesystem::path file = dir_ / "scene.json";
            std::ofstream(file) << sceneFileOrJson;
            config.scene = file.string();
        }
        host_ = std::make_unique<HeadlessHost>(config, RegisterGameComponents);
        started_ = host_->Start(error_);
    }
    ~GameHost() {
        host_.reset();
        std::filesystem::remove_all(dir_);
    }

    bool Started() const { return started_; }
    const std::string& StartError() const { return error_; }
    Engine& GetEngine() { return host_->GetEngine(); }
    const std::filesystem::path& Dir() const { return dir_; }

    Json Ask(const Json& command) { return host_->Control().Handle(command); }
    Json Ok(const Json& command) {
        Json answer = Ask(command);
        EXPECT_EQ(answer["ok"], true) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    // A field's value ("Karakter.Karakter.ates").
    Json Get(const std::string& path) { return Ok({{"cmd", "get"}, {"path", path}})["value"]; }
    // An object's properties ("Karakter"): name, tag, active, position, components and so on.
    Json Object(const std::string& path) { return Ok({{"cmd", "get"}, {"path", path}}); }
    void Set(const std::string& path, const Json& value) {
        Ok({{"cmd", "set"}, {"path", path}, {"value", value}});
    }
    Json Call(const std::string& path, const Json& args = Json::array()) {
        return Ok({{"cmd", "call"}, {"path", path}, {"args", args}});
    }
    void Step(int frames) { Ok({{"cmd", "step"}, {"frames", frames}}); }
    int Pref(const std::string& key) { return Ok({{"cmd", "pref"}, {"key", key}})["int"].get<int>(); }
    void SetPref(const std::string& key, int value) {
        Ok({{"cmd", "setpref"}, {"key", key}, {"int", value}});
    }

private:
    static std::string UniqueName() {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "kestrova-game-" + std::to_string(::getpid()) + "-";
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
