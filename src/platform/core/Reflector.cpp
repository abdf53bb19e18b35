#include "platform/core/Reflector.h"

#include "platform/core/LiveSceneContext.h"

namespace kestrova {

Reflector Reflector::Of(Component& component) {
    Reflector r;
    component.Reflect(r);
    return r;
}

const Reflector::FieldEntry* Reflector::FindField(std::string_view name) const {
    for (const FieldEntry& f : fields_) {
        if (f.name == name) {
            return &f;
        }
    }
    return nullptr;
}

const Reflector::MethodEntry* Reflector::FindMethod(std::string_view name) const {
    for (const MethodEntry& m : methods_) {
        if (m.name == name) {
            return &m;
        }
    }
    return nullptr;
}

uint64_t StartRoutineByName(Component& component, std::string_view name, const Json& args,
                            std::string& error) {
    Reflector r = Reflector::Of(component);
    const Reflector::MethodEntry* method = r.FindMethod(name);
    if (!method) {
        error = "\"" + std::string(component.TypeName()) + "\" has no routine \"" + std::string(name) + "\"";
        return 0;
    }
    LiveSceneContext ctx(component.GetEngine());
    CallResult result;
    if (!method->invoke(component, args, ctx, result, error)) {
        return 0;
    }
    if (!result.routine.Valid()) {
        error = "\"" + std::string(name) + "\" is not a routine";
        return 0;
    }
    return component.StartRoutine(std::move(result.routine));
}

}  // namespace kestrova
