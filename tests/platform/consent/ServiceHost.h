#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdvertService.h"
#include "platform/app/ControlInterface.h"
#include "platform/app/HeadlessHost.h"
#include "platform/consent/ConsentService.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

namespace kestrova::testing {

// The engine in the headless host, with every module, the real content folder and a data folder of
// its own holding `services.json` when one is given. The scene is one full-screen game button
// ("Canvas/GameButton"), so a test can tell whether a tap reached the game beneath an overlay.
class ServiceHost {
public:
    explicit ServiceHost(const Json& services = nullptr)
        : dir_(std::filesystem::temp_directory_path() / UniqueName()) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "data");
        if (!services.is_null()) {
            WriteServices(services.dump());
        }
        std::ofstream(dir_ / "scene.json") << kScene;
        Start();
    }
    ~ServiceHost() {
        host_.reset();
        std::filesystem::remove_all(dir_);
    }

    void WriteServices(const std::string& text) { std::ofstream(dir_ / "data" / "services.json") << text; }
    // A new engine on the same data folder, as after quitting and starting the game again.
    void Restart() {
        host_.reset();
        Start();
    }

    Engine& GetEngine() { return host_->GetEngine(); }
    AdvertService& Ads() { return *GetEngine().GetModule<AdvertService>(); }
    ConsentService& Consent() { return *GetEngine().GetModule<ConsentService>(); }
    uint64_t Frame() { return GetEngine().GetTime().FrameCount(); }
    Json Ask(const Json& command) { return host_->Control().Handle(command); }
    Json Ok(const Json& command) {
        Json answer = Ask(command);
        EXPECT_EQ(answer["ok"], true) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    void Step(int frames = 1) { Ok({{"cmd", "step"}, {"frames", frames}}); }
    Json Click(const std::string& path) { return Ask({{"cmd", "click"}, {"path", path}}); }
    // Log lines since the last call, joined.
    std::string Log() {
        std::string all;
        Json answer = Ok({{"cmd", "log"}});
        for (const Json& line : answer["lines"]) {
            all += line.get<std::string>() + "\n";
        }
        return all;
    }
    // Clicks of the game's own button so far.
    int GameClicks() const { return *gameClicks_; }

private:
    static constexpr const char* kScene = R"({"objects": [{"name": "Canvas",
        "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}],
        "children": [{"name": "GameButton", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Image"}, {"type": "Button"}]}]}]})";

    static std::string UniqueName() {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "kestrova-services-" + std::to_string(::getpid()) + "-";
        name += info ? std::string(info->test_suite_name()) + "." + info->name() : "host";
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        return name;
    }

    void Start() {
        HostConfig config;
        config.headless = true;
        config.dataDir = dir_ / "data";
        config.scene = (dir_ / "scene.json").string();
        host_ = std::make_unique<HeadlessHost>(config);
        std::string error;
        ASSERT_TRUE(host_->Start(error)) << error;
        auto clicks = gameClicks_;
        GetEngine().Find("Canvas/GameButton")->GetComponent<Button>()->onClick.AddListener([clicks] {
            ++*clicks;
        });
        Step();
    }

    std::filesystem::path dir_;
    std::unique_ptr<HeadlessHost> host_;
    std::shared_ptr<int> gameClicks_ = std::make_shared<int>(0);
};

}  // namespace kestrova::testing
