/*
 * Hands the reflector the call list inside each of the three pointer events under its own name.
 */
#include "platform/ui/PointerEvents.h"

#include "platform/core/Reflector.h"

namespace kestrova {

void PointerEvents::Reflect(Reflector& r) {
    r.Field("onPointerDown", onPointerDown.calls);
    r.Field("onPointerUp", onPointerUp.calls);
    r.Field("onPointerClick", onPointerClick.calls);
}

}  // namespace kestrova
