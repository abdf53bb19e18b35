#pragma once

#include "platform/math/Color.h"
#include "platform/render/OverlayDrawList.h"
#include "platform/ui/UiRect.h"

namespace kestrova {

// Appends screen-space quads to an overlay draw list, merging neighbours that share a texture
// and a clip rectangle into one batch. The list must outlive the painter.
class UiPainter {
public:
    explicit UiPainter(OverlayDrawList& list) : list_(list) {}

    // Quads after this call are clipped to `rect` (screen pixels); `clip` false ends clipping.
    void SetClip(bool clip, const UiRect& rect = {});
    void Fill(const UiRect& rect, Color color) { Quad(rect, color, nullptr, 0, 0, 1, 1); }
    // A textured quad. (u0, v0) is the texture point at the rect's top-left corner and (u1, v1)
    // the one at its bottom-right corner; v grows downwards, like the image rows.
    void Quad(const UiRect& rect, Color color, const OverlayImage* texture, float u0, float v0, float u1,
              float v1);

private:
    OverlayBatch& BatchFor(const OverlayImage* texture);

    OverlayDrawList& list_;
    bool clip_ = false;
    UiRect clipRect_;
};

}  // namespace kestrova
