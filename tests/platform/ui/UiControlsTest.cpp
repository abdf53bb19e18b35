/*
 * Tests the UI controls by feeding pointer events into the input and running frames, as a finger
 * on the screen would. Scenes are either built from JSON, so that loading and binding of
 * operations are tested too, or put together in code. Bound calls end up in a Recorder, whose list
 * of strings shows which operations ran, in what order and with which argument. A queued pointer
 * state takes effect in the next frame, so press, move and release are given frames of their own.
 */
#include "UiFixture.h"

#include <optional>

#include "platform/core/ObjectPath.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/TouchField.h"

namespace kestrova::testing {
namespace {

using ControlsTest = UiTest;

// With both anchors at the parent's lower left corner, the position is a plain offset and
// sizeDelta the plain size. Rect(100, 100, 200, 50) covers x 100 to 300 and y 100 to 150, so a tap
// at (150, 120) hits it.
Json Rect(float x, float y, float w, float h) {
    return Json{{"type", "RectTransform"}, {"anchorMin", {0, 0}},        {"anchorMax", {0, 0}},
                {"pivot", {0, 0}},         {"anchoredPosition", {x, y}}, {"sizeDelta", {w, h}}};
}

// Describes one bound call on the scene's recorder. Without an argument the key is left out
// altogether, which lets a control pass its own value instead.
Json Call(const std::string& method, Json argument = nullptr) {
    Json call{{"target", "Logic"}, {"component", "Recorder"}, {"method", method}};
    if (!argument.is_null()) {
        call["argument"] = argument;
    }
    return call;
}

// A scene with a recorder and, on a canvas, one control described by `components`.
Json SceneWith(Json components) {
    // The names matter: tests look up "Logic" and "Canvas/Control", and Call aims at "Logic".
    Json control{{"name", "Control"}, {"components", std::move(components)}};
    return Json{{"objects",
                 {{{"name", "Logic"}, {"components", {{{"type", "Recorder"}}}}},
                  {{"name", "Canvas"},
                   {"components", {{{"type", "Canvas"}, {"referenceResolution", {800, 600}}}}},
                   {"children", {control}}}}}};
}

TEST_F(ControlsTest, ButtonClickCallsItsBoundOperationsWithTheirArguments) {
    LoadScene(SceneWith({Rect(100, 100, 200, 50),
                         {{"type", "Image"}},
                         {{"type", "Button"}, {"onClick", {Call("Pick", 5), Call("Ping")}}}}));
    auto* recorder = engine.Find("Logic")->GetComponent<Recorder>();
    auto* button = engine.Find("Canvas/Control")->GetComponent<Button>();
    int heard = 0;
    // A listener added in code hears the same click as the operations bound in the scene.
    button->onClick.AddListener([&] { ++heard; });

    Tap({150, 120});
    // Bound calls run in the order in which the scene lists them.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Pick 5", "Ping"}));
    EXPECT_EQ(heard, 1);

    // Down on the button, up elsewhere: no click. Down elsewhere, up on it: no click either.
    input.QueuePointer(0, true, 150, 120);
    Frame();
    // Released outside the button, so the press must not turn into a click.
    input.QueuePointer(0, false, 500, 500);
    Frame();
    input.QueuePointer(0, true, 500, 500);
    Frame();
    input.QueuePointer(0, false, 150, 120);
    Frame();
    EXPECT_EQ(heard, 1);

    button->interactable = false;
    Tap({150, 120});
    EXPECT_EQ(heard, 1) << "a button that is not interactable does nothing";
}

TEST_F(ControlsTest, ABoundCallThatDoesNotFitFailsTheSceneLoadNamingTheField) {
    struct Case {
        Json call;
        std::string error;
    };
    // Each case spoils one part of the call: an unknown method, a component the target lacks, a
    // target that does not exist, a missing component key and a key too many.
    const Case cases[] = {
        {Call("Nope"), "has no operation \"Nope\""},
        {{{"target", "Logic"}, {"component", "Image"}, {"method", "Ping"}}, "has no component \"Image\""},
        {{{"target", "Missing"}, {"component", "Recorder"}, {"method", "Ping"}}, "Missing"},
        {{{"target", "Logic"}, {"method", "Ping"}}, "needs"},
        {{{"target", "Logic"}, {"component", "Recorder"}, {"method", "Ping"}, {"extra", 1}}, "unknown key"},
    };
    for (const Case& c : cases) {
        std::string error;
        Json doc = SceneWith({Rect(0, 0, 10, 10), {{"type", "Button"}, {"onClick", {c.call}}}});
        // Loading fails as a whole and returns null. The message must name the field as well as
        // the cause, so that the faulty entry can be found.
        EXPECT_EQ(SceneLoader(engine).BuildScene(doc, "bad.json", -1, error), nullptr);
        EXPECT_NE(error.find("onClick"), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(ControlsTest, ACallWhoseTargetIsGoneIsLoggedAndTheRestStillRun) {
    LoadScene(SceneWith({Rect(0, 0, 100, 100), {{"type", "Button"}, {"onClick", {Call("Ping")}}}}));
    auto* button = engine.Find("Canvas/Control")->GetComponent<Button>();
    int heard = 0;
    button->onClick.AddListener([&] { ++heard; });
    // The binding was resolved when the scene loaded, so the button now refers to an object that
    // goes away before the click.
    engine.Destroy(*engine.Find("Logic"));
    Frame();
    // Clicks directly without a pointer, since only the calls are of interest here.
    button->Click();
    EXPECT_EQ(heard, 1);
    // Stops the test if the log is empty, because back() on an empty list is undefined.
    ASSERT_FALSE(engine.GetLog().Pending().empty());
    EXPECT_NE(engine.GetLog().Pending().back().find("gone"), std::string::npos);
}

TEST_F(ControlsTest, ToggleGroupSwitchesThePreviousToggleOffBeforeReportingTheNewOne) {
    GameObject& groupObject = Box("Group", {0, 0, 800, 600});
    auto& group = groupObject.AddComponent<ToggleGroup>();
    std::vector<std::string> heard;
    Toggle* toggles[3];
    for (int i = 0; i < 3; ++i) {
        // The toggles stand side by side, 100 units wide, so taps at x = 50, 150 and 250 hit T0,
        // T1 and T2.
        GameObject& o = Box("T" + std::to_string(i), {i * 100.0f, 0, 100, 100}, &groupObject);
        o.AddComponent<Image>();
        GameObject& check = Box("Check", {0, 0, 10, 10}, &o);
        toggles[i] = &o.AddComponent<Toggle>();
        toggles[i]->graphic = &check.AddComponent<Image>();
        toggles[i]->SetGroup(&group);
        // The index is captured by value because the loop variable is gone by the time the
        // listener runs.
        toggles[i]->onValueChanged.AddListener(
            [&heard, i](bool on) { heard.push_back("T" + std::to_string(i) + (on ? " on" : " off")); });
    }
    Frame();
    Tap({50, 50});
    Tap({150, 50});
    // T0 reports off before T1 reports on, so no listener is told of two toggles being on at once.
    EXPECT_EQ(heard, (std::vector<std::string>{"T0 on", "T0 off", "T1 on"}));
    EXPECT_FALSE(toggles[0]->graphic->Enabled());
    EXPECT_TRUE(toggles[1]->graphic->Enabled());

    heard.clear();
    Tap({150, 50});
    EXPECT_TRUE(toggles[1]->IsOn()) << "the last toggle on stays on";
    EXPECT_TRUE(heard.empty());

    // The group still switches T1 off, but neither toggle tells its listeners.
    toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(toggles[1]->IsOn());

    group.allowSwitchOff = true;
    // With allowSwitchOff set, tapping the toggle that is on turns it off and leaves the group
    // with none.
    Tap({250, 50});
    EXPECT_EQ(heard, (std::vector<std::string>{"T2 off"}));
    EXPECT_FALSE(group.AnyTogglesOn());

    toggles[0]->interactable = false;
    Tap({50, 50});
    EXPECT_FALSE(toggles[0]->IsOn());
}

TEST_F(ControlsTest, ToggleAndSliderPassTheirNewValueToBoundOperations) {
    // Volume has no argument of its own and receives the slider's value, while Pick keeps its
    // fixed 7.
    LoadScene(SceneWith({Rect(100, 100, 200, 20),
                         {{"type", "Slider"},
                          {"minValue", 0},
                          {"maxValue", 10},
                          {"wholeNumbers", true},
                          {"onValueChanged", {Call("Volume"), Call("Pick", 7)}}},
                         {{"type", "Image"}}}));
    auto* recorder = engine.Find("Logic")->GetComponent<Recorder>();
    auto* slider = engine.Find("Canvas/Control")->GetComponent<Slider>();
    Frame();
    // Down at 30 % of the way, then a drag to 76 %: whole numbers 3, then 8.
    input.QueuePointer(0, true, 160, 110);
    Frame();
    // The slider starts at x = 100 and is 200 wide: 160 gives 60 / 200 * 10 = 3, and 252 gives
    // 7.6, rounded to 8. The pointer is above the slider by now, but the drag goes on.
    input.QueuePointer(0, true, 252, 130);
    Frame();
    input.QueuePointer(0, false, 252, 130);
    Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 8);
    // The release at the same place adds no further calls.
    EXPECT_EQ(recorder->calls,
              (std::vector<std::string>{"Volume 3.000000", "Pick 7", "Volume 8.000000", "Pick 7"}));

    recorder->calls.clear();
    // Limited to the maximum of 10, a change from 8 that reports to both bound calls. Setting 10
    // again changes nothing, so the count stays at 2.
    slider->SetValue(25);
    EXPECT_FLOAT_EQ(slider->Value(), 10);
    slider->SetValue(10);
    EXPECT_EQ(recorder->calls.size(), 2u) << "only changes are reported";

    LoadScene(SceneWith({Rect(0, 0, 100, 100), {{"type", "Toggle"}, {"onValueChanged", {Call("Flag")}}}}));
    // The newly loaded scene has its own recorder, so the pointer has to be fetched again.
    recorder = engine.Find("Logic")->GetComponent<Recorder>();
    Frame();
    Tap({50, 50});
    Tap({50, 50});
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Flag on", "Flag off"}));
}

TEST_F(ControlsTest, SliderFillAndHandleFollowTheValue) {
    GameObject& sliderObject = Box("Slider", {0, 0, 200, 20});
    GameObject& fill = Box("Fill", {0, 0, 0, 0}, &sliderObject);
    GameObject& area = Box("Area", {0, 0, 200, 20}, &sliderObject);
    // The handle is a child of the area, so its anchors are fractions of the area and not of the
    // slider.
    GameObject& handle = Box("Handle", {0, 0, 10, 20}, &area);
    auto& slider = sliderObject.AddComponent<Slider>();
    slider.fillRect = fill.GetComponent<RectTransform>();
    slider.handleRect = handle.GetComponent<RectTransform>();
    slider.SetValue(0.25f);
    ui.RefreshLayout();
    // The slider's range is left at its default, where the value 0.25 is also the fraction of the
    // way.
    EXPECT_EQ(fill.GetComponent<RectTransform>()->anchorMax.x, 0.25f);
    EXPECT_EQ(handle.GetComponent<RectTransform>()->anchorMin.x, 0.25f);
    // Halfway along 200 units is x = 100, and y = 10 is the middle of the height.
    EXPECT_EQ(slider.ScreenPointOf(0.5f), Vec2(100, 10));
}

TEST_F(ControlsTest, DropdownOpensChoosesAnOptionAndReportsItsIndex) {
    LoadScene(SceneWith({Rect(100, 400, 200, 30),
                         {{"type", "Image"}},
                         {{"type", "Dropdown"},
                          {"options", {"Yüksek", "Orta", "Düşük", "Çok Düşük"}},
                          {"onValueChanged", {Call("Pick")}}}}));
    auto* recorder = engine.Find("Logic")->GetComponent<Recorder>();
    auto* dropdown = engine.Find("Canvas/Control")->GetComponent<Dropdown>();
    Frame();
    Tap({150, 410});
    ASSERT_TRUE(dropdown->IsExpanded());
    // Rows are as high as the control and stack below its lower edge at 400: option 0 starts at
    // 370, option 1 at 340 and option 2 at 310.
    EXPECT_EQ(dropdown->OptionRect(2), UiRect(100, 310, 200, 30)) << "options open downwards";
    Tap(dropdown->OptionRect(2).Center());
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 2);
    // The bound call has no argument, so it gets the index of the chosen option.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Pick 2"}));

    // A tap away from an open list closes it and reaches nothing else.
    Tap({150, 410});
    Tap({700, 100});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 2);

    dropdown->ClearOptions();
    dropdown->SetValue(3);
    EXPECT_EQ(dropdown->Value(), 0) << "no options leave the value at 0";
}

// The colour of the first quad drawn over `rect`, or none.
std::optional<Color> QuadColorAt(const OverlayDrawList& list, const UiRect& rect) {
    // Takes the vertices in fours, with the first and third as opposite corners. The match is
    // exact, so a quad that is clipped or only overlaps the rectangle is not found.
    for (size_t i = 0; i + 3 < list.vertices.size(); i += 4) {
        const OverlayVertex& corner = list.vertices[i];
        const OverlayVertex& opposite = list.vertices[i + 2];
        if (corner.position == rect.Min() && opposite.position == rect.Max()) {
            return corner.color;
        }
    }
    return std::nullopt;
}

TEST_F(ControlsTest, TheFrameOfAClickDrawsTheDropdownReleasedWithItsListOpen) {
    LoadScene(SceneWith({Rect(100, 400, 200, 30),
                         {{"type", "Image"}},
                         {{"type", "Dropdown"}, {"options", {"Yüksek", "Orta"}}}}));
    auto* dropdown = engine.Find("Canvas/Control")->GetComponent<Dropdown>();
    const UiRect control{100, 400, 200, 30};
    // Runs the engine's whole frame, so the draw list checked afterwards comes from the same frame
    // that handled the pointer.
    auto frame = [this] { engine.Frame(1.0f / 60, true); };
    frame();
    input.QueuePointer(0, true, 150, 410);
    frame();
    EXPECT_EQ(QuadColorAt(ui.DrawList(), control), Color(0.78f, 0.78f, 0.78f, 1)) << "drawn pressed";
    input.QueuePointer(0, false, 150, 410);
    frame();
    ASSERT_TRUE(dropdown->IsExpanded());
    // The frame that handles the release must already draw the new state; a tint left over from
    // the press would show up here.
    EXPECT_EQ(QuadColorAt(ui.DrawList(), control), Color::White()) << "no longer pressed";
    EXPECT_TRUE(QuadColorAt(ui.DrawList(), dropdown->OptionRect(1))) << "the list is open";
}

TEST_F(ControlsTest, TouchFieldReportsTheDragOfItsFingerEachFrameUntilReset) {
    GameObject& area = Box("Area", {0, 0, 400, 300});
    auto& field = area.AddComponent<TouchField>();
    Frame();
    input.QueuePointer(1, true, 100, 100);
    Frame();
    EXPECT_TRUE(field.Pressed());
    // The press itself only sets the starting point, so it counts as no movement.
    EXPECT_EQ(field.Drag(), Vec2(0, 0));

    // The finger may leave the field and still drags it.
    input.QueuePointer(1, true, 108, 97);
    Frame();
    // Measured from the previous frame: 108 - 100 = 8 and 97 - 100 = -3.
    EXPECT_EQ(field.Drag(), Vec2(8, -3));
    input.QueuePointer(1, true, 600, 97);
    Frame();
    // 600 - 108 = 492, although x = 600 is outside the 400 wide field.
    EXPECT_EQ(field.Drag(), Vec2(492, 0));
    Frame();
    EXPECT_EQ(field.Drag(), Vec2(0, 0)) << "a resting finger drags nothing";

    // Finger 1 is still down, yet after the reset its moves must no longer count.
    field.Reset();
    input.QueuePointer(1, true, 620, 97);
    Frame();
    EXPECT_FALSE(field.Pressed());
    EXPECT_EQ(field.Drag(), Vec2(0, 0)) << "after a reset the field waits for a new finger";

    input.QueuePointer(1, false, 620, 97);
    Frame();
    // A different finger that goes down afresh is taken up again, and its drag starts from its own
    // first point: 55 - 50 = 5.
    input.QueuePointer(2, true, 50, 50);
    Frame();
    input.QueuePointer(2, true, 55, 50);
    Frame();
    EXPECT_EQ(field.Drag(), Vec2(5, 0));
    input.QueuePointer(2, false, 55, 50);
    Frame();
    EXPECT_FALSE(field.Pressed());
    EXPECT_EQ(field.Drag(), Vec2(0, 0));

    area.SetActive(false);
    input.QueuePointer(3, true, 50, 50);
    Frame();
    EXPECT_FALSE(field.Pressed()) << "a hidden field is not touched";
}

TEST_F(ControlsTest, PointerDownAndUpReachTheControlWhereverTheFingerIsLifted) {
    LoadScene(SceneWith({Rect(0, 0, 100, 100),
                         {{"type", "Image"}},
                         {{"type", "PointerEvents"},
                          {"onPointerDown", {Call("Pick", 1)}},
                          {"onPointerUp", {Call("Pick", 0)}}}}));
    auto* recorder = engine.Find("Logic")->GetComponent<Recorder>();
    Frame();
    input.QueuePointer(0, true, 50, 50);
    Frame();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Pick 1"}));
    // Lifted far outside the control, which must still hear of it because the press began there.
    // The arguments 1 and 0 tell the two events apart.
    input.QueuePointer(0, false, 500, 500);
    Frame();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Pick 1", "Pick 0"}));
}

TEST_F(ControlsTest, ACopiedButtonCallsIntoItsOwnCopy) {
    // A list item template whose button talks to a recorder inside the item.
    GameObject& item = Box("Item", {0, 0, 100, 100});
    item.AddComponent<Recorder>();
    auto& button = item.AddComponent<Button>();
    // The call points at the item that holds the button, so a plain copy of that pointer would
    // still lead to the template.
    button.onClick.calls.push_back({&item, "Recorder", "Pick", 4});
    // Instantiate has to turn references within the copied object towards the copy.
    GameObject& copy = engine.Instantiate(item, &canvasObject->GetTransform());
    copy.GetComponent<Button>()->Click();
    // An empty list on the template proves that the copy's click did not reach it.
    EXPECT_TRUE(item.GetComponent<Recorder>()->calls.empty());
    EXPECT_EQ(copy.GetComponent<Recorder>()->calls, (std::vector<std::string>{"Pick 4"}));
}

}  // namespace
}  // namespace kestrova::testing
