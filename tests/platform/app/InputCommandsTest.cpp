/*
 * Sends input commands to a small user interface and checks both the answers and what the controls
 * felt. A command puts finger, pointer or wheel input into TouchInput, and an engine frame then
 * delivers it to the controls. Some commands, such as click, drag and wheel, run their own frames
 * through the callback given to ControlInterface; press and pointer leave that to a later step.
 * The tests therefore compare frame counts as well as control state.
 */
#include <gtest/gtest.h>

#include "platform/app/ControlInterface.h"
#include "platform/app/InputCommands.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/TouchInput.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TouchField.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"

using namespace kestrova;

namespace {

// A 1280 x 720 screen with a canvas of the same size holding a button, a slider, a drop-down, a
// touch field, a hold button and a hidden button, all 100 x 40 unless said otherwise.
class InputCommandsTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared: the engine first, then the modules it
    // takes ownership of, then the control interface. The references input and ui point into those
    // modules, so engine must stay declared above them. The callback is how commands advance the
    // engine, by a fixed sixtieth of a second.
    InputCommandsTest()
        : input(engine.AddModule(std::make_unique<TouchInput>(engine))),
          ui(engine.AddModule(std::make_unique<UiSystem>(engine, input))),
          control(engine, [this] { engine.Frame(1.0f / 60, false); }) {
        RegisterUiComponents(engine.Types());
        RegisterInputCommands(control, input, ui);
        // The screen and the canvas reference size are equal, so the positions and sizes below can
        // be read as screen pixels.
        engine.GetScreen().SetSize(1280, 720);
        canvas = &Scene().CreateObject("Canvas");
        canvas->AddComponent<Canvas>().referenceResolution = {1280, 720};
        button = &Control("Button", {100, 100}).AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        slider = &Control("Slider", {300, 100}, {200, 20}).AddComponent<Slider>();
        slider->maxValue = 100;
        slider->SetValue(50);
        dropdown = &Control("Dropdown", {600, 600}).AddComponent<Dropdown>();
        dropdown->options = {"Türkçe", "English"};
        field = &Control("Field", {800, 100}, {300, 300}).AddComponent<TouchField>();
        auto& hold = Control("Hold", {100, 300}).AddComponent<PointerEvents>();
        hold.onPointerDown.AddListener([this] { held = true; });
        hold.onPointerUp.AddListener([this] { held = false; });
        Control("Hidden", {100, 500}).SetActive(false);
        // Covered and Cover fill the same rectangle. Cover is created later and lies on top, and
        // its Image is enough to block a click on the button beneath.
        GameObject& covered = Control("Covered", {300, 500});
        covered.AddComponent<Button>();
        Control("Cover", {300, 500}).AddComponent<Image>();
        Scene().CreateObject("NotUi");
        engine.Frame(1.0f / 60, false);
    }

    // The full type name is needed because this method, also called Scene, hides the type inside
    // the class.
    kestrova::Scene& Scene() { return engine.Scenes().Active(); }
    // With anchors and pivot at {0, 0}, the given position is the rectangle's corner and its
    // centre is position plus half the size. For Button that is 100 + 50 = 150 and 100 + 20 = 120.
    GameObject& Control(const std::string& name, Vec2 at, Vec2 size = {100, 40}) {
        GameObject& o = Scene().CreateObject(name, &canvas->GetTransform());
        auto& rect = o.AddComponent<RectTransform>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.pivot = {0, 0};
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        o.AddComponent<Image>();
        return o;
    }
    Json Run(const Json& command) { return control.Handle(command); }
    uint64_t FrameCount() { return engine.GetTime().FrameCount(); }

    Engine engine;
    TouchInput& input;
    UiSystem& ui;
    ControlInterface control;
    GameObject* canvas;
    Button* button;
    Slider* slider;
    Dropdown* dropdown;
    TouchField* field;
    int clicks = 0;
    bool held = false;
};

