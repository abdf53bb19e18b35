#pragma once

#include <string>

#include "platform/core/FieldTraits.h"
#include "platform/core/Json.h"
#include "platform/core/Ref.h"

namespace kestrova {

class Engine;

// One operation bound in a scene to a control's event: the named operation of a component on a
// target object. Written in scene files as
//   {"target": "Sistem", "component": "Menu", "method": "Menucu", "argument": 5}
// ("argument" optional). An operation that takes one argument receives `argument` when it is set,
// otherwise the value the event carries (a toggle's bool, a slider's float, a drop-down's int).
struct UiCall {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    Json argument;  // null: none

    // Calls it; false with `error` set when the target, component or operation is gone or the
    // argument does not fit. `value` is the event's value (null when it has none).
    bool Invoke(Engine& engine, const Json& value, std::string& error) const;
};

template <>
struct FieldTraits<UiCall> {
    static constexpr const char* kName = "call";
    // Checks at load time that the component and the operation exist and take at most one argument.
    static bool Read(UiCall& f, const Json& v, ReflectContext& ctx, std::string& error);
    static Json Write(const UiCall& f, const ReflectContext& ctx);
    static void Copy(UiCall& dst, const UiCall& src, const ReflectContext& ctx) {
        dst = src;
        FieldTraits<Ref<GameObject>>::Copy(dst.target, src.target, ctx);
    }
};

}  // namespace kestrova
