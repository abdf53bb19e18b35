/*
 * Binds the sky, ambient and fog values of `atmosphere` to the names a Reflector sees; the names
 * are plain strings, so renaming a member does not change them.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/Reflector.h"

namespace kestrova {

void RenderSettings::Reflect(Reflector& r) {
    r.Field("skyTop", atmosphere.skyTop);
    r.Field("skyHorizon", atmosphere.skyHorizon);
    r.Field("ground", atmosphere.ground);
    r.Field("ambientSky", atmosphere.ambientSky);
    r.Field("ambientGround", atmosphere.ambientGround);
    r.Field("fog", atmosphere.fog);
    r.Field("fogColor", atmosphere.fogColor);
    r.Field("fogStart", atmosphere.fogStart);
    r.Field("fogEnd", atmosphere.fogEnd);
}

}  // namespace kestrova
