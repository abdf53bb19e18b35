#pragma once

#include "platform/math/Color.h"

namespace kestrova {

// Sky, ambient light and fog of a scene. The defaults are a clear late-morning sky.
struct Atmosphere {
    Color skyTop = {0.30f, 0.52f, 0.82f};
    Color skyHorizon = {0.78f, 0.86f, 0.92f};
    Color ground = {0.42f, 0.44f, 0.40f};
    // Ambient light from above and from below; surfaces blend between them by their slope.
    Color ambientSky = {0.46f, 0.52f, 0.60f};
    Color ambientGround = {0.30f, 0.27f, 0.22f};
    bool fog = true;
    Color fogColor = {0.78f, 0.86f, 0.92f};
    // Distances in world units from the camera where fog begins and where it is complete.
    float fogStart = 25;
    float fogEnd = 140;
};

}  // namespace kestrova
