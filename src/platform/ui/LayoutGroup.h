#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vec2.h"

namespace kestrova {

// Lines up the active children of its object from the top-left corner: in a row, in a column, or
// in a grid of `columns` columns. It drives the children's anchors, pivots and positions (and
// their sizes when `cellSize` is set) in every layout pass, so lists made by code need no
// placement of their own.
class LayoutGroup final : public Component {
    KESTROVA_COMPONENT(LayoutGroup)

public:
    void Reflect(Reflector& r) override;

    bool vertical = false;
    // More than 0: a grid with this many cells per row (per column when vertical).
    int columns = 0;
    Vec2 padding;  // left, top
    Vec2 spacing;
    Vec2 cellSize;  // (0, 0): every child keeps its own size

    // Positions the children of the owner; called by the layout pass before they are placed.
    // Returns the size the arranged children cover, padding included on both sides.
    Vec2 Arrange();
};

}  // namespace kestrova
