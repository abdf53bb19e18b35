/*
 * Lets control commands act as the player's finger, mouse wheel and keys. A handler checks its
 * JSON, turns a path into a screen point where one is given, queues events in TouchInput and, for
 * whole gestures, steps frames so that the game has reacted before the answer goes out. The
 * commands pointer, press, release and key with "down" just queue, and the caller steps the
 * frames. Pointer events share one finger, so a press lasts until a later event lifts it.
 */
#include "platform/app/InputCommands.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/ControlInterface.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonLimits.h"
#include "platform/core/ObjectPath.h"
#include "platform/core/SceneManager.h"
#include "platform/input/TouchInput.h"
#include "platform/render/Camera.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace kestrova {

namespace {

constexpr int kFinger = 0;
// A drag steps all its frames inside one command, so this bounds how long a single command can
// keep the host busy.
constexpr int kMaxDragFrames = 100000;

Json Point(Vec2 p) {
    return Json::array({p.x, p.y});
}

// The key is tested before it is read, since indexing a constant JSON object with a missing key is
// not allowed. The message takes the command's name from "cmd", which must be a text.
bool ReadNumber(const Json& command, const char* key, float& out, std::string& error) {
    if (!command.contains(key) || !FloatNumber(command[key], out)) {
        error = std::string("\"") + command["cmd"].get<std::string>() + "\" needs a number \"" + key +
                "\" (finite, within float range)";
        return false;
    }
    return true;
}

bool IsWithin(const GameObject& object, const GameObject& other) {
    return &object == &other || object.GetTransform().IsChildOf(other.GetTransform());
}

// The commands share the engine, the fingers and the user interface of one run.
class InputCommands {
public:
    InputCommands(ControlInterface& control, TouchInput& input, UiSystem& ui)
        : control_(control), engine_(control.GetEngine()), input_(input), ui_(ui) {}

    Json Tap(const Json& c) {
        Vec2 p;
        std::string error;
        if (!ReadNumber(c, "x", p.x, error) || !ReadNumber(c, "y", p.y, error)) {
            return ControlInterface::Error(error);
        }
        return TapAt(p);
    }

    Json Pointer(const Json& c) {
        Vec2 p;
        std::string error;
        if (!c.contains("down") || !c["down"].is_boolean()) {
            return ControlInterface::Error("\"pointer\" needs true or false \"down\"");
        }
        if (!ReadNumber(c, "x", p.x, error) || !ReadNumber(c, "y", p.y, error)) {
            return ControlInterface::Error(error);
        }
        // No frame is stepped, so the frame in the answer is the current one and the game sees the
        // event later.
        input_.QueuePointer(kFinger, c["down"].get<bool>(), p.x, p.y);
        return Answer(p);
    }

    // Taps an object of the scene through the main camera, at the screen point where its position
    // appears. Hidden objects and points behind the camera or off the screen are refused before an
    // event is queued.
    Json TapObject(const Json& c) {
        std::string error;
        GameObject* object = ResolvePath(c, error);
        if (!object) {
            return ControlInterface::Error(error);
        }
        if (!object->ActiveInHierarchy()) {
            return ControlInterface::Error(ObjectPath::Of(*object) + " is hidden");
        }
        Camera* camera = Camera::Main(engine_);
        if (!camera) {
            return ControlInterface::Error("there is no main camera");
        }
        Vec3 s = camera->View(engine_.GetScreen()).WorldToScreenPoint(object->GetTransform().Position());
        // Written as a negation so that a depth that is not a number is refused as well.
        if (!(s.z > 0)) {
            return ControlInterface::Error(ObjectPath::Of(*object) + " is behind the main camera");
        }
        const Screen& screen = engine_.GetScreen();
        // The far edges are outside: on a screen 1280 wide, x may be 0 or 1279.5 but not 1280.
        if (s.x < 0 || s.y < 0 || s.x >= screen.Width() || s.y >= screen.Height()) {
            return ControlInterface::Error(ObjectPath::Of(*object) + " is outside the screen");
        }
        return TapAt({s.x, s.y});
    }

    // Without "option" this is one tap at the control's centre. With it, a closed drop-down is
    // tapped open first and the option is tapped next, which takes four frames instead of two.
    Json Click(const Json& c) {
        Vec2 p;
        std::string error;
        GameObject* object = Control(c, p, error);
        if (!object) {
            return ControlInterface::Error(error);
        }
        if (!c.contains("option")) {
            return TapAt(p);
        }
        auto* dropdown = object->GetComponent<Dropdown>();
        if (!dropdown || !c["option"].is_number_integer()) {
            return ControlInterface::Error("\"option\" is a whole number, for a drop-down only");
        }
        // Checked at full width, so that 4294967297 is not taken for option 1.
        int64_t wide = -1;
        WholeNumber(c["option"], wide);
        // With three options, 0 to 2 pass, and -1 and 3 are refused before the drop-down is
        // touched.
        if (wide < 0 || wide >= static_cast<int64_t>(dropdown->options.size())) {
            return ControlInterface::Error("\"option\": the drop-down has no option " + c["option"].dump());
        }
        int option = static_cast<int>(wide);
        if (!dropdown->IsExpanded()) {
            TapAt(p);
        }
        // Asked again because the tap need not have opened it; going on would tap a place where no
        // option is shown.
        if (!dropdown->IsExpanded()) {
            return ControlInterface::Error(ObjectPath::Of(*object) + " did not open");
        }
        return TapAt(dropdown->OptionRect(option).Center());
    }

