/*
 * Packs glyph bitmaps into a square image from left to right on shelves stacked downwards. `Glyph`
 * returns a cached entry or measures, reserves, rasterises and records a new one. When no space is
 * left, `Restart` wipes everything and packing begins again. Changes to the pixels raise the
 * image's version, which is how a texture copy is found to be stale.
 */
#include "platform/ui/FontAtlas.h"

#include <algorithm>
#include <vector>

#include "platform/ui/Font.h"

namespace kestrova {

namespace {
constexpr int kPadding = 1;
}

FontAtlas::FontAtlas(const Font& font, int side) : font_(font) {
    image_.width = side;
    image_.height = side;
    image_.rgba.assign(static_cast<size_t>(side) * side * 4, 0);
    for (size_t i = 0; i < image_.rgba.size(); i += 4) {
        image_.rgba[i] = image_.rgba[i + 1] = image_.rgba[i + 2] = 255;
    }
    // A solid corner texel lets plain quads share the atlas batch.
    image_.rgba[3] = 255;
    // Starts past the solid texel and leaves a blank one beside it, so filtering does not bleed it
    // into a glyph.
    shelfX_ = 2;
}

void FontAtlas::Restart() {
    for (size_t i = 3; i < image_.rgba.size(); i += 4) {
        image_.rgba[i] = 0;
    }
    image_.rgba[3] = 255;
    glyphs_.clear();
    shelfX_ = 2;
    shelfY_ = 0;
    shelfHeight_ = 0;
    ++image_.version;
}

bool FontAtlas::Reserve(int width, int height, int& x, int& y) {
    if (width + kPadding > image_.width || height + kPadding > image_.height) {
        return false;
    }
    // At side 1024, a 30 wide glyph at x 1000 would end at 1031 with padding, so it opens a new
    // shelf below the tallest glyph of this one.
    if (shelfX_ + width + kPadding > image_.width) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + kPadding > image_.height) {
        return false;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, height + kPadding);
    return true;
}

const AtlasGlyph* FontAtlas::Glyph(int glyph, int pixelSize) {
    auto key = std::make_pair(glyph, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        return &it->second;
    }
    float scale = font_.ScaleFor(static_cast<float>(pixelSize));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    font_.GlyphBox(glyph, scale, x0, y0, x1, y1);
    int width = x1 - x0, height = y1 - y0;
    AtlasGlyph entry;
    entry.offsetX = x0;
    entry.offsetY = y0;
    // A glyph without pixels, such as a space, is cached with zero size and takes no room.
    if (width > 0 && height > 0) {
        int x = 0, y = 0;
        if (!Reserve(width, height, x, y)) {
            // Clears the glyph map, so pointers returned earlier dangle and their texture
            // coordinates no longer hold.
            Restart();
            if (!Reserve(width, height, x, y)) {
                return nullptr;
            }
        }
        std::vector<unsigned char> coverage(static_cast<size_t>(width) * height);
        font_.Rasterize(glyph, scale, coverage.data(), width, height, width);
        for (int row = 0; row < height; ++row) {
            for (int col = 0; col < width; ++col) {
                // Only alpha is written: texel (2, 0) has its alpha at byte 11.
                size_t at = (static_cast<size_t>(y + row) * image_.width + (x + col)) * 4 + 3;
                image_.rgba[at] = coverage[static_cast<size_t>(row) * width + col];
            }
        }
        auto side = static_cast<float>(image_.width);
        entry.u0 = x / side;
        entry.v0 = y / side;
        entry.u1 = (x + width) / side;
        entry.v1 = (y + height) / static_cast<float>(image_.height);
        entry.width = width;
        entry.height = height;
        ++image_.version;
    }
    // Map nodes do not move, so the pointer survives later insertions until a restart.
    return &glyphs_.emplace(key, entry).first->second;
}

}  // namespace kestrova
