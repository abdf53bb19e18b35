#pragma once

#include "platform/core/Component.h"

namespace kestrova {

// Clips the drawing and the hit area of its object's descendants to the object's rect (a
// scrolling list's viewport).
class RectMask final : public Component {
    KESTROVA_COMPONENT(RectMask)
};

}  // namespace kestrova
