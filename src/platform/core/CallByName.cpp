#include "platform/core/CallByName.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/LiveSceneContext.h"
#include "platform/core/Reflector.h"

namespace kestrova {

bool CallByName(Component& component, std::string_view operation, const Json& args, ReflectContext& ctx,
                CallOutcome& out, std::string& error) {
    Reflector r = Reflector::Of(component);
    const Reflector::MethodEntry* method = r.FindMethod(operation);
    std::string where = std::string(component.TypeName()) + "." + std::string(operation);
    if (!method) {
        error = "\"" + std::string(component.TypeName()) + "\" has no operation \"" + std::string(operation) +
                "\"";
        return false;
    }
    CallResult result;
    if (!method->invoke(component, args, ctx, result, error)) {
        error = where + ": " + error;
        return false;
    }
    out.value = std::move(result.value);
    out.routine = 0;
    if (!result.routine.Valid()) {
        return true;
    }
    if (!component.Owner().ActiveInHierarchy()) {
        error = where + ": \"" + component.Owner().Name() + "\" is hidden, so its routine cannot start";
        return false;
    }
    out.routine = component.StartRoutine(std::move(result.routine));
    return true;
}

bool CallByName(Component& component, std::string_view operation, const Json& args, std::string& error) {
    LiveSceneContext ctx(component.GetEngine());
    CallOutcome out;
    return CallByName(component, operation, args, ctx, out, error);
}

}  // namespace kestrova
