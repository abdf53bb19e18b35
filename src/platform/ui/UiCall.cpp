#include "platform/ui/UiCall.h"

#include "platform/core/Engine.h"
#include "platform/core/LiveSceneContext.h"
#include "platform/core/Reflector.h"

namespace kestrova {

namespace {

const Reflector::MethodEntry* FindOperation(GameObject& object, const UiCall& call, Component*& component,
                                            Reflector& reflector, std::string& error) {
    component = object.GetComponent(call.component);
    if (!component) {
        error = "object \"" + object.Name() + "\" has no component \"" + call.component + "\"";
        return nullptr;
    }
    reflector = Reflector::Of(*component);
    const Reflector::MethodEntry* method = reflector.FindMethod(call.method);
    if (!method) {
        error = "\"" + call.component + "\" has no bindable operation \"" + call.method + "\"";
        return nullptr;
    }
    if (method->arity > 1) {
        error = "\"" + call.component + "." + call.method + "\" takes more than one argument";
        return nullptr;
    }
    return method;
}

}  // namespace

bool UiCall::Invoke(Engine& engine, const Json& value, std::string& error) const {
    GameObject* object = target.Get();
    if (!object) {
        error = "the target of " + component + "." + method + " is gone";
        return false;
    }
    Component* found = nullptr;
    Reflector reflector;
    const Reflector::MethodEntry* entry = FindOperation(*object, *this, found, reflector, error);
    if (!entry) {
        return false;
    }
    Json args = Json::array();
    if (entry->arity == 1) {
        args.push_back(!argument.is_null() ? argument : !value.is_null() ? value : Json(0));
    }
    LiveSceneContext ctx(engine);
    CallResult result;
    if (!entry->invoke(*found, args, ctx, result, error)) {
        error = component + "." + method + ": " + error;
        return false;
    }
    if (result.routine.Valid()) {
        found->StartRoutine(std::move(result.routine));
    }
    return true;
}

bool FieldTraits<UiCall>::Read(UiCall& f, const Json& v, ReflectContext& ctx, std::string& error) {
    if (!v.is_object()) {
        error = "expected {\"target\", \"component\", \"method\", \"argument\"}";
        return false;
    }
    for (auto& [key, value] : v.items()) {
        if (key != "target" && key != "component" && key != "method" && key != "argument") {
            error = "unknown key \"" + key + "\" in a bound call";
            return false;
        }
    }
    if (!v.contains("component") || !v["component"].is_string() || !v.contains("method") ||
        !v["method"].is_string() || !v.contains("target")) {
        error = "a bound call needs \"target\", and texts \"component\" and \"method\"";
        return false;
    }
    UiCall call;
    call.component = v["component"].get<std::string>();
    call.method = v["method"].get<std::string>();
    call.argument = v.value("argument", Json());
    if (!FieldTraits<Ref<GameObject>>::Read(call.target, v["target"], ctx, error)) {
        error = "\"target\": " + error;
        return false;
    }
    if (GameObject* object = call.target.Get()) {
        Component* component = nullptr;
        Reflector reflector;
        if (!FindOperation(*object, call, component, reflector, error)) {
            return false;
        }
    } else {
        error = "a bound call needs a target object";
        return false;
    }
    f = std::move(call);
    return true;
}

Json FieldTraits<UiCall>::Write(const UiCall& f, const ReflectContext& ctx) {
    Json out{{"target", FieldTraits<Ref<GameObject>>::Write(f.target, ctx)},
             {"component", f.component},
             {"method", f.method}};
    if (!f.argument.is_null()) {
        out["argument"] = f.argument;
    }
    return out;
}

}  // namespace kestrova