    // Serves both press and release, without stepping a frame. If the control can still be
    // reached, the finger is lifted at its present centre. If it was pressed at (100, 40) and then
    // hidden, the lift goes to (100, 40). With no earlier press there is no such point, and the
    // error is answered.
    Json Press(const Json& c, bool down) {
        Vec2 p;
        std::string error;
        GameObject* object = Control(c, p, error);
        if (!object) {
            // A finger may always be lifted, even from a control the game has hidden meanwhile.
            if (down || !pressedAt_) {
                return ControlInterface::Error(error);
            }
            p = *pressedAt_;
        }
        input_.QueuePointer(kFinger, down, p.x, p.y);
        // Forgotten on release, so a second release of a hidden control is an error.
        pressedAt_ = down ? std::optional<Vec2>(p) : std::nullopt;
        return Answer(p);
    }

    Json Drag(const Json& c) {
        Vec2 delta;
        std::string error;
        if (!ReadNumber(c, "dx", delta.x, error) || !ReadNumber(c, "dy", delta.y, error)) {
            return ControlInterface::Error(error);
        }
        if (!c.contains("frames") || !c["frames"].is_number_integer() || c["frames"].get<int64_t>() < 1 ||
            c["frames"].get<int64_t>() > kMaxDragFrames) {
            return ControlInterface::Error("\"drag\" needs a whole number \"frames\" from 1 to " +
                                           std::to_string(kMaxDragFrames));
        }
        // Narrowing to int loses nothing after the range check above.
        int frames = c["frames"].get<int>();
        Vec2 from;
        // Looked up after the numbers are checked and before an event is queued, so a refused drag
        // leaves the finger as it was.
        GameObject* object = Control(c, from, error);
        if (!object) {
            return ControlInterface::Error(error);
        }
        // A slider is taken by its handle, so that pressing does not make its value jump.
        if (auto* slider = object->GetComponent<Slider>()) {
            from = slider->ScreenPointOf(slider->Value());
        }
        // The press gets a frame of its own, so the game sees the finger down at the start before
        // it moves.
        input_.QueuePointer(kFinger, true, from.x, from.y);
        control_.StepFrame();
        Vec2 at = from;
        // "dx" and "dy" are per frame, not for the whole way. From (100, 50) with dx 5, dy 0 and 3
        // frames, the finger goes to 105, 110 and 115, and the answer gives 4 frames because the
        // press took one.
        for (int i = 0; i < frames; ++i) {
            at += delta;
            input_.QueuePointer(kFinger, true, at.x, at.y);
            control_.StepFrame();
        }
        // The lift comes with the next frame, so the last frame's drag can still be read.
        input_.QueuePointer(kFinger, false, at.x, at.y);
        Json answer = Answer(at);
        answer["from"] = Point(from);
        answer["frames"] = frames + 1;
        return answer;
    }

    // Turns the mouse wheel over a control (by its path) or at "x", "y", for one frame.
    Json Wheel(const Json& c) {
        Vec2 notches;
        std::string error;
        // ReadNumber also fails when the key is missing, which is allowed here: only a "dx" that
        // is present and unusable is an error. The same holds for "dy", and the test after them
        // asks for at least one.
        if (!ReadNumber(c, "dx", notches.x, error) && c.contains("dx")) {
            return ControlInterface::Error(error);
        }
        if (!ReadNumber(c, "dy", notches.y, error) && c.contains("dy")) {
            return ControlInterface::Error(error);
        }
        if (!c.contains("dx") && !c.contains("dy")) {
            return ControlInterface::Error("\"wheel\" needs a number \"dy\" or \"dx\" (notches)");
        }
        Vec2 at;
        if (c.contains("path")) {
            // Control also fills `at` with the centre, and refuses a control that is covered
            // there.
            if (!Control(c, at, error)) {
                return ControlInterface::Error(error);
            }
        } else if (!ReadNumber(c, "x", at.x, error) || !ReadNumber(c, "y", at.y, error)) {
            return ControlInterface::Error("\"wheel\" needs a text \"path\" or numbers \"x\" and \"y\"");
        }
        input_.QueueWheel(at.x, at.y, notches);
        control_.StepFrame();
        return Answer(at);
    }

