/*
 * Reflects the colour and pointer flag but leaves `tint` out.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Reflector.h"

namespace kestrova {

void Graphic::Reflect(Reflector& r) {
    r.Field("color", color);
    r.Field("raycastTarget", raycastTarget);
}

}  // namespace kestrova
