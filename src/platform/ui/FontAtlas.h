#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "platform/render/OverlayDrawList.h"

namespace kestrova {

class Font;

// Where one rasterised glyph sits in the atlas and how it sits on the pen (pixels, y down from
// the baseline, like the font's own boxes).
struct AtlasGlyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int offsetX = 0, offsetY = 0, width = 0, height = 0;
};

// Glyphs of one font rasterised on first use into one white RGBA image whose alpha is the
// coverage. When the image is full it starts over (its version changes), so the glyphs of the
// frame being drawn must be asked for again after `Version` changed.
class FontAtlas {
public:
    explicit FontAtlas(const Font& font, int side = 1024);

    // The glyph at a whole pixel size; null when it cannot fit even in an empty atlas.
    const AtlasGlyph* Glyph(int glyph, int pixelSize);
    const OverlayImage& Image() const { return image_; }
    uint64_t Version() const { return image_.version; }

private:
    bool Reserve(int width, int height, int& x, int& y);
    void Restart();

    const Font& font_;
    OverlayImage image_;
    std::map<std::pair<int, int>, AtlasGlyph> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace kestrova
