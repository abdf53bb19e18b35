/*
 * Wraps stb_truetype to load a font file and answer glyph metric and bitmap queries. `Load` reads
 * the whole file and prepares `info_`, on which the other calls depend. Metrics stay in font units
 * and are scaled per request, so one cached value serves all pixel sizes. The lookup caches are
 * filled from const methods, so calls from several threads need outside locking.
 */
#include "platform/ui/Font.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace kestrova {

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read font " + file.string();
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    font->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    font->info_ = std::make_unique<stbtt_fontinfo>();
    // An empty file is turned into a failed offset so that stb_truetype never reads from an empty
    // buffer.
    int offset = font->data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
    // `info_` keeps a pointer into `data_`, so the bytes must stay unchanged for as long as the
    // font lives.
    if (offset < 0 || !stbtt_InitFont(font->info_.get(), font->data_.data(), offset)) {
        error = file.string() + " is not a TrueType font";
        return nullptr;
    }
    stbtt_GetFontVMetrics(font->info_.get(), &font->ascent_, &font->descent_, &font->lineGap_);
    return font;
}

// Defined here because the header only declares `stbtt_fontinfo`, and the unique_ptr needs the
// full type to delete it.
Font::~Font() = default;

float Font::ScaleFor(float pixelSize) const {
    return stbtt_ScaleForMappingEmToPixels(info_.get(), pixelSize);
}

int Font::GlyphIndex(char32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) {
        return it->second;
    }
    int glyph = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint));
    glyphs_.emplace(codepoint, glyph);
    return glyph;
}

float Font::Advance(int glyph, float pixelSize) const {
    auto it = advances_.find(glyph);
    if (it == advances_.end()) {
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(info_.get(), glyph, &advance, &bearing);
        // With 2048 units per em, an advance of 1024 gives 8 pixels at size 16.
        it = advances_.emplace(glyph, advance).first;
    }
    return static_cast<float>(it->second) * ScaleFor(pixelSize);
}

float Font::Kerning(int left, int right, float pixelSize) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(info_.get(), left, right)) * ScaleFor(pixelSize);
}

void Font::GlyphBox(int glyph, float scale, int& x0, int& y0, int& x1, int& y1) const {
    stbtt_GetGlyphBitmapBox(info_.get(), glyph, scale, scale, &x0, &y0, &x1, &y1);
}

void Font::Rasterize(int glyph, float scale, unsigned char* out, int width, int height, int stride) const {
    stbtt_MakeGlyphBitmap(info_.get(), out, width, height, stride, scale, scale, glyph);
}

}  // namespace kestrova
