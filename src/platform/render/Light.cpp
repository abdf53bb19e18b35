/*
 * Passes the light's colour, strength and shadow switch to a Reflector by name.
 */
#include "platform/render/Light.h"

#include "platform/core/Reflector.h"

namespace kestrova {

void Light::Reflect(Reflector& r) {
    r.Field("color", color);
    r.Field("intensity", intensity);
    r.Field("shadows", shadows);
}

}  // namespace kestrova
