#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/OverlayDrawList.h"

namespace kestrova {

// The colours a pattern uses when its material gives none: base first, darkest last.
std::vector<Color> DefaultCamoPalette(CamoPattern pattern);

// A camouflage image of size x size pixels that repeats seamlessly in both directions.
// `palette` (base colour first) overrides the pattern's own colours; a shorter palette reuses
// its last colour. kNone gives a plain white image.
OverlayImage MakeCamoImage(CamoPattern pattern, const std::vector<Color>& palette, uint32_t seed,
                           int size = 256);

}  // namespace kestrova
