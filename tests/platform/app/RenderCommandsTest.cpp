#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/RenderFixture.h"
#include "platform/app/ControlInterface.h"
#include "platform/app/RenderCommands.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// A module that fills the overlay in its Render hook, as the user interface does.
class OverlayFiller final : public EngineModule {
public:
    explicit OverlayFiller(Renderer& renderer) { renderer.SetOverlay(&list); }
    void Render() override {
        list.Clear();
        list.vertices = {{{0, 0}, {}, {0, 1, 0, 1}}, {{8, 0}, {}, {0, 1, 0, 1}}, {{8, 8}, {}, {0, 1, 0, 1}}};
        list.indices = {0, 1, 2};
        list.batches = {OverlayBatch{nullptr, 0, 3}};
        ++renders;
    }
    OverlayDrawList list;
    int renders = 0;
};

class ScreenshotCommand : public RenderFixture {
protected:
    ScreenshotCommand() : control(engine, [this] { engine.Frame(1.0f / 60, false); }) {
        RegisterRenderCommands(control, *renderer);
    }
    ControlInterface control;
};

TEST_F(ScreenshotCommand, WritesThePngAndAnswersItsSize) {
    auto& filler = engine.AddModule(std::make_unique<OverlayFiller>(*renderer));
    auto file = (std::filesystem::temp_directory_path() / "kestrova_command_shot.png").string();
    std::filesystem::remove(file);
    uint64_t frame = engine.GetTime().FrameCount();
    Json answer = control.Handle({{"cmd", "screenshot"}, {"file", file}});
    EXPECT_EQ(answer, (Json{{"ok", true}, {"file", file}, {"width", kWidth}, {"height", kHeight}}));
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(filler.renders, 1) << "the other modules' Render hooks ran first";
    EXPECT_EQ(engine.GetTime().FrameCount(), frame) << "a screenshot advances no time";
    Json stats = control.Handle({{"cmd", "renderStats"}});
    EXPECT_GE(stats["drawCalls"].get<int>(), 2) << "sky and the overlay triangle";
    std::filesystem::remove(file);
}

TEST_F(ScreenshotCommand, RefusesBadFileNames) {
    const Json bad[] = {
        {{"cmd", "screenshot"}},
        {{"cmd", "screenshot"}, {"file", ""}},
        {{"cmd", "screenshot"}, {"file", 7}},
        {{"cmd", "screenshot"}, {"file", "/no/such/folder/shot.png"}},
    };
    for (const Json& command : bad) {
        Json answer = control.Handle(command);
        EXPECT_EQ(answer["ok"], false) << command.dump();
        EXPECT_TRUE(answer["error"].is_string()) << command.dump();
    }
}

}  // namespace
