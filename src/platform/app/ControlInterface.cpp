/*
 * Answers JSON commands by looking their names up in a map of handlers. HandleLine refuses deep
 * nesting, parses the line and passes it to Handle, which checks the shape of the command and runs
 * the matching handler. The constructor fills the map with the core commands; those that take a
 * path go on to a ControlPath made for that one call, while "find" searches the scenes itself.
 * Handlers capture `this`, so the object has to stay at its address while they can run. The quit
 * flag joins "quit", the loop in "step" and QuitRequested.
 */
#include "platform/app/ControlInterface.h"

#include "platform/app/ControlPath.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonLimits.h"
#include "platform/core/ObjectPath.h"
#include "platform/core/Reflector.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace kestrova {

namespace {

// Commands whose layers have not registered them yet answer this instead of "unknown command".
const char* const kLayerCommands[][2] = {
    {"tap", "input"},
    {"pointer", "input"},
    {"tapObject", "input"},
    {"click", "user interface"},
    {"press", "user interface"},
    {"release", "user interface"},
    {"drag", "user interface"},
    {"wheel", "user interface"},
    {"screenshot", "renderer"},
};

Json ObjectList(const std::vector<GameObject*>& objects) {
    Json list = Json::array();
    for (GameObject* object : objects) {
        list.push_back({{"path", ObjectPath::Of(*object)}, {"id", object->Id()}});
    }
    return list;
}

// Shown objects of the live scenes that pass `keep`, in scene order.
template <class Keep>
std::vector<GameObject*> ShownObjects(Engine& engine, Keep keep) {
    // The result borrows raw pointers from the scenes' own lists, so it has to be used up before a
    // frame runs or objects are destroyed.
    std::vector<GameObject*> found;
    for (Scene* scene : engine.Scenes().LiveScenes()) {
        for (auto& object : scene->Objects()) {
            if (object->ActiveInHierarchy() && keep(*object)) {
                found.push_back(object.get());
            }
        }
    }
    return found;
}

}  // namespace

// Settles on one key first, then picks the search for it. The loop goes on after a hit, which is
// how {"tag":"a","name":"b"} is refused at "name" instead of quietly searching by tag.
Json ControlInterface::Find(const Json& c) {
    const char* const keys[] = {"tag", "name", "component"};
    const char* key = nullptr;
    for (const char* k : keys) {
        if (!c.contains(k)) {
            continue;
        }
        if (key) {
            return Error("\"find\" takes one of \"tag\", \"name\" or \"component\", not several");
        }
        if (!c[k].is_string()) {
            return Error("\"" + std::string(k) + "\" must be a text");
        }
        key = k;
    }
    if (!key) {
        return Error("\"find\" needs a text \"tag\", \"name\" or \"component\"");
    }
    const std::string& wanted = c[key].get_ref<const std::string&>();
    std::vector<GameObject*> found;
    // Wrapping the literal in a string_view compares characters; a plain == between two C strings
    // would compare addresses.
    if (key == std::string_view("tag")) {
        found = engine_.FindAllWithTag(wanted);
    } else if (key == std::string_view("name")) {
        found = ShownObjects(engine_, [&](const GameObject& o) { return o.Name() == wanted; });
    } else {
        // Without this check a misspelt type would look like a type that no shown object has: an
        // empty list with "ok" true.
        if (!engine_.Types().Find(wanted)) {
            return Error("\"" + wanted + "\" is not a component type");
        }
        found = ShownObjects(engine_, [&](const GameObject& o) { return o.GetComponent(wanted) != nullptr; });
    }
    return Json{{"ok", true}, {"objects", ObjectList(found)}};
}

ControlInterface::ControlInterface(Engine& engine, std::function<void()> stepFrame)
    : engine_(engine), stepFrame_(std::move(stepFrame)) {
    // The core commands go in first, so a later Register under one of their names replaces the
    // core handler.
    RegisterCoreCommands();
}

void ControlInterface::Register(std::string name, Handler handler) {
    handlers_[std::move(name)] = std::move(handler);
}

