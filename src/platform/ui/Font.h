#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct stbtt_fontinfo;

namespace kestrova {

// A TrueType font file in memory. Sizes are in pixels per em; glyph numbers are the font's own
// (0 is the font's "missing glyph" shape, which still has a width).
class Font {
public:
    // Null with `error` set when the file cannot be read or is not a font.
    static std::unique_ptr<Font> Load(const std::filesystem::path& file, std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Scale from font units to pixels at `pixelSize`.
    float ScaleFor(float pixelSize) const;
    // Above and below the baseline (descent is positive) and the gap between lines, in pixels.
    float Ascent(float pixelSize) const { return ascent_ * ScaleFor(pixelSize); }
    float Descent(float pixelSize) const { return -descent_ * ScaleFor(pixelSize); }
    float LineHeight(float pixelSize) const { return (ascent_ - descent_ + lineGap_) * ScaleFor(pixelSize); }

    int GlyphIndex(char32_t codepoint) const;
    float Advance(int glyph, float pixelSize) const;
    float Kerning(int left, int right, float pixelSize) const;

    // The glyph's bitmap box at `scale`, relative to the pen on the baseline, y down.
    void GlyphBox(int glyph, float scale, int& x0, int& y0, int& x1, int& y1) const;
    // Rasterises the glyph's coverage (one byte per pixel) into `out`, `stride` bytes per row.
    void Rasterize(int glyph, float scale, unsigned char* out, int width, int height, int stride) const;

private:
    Font() = default;

    std::vector<unsigned char> data_;
    std::unique_ptr<stbtt_fontinfo> info_;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
    mutable std::unordered_map<char32_t, int> glyphs_;
    mutable std::unordered_map<int, int> advances_;  // font units
};

}  // namespace kestrova
