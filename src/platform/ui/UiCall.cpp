/*
 * Reads, writes and performs operations that a scene binds to a control's event. Read checks the
 * JSON and the binding when the scene loads, and Invoke looks the component up by name again at
 * each call. Both use FindBound, so a binding is held to the same rules at load and when fired.
 */
#include "platform/ui/UiCall.h"

#include "platform/core/CallByName.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LiveSceneContext.h"

namespace kestrova {

namespace {

// The component a call is bound to, checked to list the operation with at most one argument.
Component* FindBound(GameObject& object, const UiCall& call, std::string& error) {
    Component* component = object.GetComponent(call.component);
    if (!component) {
        error = "object \"" + object.Name() + "\" has no component \"" + call.component + "\"";
        return nullptr;
    }
    // A negative arity means that the component lists no such operation.
    int arity = OperationArity(*component, call.method);
    if (arity < 0) {
        error = "\"" + call.component + "\" has no operation \"" + call.method + "\"";
        return nullptr;
    }
    if (arity > 1) {
        error = "\"" + call.component + "." + call.method + "\" takes more than one argument";
        return nullptr;
    }
    return component;
}

}  // namespace

bool UiCall::Invoke(Engine& engine, const Json& value, std::string& error) const {
    GameObject* object = target.Get();
    if (!object) {
        error = "the target of " + component + "." + method + " is gone";
        return false;
    }
    // Checked anew, because the object may have lost the component since the scene was read.
    Component* found = FindBound(*object, *this, error);
    if (!found) {
        return false;
    }
    LiveSceneContext ctx(engine);
    // A fixed argument wins over the event's value: with argument 5, a slider at 0.3 still passes
    // 5. If both are null, 0 is passed.
    const Json& given = !argument.is_null() ? argument : value;
    return CallEventByName(*found, method, given.is_null() ? Json(0) : given, ctx, error);
}

bool FieldTraits<UiCall>::Read(UiCall& f, const Json& v, ReflectContext& ctx, std::string& error) {
    if (!v.is_object()) {
        error = "expected {\"target\", \"component\", \"method\", \"argument\"}";
        return false;
    }
    for (auto& [key, value] : v.items()) {
        // Unknown keys are refused, so a misspelt "argument" is reported instead of being silently
        // dropped.
        if (key != "target" && key != "component" && key != "method" && key != "argument") {
            error = "unknown key \"" + key + "\" in a bound call";
            return false;
        }
    }
    // `v` is const, so [] cannot add a missing key; contains must come first.
    if (!v.contains("component") || !v["component"].is_string() || !v.contains("method") ||
        !v["method"].is_string() || !v.contains("target")) {
        error = "a bound call needs \"target\", and texts \"component\" and \"method\"";
        return false;
    }
    // Filled in separately and moved into `f` at the end, so a failed read leaves `f` as it was.
    UiCall call;
    call.component = v["component"].get<std::string>();
    call.method = v["method"].get<std::string>();
    call.argument = v.value("argument", Json());
    if (!FieldTraits<Ref<GameObject>>::Read(call.target, v["target"], ctx, error)) {
        error = "\"target\": " + error;
        return false;
    }
    // A target can be read without error and still name no object, and FindBound needs one.
    GameObject* object = call.target.Get();
    if (!object) {
        error = "a bound call needs a target object";
        return false;
    }
    if (!FindBound(*object, call, error)) {
        return false;
    }
    f = std::move(call);
    return true;
}

Json FieldTraits<UiCall>::Write(const UiCall& f, const ReflectContext& ctx) {
    Json out{{"target", FieldTraits<Ref<GameObject>>::Write(f.target, ctx)},
             {"component", f.component},
             {"method", f.method}};
    // A null argument is left out, and Read turns the missing key back into null.
    if (!f.argument.is_null()) {
        out["argument"] = f.argument;
    }
    return out;
}

}  // namespace kestrova
