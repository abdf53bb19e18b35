#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Json.h"

namespace kestrova {

class Engine;

// The JSON-lines control interface of the headless host: one command in, one answer out. It never
// throws and never stops the run on a bad command: every fault is answered with
// {"ok":false,"error":"..."}.
class ControlInterface {
public:
    // Answers one command. The command has already been checked to be an object with a text "cmd".
    using Handler = std::function<Json(const Json& command)>;

    ControlInterface(Engine& engine, std::function<void()> stepFrame);

    // Adds or replaces a command. Modules register theirs when the host sets them up.
    void Register(std::string name, Handler handler);
    bool Has(std::string_view name) const { return handlers_.find(name) != handlers_.end(); }

    Json Handle(const Json& command);
    // Parses one line and answers it as one line of JSON (without the newline).
    std::string HandleLine(std::string_view line);

    // Runs one whole frame of the host (the same frame `step` runs).
    void StepFrame() { stepFrame_(); }
    Engine& GetEngine() { return engine_; }
    bool QuitRequested() const { return quit_; }

    static Json Ok() { return Json{{"ok", true}}; }
    static Json Error(std::string message) { return Json{{"ok", false}, {"error", std::move(message)}}; }

private:
    void RegisterCoreCommands();
    // Shown objects by "tag", "name" or "component" (exactly one of them, a text).
    Json Find(const Json& command);

    Engine& engine_;
    std::function<void()> stepFrame_;
    std::map<std::string, Handler, std::less<>> handlers_;
    bool quit_ = false;
};

}  // namespace kestrova