TEST_F(InputCommandsTest, BadCommandsAnswerAnErrorAndTouchNothing) {
    struct Case {
        Json command;
        std::string error;
    };
    // Each error is a fragment the answer must contain, so a command refused for the wrong reason
    // also fails. NotUi appears twice: click refuses it for what it is, while tapObject finds it
    // and stops because this fixture has no camera.
    const Case cases[] = {
        {{{"cmd", "click"}, {"path", "Canvas/Nope"}}, "Nope"},
        {{{"cmd", "click"}}, "needs a text \"path\""},
        {{{"cmd", "click"}, {"path", "Canvas/Hidden"}}, "hidden"},
        {{{"cmd", "click"}, {"path", "NotUi"}}, "not a user-interface object"},
        {{{"cmd", "click"}, {"path", "Canvas/Covered"}}, "Canvas/Cover lies on top"},
        {{{"cmd", "click"}, {"path", "Canvas/Button"}, {"option", 1}}, "drop-down only"},
        {{{"cmd", "click"}, {"path", "Canvas/Dropdown"}, {"option", 5}}, "no option 5"},
        // A whole number past 32 bits must not wrap round to option 1.
        {{{"cmd", "click"}, {"path", "Canvas/Dropdown"}, {"option", 4294967297ull}}, "no option 4294967297"},
        {{{"cmd", "click"}, {"path", "Canvas/Dropdown"}, {"option", 18446744073709551615ull}}, "\"option\""},
        {{{"cmd", "click"}, {"path", "Canvas/Dropdown"}, {"option", -1}}, "no option -1"},
        {{{"cmd", "tap"}, {"x", 1e39}, {"y", 10}}, "\"x\""},
        {{{"cmd", "press"}, {"path", "Canvas/Hidden"}}, "hidden"},
        {{{"cmd", "release"}, {"path", "Canvas/Hidden"}}, "hidden"},
        {{{"cmd", "drag"}, {"path", "Canvas/Field"}, {"dx", 1}, {"dy", 0}, {"frames", 0}}, "frames"},
        {{{"cmd", "drag"}, {"path", "Canvas/Field"}, {"dx", "1"}, {"dy", 0}, {"frames", 2}}, "\"dx\""},
        {{{"cmd", "drag"}, {"path", "Canvas/Hidden"}, {"dx", 1}, {"dy", 0}, {"frames", 2}}, "hidden"},
        {{{"cmd", "tap"}, {"x", 10}}, "\"y\""},
        {{{"cmd", "pointer"}, {"x", 10}, {"y", 10}}, "\"down\""},
        {{{"cmd", "tapObject"}, {"path", "NotUi"}}, "no main camera"},
        {{{"cmd", "tapObject"}, {"path", "Nobody"}}, "Nobody"},
    };
    // Taken before the loop to show that a refusal does not run a frame either.
    uint64_t frame = FrameCount();
    for (const Case& c : cases) {
        Json answer = Run(c.command);
        EXPECT_EQ(answer["ok"], false) << c.command.dump();
        EXPECT_NE(answer.value("error", std::string()).find(c.error), std::string::npos)
            << c.command.dump() << " -> " << answer.dump();
    }
    EXPECT_EQ(FrameCount(), frame);
    // Queued input shows up only when a frame runs, so one is run before looking for stray
    // fingers.
    engine.Frame(1.0f / 60, false);
    EXPECT_EQ(input.Fingers().size(), 0u) << "no refused command left a finger behind";
}

TEST_F(InputCommandsTest, ClickTapsTheControlCentreOverTwoFrames) {
    uint64_t frame = FrameCount();
    Json answer = Run({{"cmd", "click"}, {"path", "Canvas/Button"}});
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    // One frame for the finger going down and one for it lifting.
    EXPECT_EQ(answer["frame"], frame + 2);
    EXPECT_EQ(answer["point"], Json::array({150.0, 120.0}));
    EXPECT_EQ(clicks, 1);

    // With an option, a single command has to open the list and pick the entry, and the list must
    // be closed again when it answers.
    answer = Run({{"cmd", "click"}, {"path", "Canvas/Dropdown"}, {"option", 1}});
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_FALSE(dropdown->IsExpanded());
}

TEST_F(InputCommandsTest, PressAndReleaseHoldAControlAcrossStepsOfTheirOwn) {
    uint64_t frame = FrameCount();
    ASSERT_EQ(Run({{"cmd", "press"}, {"path", "Canvas/Hold"}})["ok"], true);
    EXPECT_EQ(FrameCount(), frame);
    // The press is only queued so far; the control hears of it in the next step.
    EXPECT_FALSE(held);
    Run({{"cmd", "step"}, {"frames", 3}});
    EXPECT_TRUE(held);
    // The game hides the button while it is held; the finger can still be lifted.
    engine.Find("Canvas/Hold")->SetActive(false);
    // Release is accepted on a hidden control here because a press is being held on it. The table
    // of bad commands shows the same command refused for a hidden control that was never pressed.
    ASSERT_EQ(Run({{"cmd", "release"}, {"path", "Canvas/Hold"}})["ok"], true);
    engine.Frame(1.0f / 60, false);
    EXPECT_EQ(input.HeldCount(), 0);
}