std::string ControlInterface::HandleLine(std::string_view line) {
    // Refused before parsing: a tree this deep would overflow the stack when copied.
    if (NestsDeeperThan(line, kMaxJsonDepth)) {
        return Error("a command nests arrays and objects deeper than " + std::to_string(kMaxJsonDepth))
            .dump();
    }
    // With exceptions turned off, the parser reports a syntax error as a discarded value, which
    // must be tested before the value is used.
    Json command = Json::parse(line, nullptr, false);
    if (command.is_discarded()) {
        return Error("bad JSON").dump();
    }
    return Handle(command).dump();
}

Json ControlInterface::Handle(const Json& command) {
    if (!command.is_object() || !command.contains("cmd") || !command["cmd"].is_string()) {
        return Error("a command is a JSON object with a text \"cmd\"");
    }
    const std::string& name = command["cmd"].get_ref<const std::string&>();
    auto it = handlers_.find(name);
    if (it != handlers_.end()) {
        return it->second(command);
    }
    // Reached only when no handler has the name, so a layer that registers "tap" takes over from
    // this table without a change here.
    for (const auto& [cmd, layer] : kLayerCommands) {
        if (name == cmd) {
            return Error("not available: \"" + name + "\" needs the " + layer +
                         ", which this host has not started");
        }
    }
    return Error("unknown command \"" + name + "\"");
}

void ControlInterface::RegisterCoreCommands() {
    Register("step", [this](const Json& c) {
        int64_t frames = 1;
        // A missing "frames" keeps the default of 1. WholeNumber has to run before the range
        // tests, because it fills the number they read.
        if (c.contains("frames") && (!WholeNumber(c["frames"], frames) || frames < 0 || frames > 1000000)) {
            return Error("\"frames\" must be a whole number from 0 to 1000000");
        }
        // Quit is tested before each frame: after "quit", a "step" of 5 runs no frame and still
        // answers with the current frame and time.
        for (int64_t i = 0; i < frames && !quit_; ++i) {
            StepFrame();
        }
        return Json{{"ok", true},
                    {"frame", engine_.GetTime().FrameCount()},
                    {"time", engine_.GetTime().GameTime()},
                    {"scene", engine_.Scenes().CurrentIndex()}};
    });
    Register("get", [this](const Json& c) {
        if (!c.contains("path") || !c["path"].is_string()) {
            return Error("\"path\" must be a text");
        }
        return ControlPath(engine_).Get(c["path"].get<std::string>());
    });
    Register("set", [this](const Json& c) {
        // Only the presence of "value" is tested, so null gets through and is judged by the
        // property or field it is meant for.
        if (!c.contains("path") || !c["path"].is_string() || !c.contains("value")) {
            return Error("\"set\" needs a text \"path\" and a \"value\"");
        }
        return ControlPath(engine_).Set(c["path"].get<std::string>(), c["value"]);
    });
    Register("call", [this](const Json& c) {
        if (!c.contains("path") || !c["path"].is_string()) {
            return Error("\"path\" must be a text");
        }
        // Passed on by reference: the arguments are never copied.
        if (!c.contains("args")) {
            return ControlPath(engine_).Call(c["path"].get<std::string>(), Json::array());
        }
        if (!c["args"].is_array()) {
            return Error("\"args\" must be an array");
        }
        return ControlPath(engine_).Call(c["path"].get<std::string>(), c["args"]);
    });
    Register("find", [this](const Json& c) { return Find(c); });
    Register("log", [this](const Json&) {
        return Json{{"ok", true}, {"lines", engine_.GetLog().TakeLines()}};
    });
    Register("focus", [this](const Json& c) {
        if (!c.contains("focused") || !c["focused"].is_boolean()) {
            return Error("\"focused\" must be true or false");
        }
        engine_.SendApplicationFocus(c["focused"].get<bool>());
        return Ok();
    });
    Register("quit", [this](const Json&) {
        // Only the flag changes here, so the command still gets its answer before the run can end.
        quit_ = true;
        return Ok();
    });
}

}  // namespace kestrova
