/*
 * Runs a component's operation from its name and JSON arguments. The other calling functions end
 * in the CallByName that takes a context: it finds the method through Reflector, invokes it and
 * starts the routine it may return. CallEventByName first fits the argument list to the
 * operation's arity, and StartRoutineByName first checks that the name is a routine. A caller
 * without a context gets one over the live scenes.
 */
#include "platform/core/CallByName.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/LiveSceneContext.h"
#include "platform/core/Reflector.h"

namespace kestrova {

namespace {

std::string Where(const Component& component, std::string_view operation) {
    return std::string(component.TypeName()) + "." + std::string(operation);
}

std::string NoOperation(const Component& component, std::string_view operation) {
    return "\"" + std::string(component.TypeName()) + "\" has no operation \"" + std::string(operation) +
           "\"";
}

}  // namespace

bool CallByName(Component& component, std::string_view operation, const Json& args, ReflectContext& ctx,
                CallOutcome& out, std::string& error) {
    Reflector r = Reflector::OperationOf(component, operation);
    const Reflector::MethodEntry* method = r.FindMethod(operation);
    if (!method) {
        error = NoOperation(component, operation);
        return false;
    }
    // A routine's body runs only when it is started, so refusing here calls nothing.
    if (method->routine && !component.Owner().ActiveInHierarchy()) {
        error = Where(component, operation) + ": \"" + component.Owner().Name() +
                "\" is hidden, so its routine cannot start";
        return false;
    }
    // Collected in a local, so a failed invoke leaves `out` as the caller passed it.
    CallResult result;
    if (!method->invoke(component, args, ctx, result, error)) {
        error = Where(component, operation) + ": " + error;
        return false;
    }
    out.value = std::move(result.value);
    // The routine runs to its first wait inside this call, so part of its body has run when the id
    // comes back. An operation that gives no valid routine yields 0.
    out.routine = result.routine.Valid() ? component.StartRoutine(std::move(result.routine)) : 0;
    return true;
}

bool CallByName(Component& component, std::string_view operation, const Json& args, std::string& error) {
    LiveSceneContext ctx(component.GetEngine());
    CallOutcome out;
    return CallByName(component, operation, args, ctx, out, error);
}

int OperationArity(Component& component, std::string_view operation) {
    Reflector r = Reflector::OperationOf(component, operation);
    const Reflector::MethodEntry* method = r.FindMethod(operation);
    return method ? static_cast<int>(method->arity) : -1;
}

bool CallEventByName(Component& component, std::string_view operation, const Json& argument,
                     ReflectContext& ctx, std::string& error) {
    // An unknown operation has arity -1, passes this check with an empty argument list and is
    // reported by CallByName.
    int arity = OperationArity(component, operation);
    if (arity > 1) {
        error = Where(component, operation) + " takes more than one argument";
        return false;
    }
    Json args = arity == 1 ? Json::array({argument}) : Json::array();
    CallOutcome out;
    return CallByName(component, operation, args, ctx, out, error);
}

uint64_t StartRoutineByName(Component& component, std::string_view name, const Json& args,
                            std::string& error) {
    {
        // Checked before calling, because CallByName would run an ordinary operation and only then
        // answer 0.
        Reflector r = Reflector::OperationOf(component, name);
        const Reflector::MethodEntry* method = r.FindMethod(name);
        if (!method || !method->routine) {
            error = "\"" + std::string(component.TypeName()) + "\" has no routine \"" + std::string(name) +
                    "\"" + (method ? " (it is not a routine)" : "");
            return 0;
        }
    }
    LiveSceneContext ctx(component.GetEngine());
    CallOutcome out;
    return CallByName(component, name, args, ctx, out, error) ? out.routine : 0;
}

}  // namespace kestrova
