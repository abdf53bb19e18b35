#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/ControlInterface.h"
#include "platform/app/InputCommands.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/UiSystem.h"

using namespace kestrova;

namespace {

// Writes down what a component sees of Escape in each frame's Update: "d" down, "h" held, "u" up.
class KeyWatcher final : public Component {
    KESTROVA_COMPONENT(KeyWatcher)

public:
    void Reflect(Reflector&) override {}
    void Update() override {
        const TouchInput& input = *GetEngine().GetModule<TouchInput>();
        std::string frame;
        frame += input.KeyWentDown(Key::escape) ? "d" : "";
        frame += input.KeyHeld(Key::escape) ? "h" : "";
        frame += input.KeyWentUp(Key::escape) ? "u" : "";
        seen.push_back(frame);
    }
    std::vector<std::string> seen;
};

class Keys : public ::testing::Test {
protected:
    Keys()
        : input(engine.AddModule(std::make_unique<TouchInput>(engine))),
          ui(engine.AddModule(std::make_unique<UiSystem>(engine, input))),
          control(engine, [this] { engine.Frame(1.0f / 60, false); }) {
        RegisterInputCommands(control, input, ui);
        watcher = &engine.Scenes().Active().CreateObject("Watcher").AddComponent<KeyWatcher>();
    }
    Json PressKey(const Json& command) {
        Json c = command;
        c["cmd"] = "key";
        return control.Handle(c);
    }
    void Step(int frames) { control.Handle({{"cmd", "step"}, {"frames", frames}}); }

    Engine engine;
    TouchInput& input;
    UiSystem& ui;
    ControlInterface control;
    KeyWatcher* watcher = nullptr;
};

TEST_F(Keys, APressIsSeenDownInOneFrameAndUpInTheNext) {
    Json answer = PressKey({{"key", "Escape"}});
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"dh", "u"}));

    // A press and release that both come before a frame (a quick tap of the key) is not lost.
    input.QueueKey(Key::escape, true);
    input.QueueKey(Key::escape, true);  // the window host drops repeats; a stray one changes nothing
    input.QueueKey(Key::escape, false);
    Step(3);
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"dh", "u", "dh", "u", ""}));
}

TEST_F(Keys, AKeyHeldAcrossFramesAndTheCommandsFaults) {
    ASSERT_EQ(PressKey({{"key", "Escape"}, {"down", true}})["ok"], true);
    Step(2);
    ASSERT_EQ(PressKey({{"key", "Escape"}, {"down", false}})["ok"], true);
    Step(1);
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"dh", "h", "u"}));
    EXPECT_FALSE(input.KeyHeld(Key::enter)) << "keys are apart";

    const std::pair<Json, const char*> wrong[] = {
        {{{"key", "Esc"}}, "Escape, Enter"},
        {{{"key", 27}}, "Escape, Enter"},
        {Json::object(), "Escape, Enter"},
        {{{"key", "Escape"}, {"down", 1}}, "\"down\" is true or false"},
    };
    for (const auto& [command, says] : wrong) {
        SCOPED_TRACE(command.dump());
        Json answer = PressKey(command);
        EXPECT_EQ(answer["ok"], false);
        EXPECT_NE(answer.value("error", "").find(says), std::string::npos) << answer.dump();
    }
}

// While an overlay of an engine service has the fingers, a key must not act on the game beneath.
TEST_F(Keys, AnOverlayThatWithholdsTheFingersHasTheKeysToo) {
    int overlay = 0;
    input.Withhold(&overlay, true);
    PressKey({{"key", "Escape"}});
    input.Withhold(&overlay, false);
    PressKey({{"key", "Escape"}});
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"", "", "dh", "u"}));
}

}  // namespace
