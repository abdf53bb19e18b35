#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vec2.h"

namespace kestrova {

// A CPU-side RGBA8 image (font atlas, UI image, procedural texture) that the renderer uploads on
// first use and again whenever `version` changes. Owned by whoever made it; it must outlive the
// frames that draw it.
struct OverlayImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, first row at the top
    uint64_t version = 1;
};

// One vertex of the 2D overlay, in screen pixels from the bottom-left corner (y up).
struct OverlayVertex {
    Vec2 position;
    Vec2 uv;
    Color color;
};

// Triangles sharing one texture (null: plain colour) and one clip rectangle (in pixels).
struct OverlayBatch {
    const OverlayImage* texture = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clip = false;
    float clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
};

// What the user interface draws over the 3D view in one frame, back to front.
struct OverlayDrawList {
    std::vector<OverlayVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<OverlayBatch> batches;

    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

}  // namespace kestrova
