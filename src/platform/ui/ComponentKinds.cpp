/*
 * Sorts components into user-interface kinds by their runtime type, casting only when the cache
 * misses.
 */
#include "platform/ui/ComponentKinds.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Selectable.h"

namespace kestrova {

const ComponentKinds::Kinds& ComponentKinds::Of(const Component& component) {
    const std::type_info* type = &typeid(component);
    auto found = known_.find(type);
    if (found != known_.end()) {
        return found->second;
    }
    // Casting pointers yields null on a mismatch; casting references would throw.
    Kinds kinds{dynamic_cast<const Graphic*>(&component) != nullptr,
                dynamic_cast<const Selectable*>(&component) != nullptr,
                dynamic_cast<const PointerHandler*>(&component) != nullptr};
    // Rehashing an unordered_map leaves references to its elements valid, so later insertions
    // don't break this one.
    return known_.emplace(type, kinds).first->second;
}

}  // namespace kestrova
