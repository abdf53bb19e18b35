#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Json.h"
#include "platform/core/LiveSceneContext.h"
#include "platform/core/Reflector.h"

namespace kestrova {

// Reads and writes a field of a companion component known only by its type name, through its
// reflected field list. A missing field reads null and refuses the write.
inline Json ReadFieldByName(Component& component, std::string_view name) {
    Reflector r = Reflector::Of(component);
    const Reflector::FieldEntry* field = r.FindField(name);
    LiveSceneContext ctx(component.GetEngine());
    return field ? field->codec->write(field->field, ctx) : Json();
}

inline bool WriteFieldByName(Component& component, std::string_view name, const Json& value) {
    Reflector r = Reflector::Of(component);
    const Reflector::FieldEntry* field = r.FindField(name);
    if (!field) {
        return false;
    }
    LiveSceneContext ctx(component.GetEngine());
    std::string error;
    return field->codec->read(field->field, value, ctx, error);
}

}  // namespace kestrova
