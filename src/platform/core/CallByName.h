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
// the control interface, routines started by name and one game component calling another it knows
// only by name. Hidden objects can be called (as a button may call a hidden panel's operation), but
// a routine cannot start on one: that is an error. False with `error` set when the operation does
// not exist, the arguments do not fit or the routine cannot start; nothing was called then.
bool CallByName(Component& component, std::string_view operation, const Json& args, ReflectContext& ctx,
                CallOutcome& out, std::string& error);

// The same against the live scenes, for game code calling a component of another subsystem.
bool CallByName(Component& component, std::string_view operation, const Json& args, std::string& error);

// How many arguments `operation` of `component` takes; -1 when the component lists no such operation.
int OperationArity(Component& component, std::string_view operation);

// The bound-event form (buttons, toggles, sliders, animation events): an operation that takes one
// argument receives `argument`, one that takes none is called without it. An operation taking more
// than one argument cannot be bound: that is an error.
bool CallEventByName(Component& component, std::string_view operation, const Json& argument,
                     ReflectContext& ctx, std::string& error);

// Starts the waiting routine that `component` registered under `name`, with JSON arguments
// (for example [0.2]), against the live scenes; 0 with `error` set when there is no such routine
// (an operation that is not a routine is not called), the arguments do not fit or the object is
// hidden.
uint64_t StartRoutineByName(Component& component, std::string_view name, const Json& args,
                            std::string& error);

}  // namespace kestrova
