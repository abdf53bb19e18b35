/*
 * Builds a component's field and operation list by having its Reflect fill a fresh Reflector, then
 * finds entries by name with a linear scan.
 */
#include "platform/core/Reflector.h"

namespace kestrova {

Reflector Reflector::Of(Component& component) {
    Reflector r;
    component.Reflect(r);
    return r;
}

Reflector Reflector::OperationOf(Component& component, std::string_view name) {
    Reflector r;
    // Set before Reflect runs, because Field and Method consult it as they are called.
    r.operation_ = name;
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

}  // namespace kestrova