TEST_F(InputCommandsTest, DragMovesTheFingerEachFrameOnTouchFieldsAndSliders) {
    uint64_t frame = FrameCount();
    Json answer = Run({{"cmd", "drag"}, {"path", "Canvas/Field"}, {"dx", 6}, {"dy", -2}, {"frames", 4}});
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    // Four frames that move the finger plus one more make five, and the answer reports this total,
    // not the number asked for.
    EXPECT_EQ(FrameCount(), frame + 5);
    EXPECT_EQ(answer["frames"], 5);
    // The drag starts at the field's centre, 800 + 150 and 100 + 150. Four moves of (6, -2) then
    // end at 950 + 24 = 974 and 250 - 8 = 242.
    EXPECT_EQ(answer["from"], Json::array({950.0, 250.0}));
    EXPECT_EQ(answer["point"], Json::array({974.0, 242.0}));
    EXPECT_TRUE(field->Pressed());
    // Drag holds the movement of the last frame, not the whole way of (24, -8).
    EXPECT_EQ(field->Drag(), Vec2(6, -2));
    engine.Frame(1.0f / 60, false);
    EXPECT_FALSE(field->Pressed()) << "the finger lifts in the next frame";

    // From the handle at 50: 10 frames of 5 pixels move it 50 pixels, a quarter of the track.
    answer = Run({{"cmd", "drag"}, {"path", "Canvas/Slider"}, {"dx", 5}, {"dy", 0}, {"frames", 10}});
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    // A quarter of the range 0 to 100 is 25, added to the starting 50.
    EXPECT_NEAR(slider->Value(), 75, 1e-3);
}

TEST_F(InputCommandsTest, WheelTurnsOverAControlOrAPointForOneFrame) {
    uint64_t frame = FrameCount();
    Json answer = Run({{"cmd", "wheel"}, {"path", "Canvas/Field"}, {"dy", -3}});
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    EXPECT_EQ(FrameCount(), frame + 1);
    // Must stop the test on failure, since the next lines read element 0, which does not exist in
    // an empty list.
    ASSERT_EQ(input.WheelEvents().size(), 1u) << "the turn is the stepped frame's";
    EXPECT_EQ(input.WheelEvents()[0].position, Vec2(950, 250));
    EXPECT_EQ(input.WheelEvents()[0].notches, Vec2(0, -3));
    answer = Run({{"cmd", "wheel"}, {"x", 10}, {"y", 20}, {"dx", 1}});
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    // The missing dy counts as 0. The old turn of -3 is gone, since wheel events last for one
    // frame.
    EXPECT_EQ(input.WheelEvents()[0].notches, Vec2(1, 0));
    engine.Frame(1.0f / 60, false);
    EXPECT_TRUE(input.WheelEvents().empty());

    // In order: no turn given, a hidden control, a turn given as text, and a turn without a place.
    for (const Json& bad :
         {Json{{"cmd", "wheel"}, {"path", "Canvas/Field"}},
          Json{{"cmd", "wheel"}, {"path", "Canvas/Hidden"}, {"dy", 1}},
          Json{{"cmd", "wheel"}, {"dy", "1"}, {"x", 0}, {"y", 0}}, Json{{"cmd", "wheel"}, {"dy", 1}}}) {
        EXPECT_EQ(Run(bad)["ok"], false) << bad.dump();
    }
}

TEST_F(InputCommandsTest, TapObjectTapsWhereTheMainCameraShowsTheObject) {
    GameObject& eye = Scene().CreateObject("Eye");
    eye.AddComponent<Camera>().isMain = true;
    // The camera looks along positive z, so this object lands in the middle of the screen, 1280 /
    // 2 = 640 and 720 / 2 = 360. Aside, further down, is in front as well but too far to the side
    // to be in view.
    Scene().CreateObject("Ahead").GetTransform().SetPosition({0, 0, 10});
    Scene().CreateObject("Behind").GetTransform().SetPosition({0, 0, -10});
    Scene().CreateObject("Aside").GetTransform().SetPosition({100, 0, 1});

    Json answer = Run({{"cmd", "tapObject"}, {"path", "Ahead"}});
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    EXPECT_NEAR(answer["point"][0].get<double>(), 640, 0.01);
    EXPECT_NEAR(answer["point"][1].get<double>(), 360, 0.01);
    EXPECT_EQ(input.PointerPosition(), Vec2(640, 360));

    EXPECT_NE(Run({{"cmd", "tapObject"}, {"path", "Behind"}}).value("error", "").find("behind"),
              std::string::npos);
    EXPECT_NE(Run({{"cmd", "tapObject"}, {"path", "Aside"}}).value("error", "").find("outside"),
              std::string::npos);
}

TEST_F(InputCommandsTest, PointerSetsTheFingerForTheFramesThatFollow) {
    // The point lies inside Button, which covers 100 to 200 across and 100 to 140 up. Going down
    // and lifting there makes exactly one click.
    ASSERT_EQ(Run({{"cmd", "pointer"}, {"down", true}, {"x", 150}, {"y", 110}})["ok"], true);
    Run({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(input.HeldCount(), 1);
    Run({{"cmd", "pointer"}, {"down", false}, {"x", 150}, {"y", 110}});
    Run({{"cmd", "step"}, {"frames", 1}});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
