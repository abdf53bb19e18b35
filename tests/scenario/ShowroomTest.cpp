/*
 * Runs the showroom scene in a headless host and checks it from outside, through JSON commands
 * handed to the host's control interface. Ask sends a command, Ok also expects success, and the
 * small helpers build on Ok. Shoot copies a drawn frame into the fixture's pixel buffer, and the
 * pixel readers use that buffer until the next Shoot, so a picture must be taken before colours
 * are read. The tests cover the soldiers' animation states, the response of the controls and the
 * drawn image.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameComponents.h"
#include "platform/app/ControlInterface.h"
#include "platform/app/HeadlessHost.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"

using namespace kestrova;

namespace {

namespace fs = std::filesystem;

constexpr const char* kPanel = "Canvas/Panel";

struct Rgb {
    int r, g, b;
};

// The showroom scene in the real headless host, with a data folder of its own.
class Showroom : public ::testing::Test {
protected:
    // The folder carries the test's name, so different tests run side by side do not share data.
    // It is emptied first because an aborted run may have left files behind.
    Showroom()
        : dataDir(fs::temp_directory_path() /
                  ("kestrova-showroom-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
        fs::remove_all(dataDir);
        HostConfig config;
        config.headless = true;
        config.dataDir = dataDir;
        config.scene = "scenes/showroom.json";
        host = std::make_unique<HeadlessHost>(config, RegisterGameComponents);
        std::string error;
        started = host->Start(error);
        // ASSERT macros cannot be used in a constructor, so the result is kept in `started` and
        // each test begins by asserting it.
        EXPECT_TRUE(started) << error;
    }
    ~Showroom() override {
        // The host goes first, so that nothing of it still uses the folder when the folder is
        // removed.
        host.reset();
        fs::remove_all(dataDir);
    }

    Json Ask(const Json& command) { return host->Control().Handle(command); }
    // Records a failure but still returns the answer, so the calling test carries on with whatever
    // came back.
    Json Ok(const Json& command) {
        Json answer = Ask(command);
        EXPECT_EQ(answer["ok"], true) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    Json Get(const std::string& path) { return Ok({{"cmd", "get"}, {"path", path}})["value"]; }
    void Step(int frames) { Ok({{"cmd", "step"}, {"frames", frames}}); }
    Json Click(const std::string& path) { return Ok({{"cmd", "click"}, {"path", path}}); }

    // Draws the frame; false (and the test skipped by the caller) when no GL context can be had.
    bool Shoot() {
        fs::path file = dataDir / "shot.png";
        Json answer = Ask({{"cmd", "screenshot"}, {"file", file.string()}});
        // A refused screenshot is reported as false and left to the caller to judge, while a
        // failed read after a successful one counts as a test failure.
        if (answer["ok"] != true) {
            return false;
        }
        std::string error;
        Renderer* renderer = host->GetEngine().GetModule<Renderer>();
        EXPECT_TRUE(renderer && renderer->ReadPixels(pixels, width, height, error)) << error;
        return !pixels.empty();
    }
    // A pixel of the last shot, `y` counted from the top.
    Rgb At(int x, int y) const {
        // Rows lie one after another with four bytes per pixel, the fourth being ignored. At width
        // 1280, pixel (420, 8) starts at (8 * 1280 + 420) * 4 = 42640. Nothing is clamped: a shot
        // must exist and the point must lie inside it.
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // The pixel at the centre of a user-interface object, as laid out in the last frame.
    Rgb AtCentreOf(const std::string& path) {
        GameObject* object = host->GetEngine().Find(path);
        EXPECT_TRUE(object) << path;
        const UiRect& r = object->GetComponent<RectTransform>()->ScreenRect();
        // Interface rectangles count y from the bottom and At counts from the top, hence the flip.
        // In a 720-high frame, a centre at y = 110 is read from row 720 - 1 - 110 = 609.
        return At(static_cast<int>(r.x + r.width / 2), height - 1 - static_cast<int>(r.y + r.height / 2));
    }

    fs::path dataDir;
    std::unique_ptr<HeadlessHost> host;
    bool started = false;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

TEST_F(Showroom, LoadsCleanlyAndEverySoldierHoldsItsPose) {
    ASSERT_TRUE(started);
    Step(40);
    // The soldiers' footstep events have no receiver here (the game's characters provide it);
    // any other line is a fault of the scene's data.
    Json log = Ok({{"cmd", "log"}});
    for (const Json& line : log["lines"]) {
        std::string text = line.get<std::string>();
        EXPECT_NE(text.find("for an animation event"), std::string::npos) << text;
    }
    // State names are spelled out because they do not follow from the soldiers' names: CoverWalk
    // plays coverWalkLeft.
    const std::pair<const char*, const char*> poses[] = {
        {"Stand", "idle"},
        {"Walk", "walk"},
        {"Run", "run"},
        {"Crouch", "crouch"},
        {"Death", "death"},
        {"Fire", "fire"},
        {"CoverLeft", "coverLeft"},
        {"CoverRight", "coverRight"},
        {"CoverWalk", "coverWalkLeft"},
    };
    // The first round looks at once, the second 200 frames later, which catches a soldier that
    // starts in the right state but then leaves it.
    for (int frames : {0, 200}) {
        Step(frames);
        for (const auto& [soldier, state] : poses) {
            std::string path = std::string("Soldiers/") + soldier + ".Animator.CurrentState";
            EXPECT_EQ(Ok({{"cmd", "call"}, {"path", path}})["value"], state)
                << soldier << " after " << frames;
        }
    }
}

TEST_F(Showroom, ControlsAnswerThePointer) {
    ASSERT_TRUE(started);
    const std::string panel = kPanel;
    Step(2);
    // Kept as a constant so that the same question is asked before and after the click; the first
    // answer proves the object was hidden to begin with.
    const Json shown = {{"cmd", "get"}, {"path", panel + "/Press/Done"}};
    EXPECT_EQ(Ok(shown)["activeInHierarchy"], false);
    Click(panel + "/Press/Button");
    EXPECT_EQ(Ok(shown)["activeInHierarchy"], true) << "the button showed its answer";

    const std::string toggles = panel + "/Quality/Options/";
    EXPECT_EQ(Get(toggles + "Medium.Toggle.isOn"), true);
    Click(toggles + "High");
    EXPECT_EQ(Get(toggles + "High.Toggle.isOn"), true);
    EXPECT_EQ(Get(toggles + "Medium.Toggle.isOn"), false) << "the group keeps one toggle on";
    // A plain toggle would go off on a second click; in this group that would leave none on.
    Click(toggles + "High");
    EXPECT_EQ(Get(toggles + "High.Toggle.isOn"), true) << "the last toggle on stays on";
    EXPECT_EQ(Get(toggles + "Low.Toggle.isOn"), false);

    const std::string dropdown = panel + "/Camo/Dropdown";
    Click(dropdown);
    // A click that names no option leaves the choice at 0; the next one names option 3, and the
    // caption must follow the value.
    EXPECT_EQ(Ok({{"cmd", "call"}, {"path", dropdown + ".Dropdown.Value"}})["value"], 0);
    Ok({{"cmd", "click"}, {"path", dropdown}, {"option", 3}});
    EXPECT_EQ(Get(dropdown + ".Dropdown.value"), 3);
    EXPECT_EQ(Get(dropdown + "/Caption.Text.text"), "Kar / Snow");

    // From 70 on a 182-pixel track, 60 pixels to the left take off a third of the range.
    const std::string slider = panel + "/Volume/Slider";
    // The offset applies per frame: 10 frames of -6 make the 60 pixels. 60 / 182 of a range of 100
    // is about 33, so 70 falls to 37.
    Ok({{"cmd", "drag"}, {"path", slider}, {"dx", -6}, {"dy", 0}, {"frames", 10}});
    EXPECT_NEAR(Get(slider + ".Slider.value").get<double>(), 37, 1.0);

    const std::string field = panel + "/Touch/Field";
    Ok({{"cmd", "drag"}, {"path", field}, {"dx", 4}, {"dy", -3}, {"frames", 5}});
    EXPECT_EQ(Get(field + ".TouchField.pressed"), true);
    // The field reports the movement of one frame, (4, -3), not the sum of (20, -15) over the five
    // frames.
    EXPECT_EQ(Get(field + ".TouchField.drag"), Json::array({4.0, -3.0}));
}

TEST_F(Showroom, ScreenshotShowsSkyFieldAndPanelAndFollowsAClick) {
    ASSERT_TRUE(started);
    Step(30);
    if (!Shoot()) {
        GTEST_SKIP() << "no GL context for screenshots here";
    }
    ASSERT_EQ(width, 1280);
    ASSERT_EQ(height, 720);
    // Colours are compared by channel with a margin rather than to exact values, so small
    // differences in shading between drivers do not matter.
    Rgb sky = At(420, 8);
    EXPECT_GT(sky.b, sky.r + 60) << "blue sky at the top";
    Rgb grass = At(450, 700);
    EXPECT_GT(grass.g, grass.r);
    EXPECT_GT(grass.g, grass.b + 20) << "green field at the bottom";
    Rgb panel = At(1250, 565);
    EXPECT_LT(std::max({panel.r, panel.g, panel.b}), 60) << "the dark panel over the field";
    std::set<int> colours;
    // Every eighth pixel both ways gives 160 * 90 = 14400 samples, plenty for a count of colours.
    for (int y = 0; y < height; y += 8) {
        for (int x = 0; x < width; x += 8) {
            Rgb p = At(x, y);
            // Reduces each channel to 16 steps and packs the three into one number, so near-equal
            // shades count once: (200, 100, 50) becomes 12, 6, 3, packed as 3171.
            colours.insert((p.r / 16) << 8 | (p.g / 16) << 4 | (p.b / 16));
        }
    }
    EXPECT_GT(colours.size(), 100u) << "soldiers, props and controls, not one flat colour";

    const std::string check = std::string(kPanel) + "/Quality/Options/High/Check";
    // Read before the second Shoot, which overwrites the buffer.
    Rgb off = AtCentreOf(check);
    Click(std::string(kPanel) + "/Quality/Options/High");
    // An assertion now, not a skip: the first shot has shown that drawing works here.
    ASSERT_TRUE(Shoot());
    Rgb on = AtCentreOf(check);
    EXPECT_LT(off.g, 60) << "no check mark before the click";
    EXPECT_GT(on.g, 150) << "the check mark shows after it";
}

}  // namespace
