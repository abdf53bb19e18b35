#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Json.h"

namespace kestrova {

class Component;
class ReflectContext;

// What a call by name gave back: the operation's result as JSON (null for none) and the id of the
// waiting routine it started (0 for none).
struct CallOutcome {
    Json value;
    uint64_t routine = 0;
};

// Calls the bindable operation `operation` that `component` lists in Reflect, with `args` (a JSON
// array read by the operation's parameter types through `ctx`). An operation that returns a waiting
// routine has it started on the component. The one path behind bound UI events, animation events,
// the control interface, delayed calls by name and one game component calling another it knows
// only by name. Hidden objects can be called (as a button may call a hidden panel's operation), but
// a routine cannot start on one: that is an error. False with `error` set when the operation does
// not exist, the arguments do not fit or the routine cannot start; nothing was called then, except
// in the last case.
bool CallByName(Component& component, std::string_view operation, const Json& args, ReflectContext& ctx,
                CallOutcome& out, std::string& error);

// The same against the live scenes, for game code calling a component of another subsystem.
bool CallByName(Component& component, std::string_view operation, const Json& args, std::string& error);

}  // namespace kestrova
