#include "platform/render/RenderSettings.h"

#include "platform/core/Reflector.h"

namespace kestrova {

void RenderSettings::Reflect(Reflector& r) {
    r.Field("skyTop", skyTop);
    r.Field("skyHorizon", skyHorizon);
    r.Field("ground", ground);
    r.Field("ambientSky", ambientSky);
    r.Field("ambientGround", ambientGround);
    r.Field("fog", fog);
    r.Field("fogColor", fogColor);
    r.Field("fogStart", fogStart);
    r.Field("fogEnd", fogEnd);
}

}  // namespace kestrova