    // Presses and releases a key over two frames, as a tap does with a finger; with "down" it only
    // presses or releases, for keys held across frames.
    Json KeyPress(const Json& c) {
        std::optional<Key> key;
        if (c.contains("key") && c["key"].is_string()) {
            key = KeyFromName(c["key"].get_ref<const std::string&>());
        }
        if (!key) {
            std::string names;
            for (std::string_view name : kKeyNames) {
                names += (names.empty() ? "" : ", ") + std::string(name);
            }
            return ControlInterface::Error("\"key\" needs a text \"key\": one of " + names);
        }
        if (c.contains("down") && !c["down"].is_boolean()) {
            return ControlInterface::Error("\"down\" is true or false");
        }
        // A key left down here stays so until a later command releases it, as no release is
        // queued.
        if (c.contains("down")) {
            input_.QueueKey(*key, c["down"].get<bool>());
        } else {
            input_.QueueKey(*key, true);
            control_.StepFrame();
            input_.QueueKey(*key, false);
            control_.StepFrame();
        }
        Json answer = ControlInterface::Ok();
        answer["frame"] = engine_.GetTime().FrameCount();
        return answer;
    }

private:
    Json Answer(Vec2 p) const {
        Json answer = ControlInterface::Ok();
        answer["frame"] = engine_.GetTime().FrameCount();
        answer["point"] = Point(p);
        return answer;
    }

    // Down and up go into separate frames, so the game has one full frame with the finger down.
    // The answer is made after both, so its frame number is the one reached after the tap.
    Json TapAt(Vec2 p) {
        input_.QueuePointer(kFinger, true, p.x, p.y);
        control_.StepFrame();
        input_.QueuePointer(kFinger, false, p.x, p.y);
        control_.StepFrame();
        return Answer(p);
    }

    GameObject* ResolvePath(const Json& c, std::string& error) {
        if (!c.contains("path") || !c["path"].is_string()) {
            error = "\"" + c["cmd"].get<std::string>() + "\" needs a text \"path\"";
            return nullptr;
        }
        // Objects kept in the persistent scene can be named as well as those of the active one.
        return ObjectPath::Resolve({&engine_.Scenes().Active(), &engine_.Scenes().Persistent()},
                                   c["path"].get<std::string>(), error);
    }

    // A shown user-interface object that a finger at its centre would reach; `point` is the centre.
    GameObject* Control(const Json& c, Vec2& point, std::string& error) {
        GameObject* object = ResolvePath(c, error);
        if (!object) {
            return nullptr;
        }
        auto* rect = object->GetComponent<RectTransform>();
        if (!rect) {
            error = ObjectPath::Of(*object) + " is not a user-interface object";
            return nullptr;
        }
        // The layout is brought up to date before the visibility and centre are read, or the point
        // could belong to an earlier arrangement.
        ui_.RefreshLayout();
        if (!ui_.IsShown(*rect)) {
            error = ObjectPath::Of(*object) + " is hidden";
            return nullptr;
        }
        point = rect->ScreenRect().Center();
        GameObject* hit = ui_.HitTest(point);
        // Both directions count as reached. Asking for a button may hit the label inside it, and
        // asking for the label may hit the button around it. Anything else at that point, or
        // nothing, is refused, since the tap would go elsewhere.
        if (!hit || !(IsWithin(*hit, *object) || IsWithin(*object, *hit))) {
            error = ObjectPath::Of(*object) + " cannot be reached at its centre: " +
                    (hit ? ObjectPath::Of(*hit) + " lies on top"
                         : std::string("nothing there takes the pointer"));
            return nullptr;
        }
        return object;
    }

    ControlInterface& control_;
    Engine& engine_;
    TouchInput& input_;
    UiSystem& ui_;
    std::optional<Vec2> pressedAt_;  // where `press` put the finger down
};

}  // namespace

void RegisterInputCommands(ControlInterface& control, TouchInput& input, UiSystem& ui) {
    // The handlers share one object, so release knows where press put the finger. It lives as long
    // as a handler holds it, but keeps plain references to the control interface, the input and
    // the user interface, which must outlive its use.
    auto commands = std::make_shared<InputCommands>(control, input, ui);
    control.Register("tap", [commands](const Json& c) { return commands->Tap(c); });
    control.Register("pointer", [commands](const Json& c) { return commands->Pointer(c); });
    control.Register("tapObject", [commands](const Json& c) { return commands->TapObject(c); });
    control.Register("click", [commands](const Json& c) { return commands->Click(c); });
    control.Register("press", [commands](const Json& c) { return commands->Press(c, true); });
    control.Register("release", [commands](const Json& c) { return commands->Press(c, false); });
    control.Register("drag", [commands](const Json& c) { return commands->Drag(c); });
    control.Register("key", [commands](const Json& c) { return commands->KeyPress(c); });
    control.Register("wheel", [commands](const Json& c) { return commands->Wheel(c); });
}

}  // namespace kestrova
