/*
 * Collects coloured and textured quads as vertices, indices and batches. SetClip only stores
 * state; each Quad then asks BatchFor for a batch that matches its texture and the current clip.
 */
#include "platform/ui/UiPainter.h"

namespace kestrova {

void UiPainter::SetClip(bool clip, const UiRect& rect) {
    clip_ = clip;
    clipRect_ = rect;
}

OverlayBatch& UiPainter::BatchFor(const OverlayImage* texture) {
    auto sameClip = [this](const OverlayBatch& b) {
        return b.clip == clip_ &&
               (!clip_ || (b.clipX == clipRect_.x && b.clipY == clipRect_.y &&
                           b.clipWidth == clipRect_.width && b.clipHeight == clipRect_.height));
    };
    // Only the last batch is a candidate: joining an earlier one would draw this quad beneath
    // those added in between.
    if (!list_.batches.empty() && list_.batches.back().texture == texture && sameClip(list_.batches.back())) {
        return list_.batches.back();
    }
    OverlayBatch batch;
    batch.texture = texture;
    batch.firstIndex = static_cast<uint32_t>(list_.indices.size());
    batch.clip = clip_;
    if (clip_) {
        batch.clipX = clipRect_.x;
        batch.clipY = clipRect_.y;
        batch.clipWidth = clipRect_.width;
        batch.clipHeight = clipRect_.height;
    }
    list_.batches.push_back(batch);
    return list_.batches.back();
}

void UiPainter::Quad(const UiRect& rect, Color color, const OverlayImage* texture, float u0, float v0,
                     float u1, float v1) {
    // Tested before BatchFor, so a quad that shows nothing does not leave an empty batch behind.
    if (color.a <= 0 || rect.width == 0 || rect.height == 0) {
        return;
    }
    OverlayBatch& batch = BatchFor(texture);
    auto base = static_cast<uint32_t>(list_.vertices.size());
    float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
    // Screen y grows upwards and v downwards, so the bottom corners take v1.
    list_.vertices.push_back({{x0, y0}, {u0, v1}, color});
    list_.vertices.push_back({{x1, y0}, {u1, v1}, color});
    list_.vertices.push_back({{x1, y1}, {u1, v0}, color});
    list_.vertices.push_back({{x0, y1}, {u0, v0}, color});
    // Two triangles sharing a diagonal; with base 4 the indices are 4, 5, 6 and 4, 6, 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
        list_.indices.push_back(base + i);
    }
    batch.indexCount += 6;
}

}  // namespace kestrova
