#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

class Font;

// How a text fits in its box. Sizes are in the units the caller works in (canvas units or screen
// pixels): `pixelSize` is the font size (one em), `width` and `height` the box.
struct TextSettings {
    float pixelSize = 14;
    float width = 0;
    float height = 0;
    bool wrap = true;
    // 0 upper left, 1 upper centre, 2 upper right, 3 middle left ... 8 lower right.
    int alignment = 0;
    float lineSpacing = 1;
};

struct LaidGlyph {
    char32_t codepoint = 0;
    int glyph = 0;
    float x = 0;  // from the box's left edge
    float advance = 0;
};

struct LaidLine {
    std::vector<LaidGlyph> glyphs;
    float x = 0;         // left edge of the line, from the box's left edge
    float width = 0;     // without trailing spaces
    float baseline = 0;  // from the box's top edge, downwards
};

// Lines of a UTF-8 text: explicit line breaks ("\n"), wrapping at spaces (a word wider than the
// box breaks between letters) and alignment inside the box. Invalid UTF-8 shows as U+FFFD.
class TextLayout {
public:
    // The largest font size text is laid out and drawn at, in pixels or canvas units. Beyond it a glyph
    // no longer fits the font atlas, and sizes from data (a font size of 2147483647, a canvas scale of
    // 1e30) would overflow when turned into whole pixels.
    static constexpr float kMaxPixelSize = 1024;
    // `size` rounded to whole pixels and clamped to [0, kMaxPixelSize] (NaN gives 0), so the result
    // converts to int safely.
    static float WholePixelSize(float size);

    // `settings.pixelSize` is clamped to [0, kMaxPixelSize] first.
    static TextLayout Build(const Font& font, std::string_view utf8, const TextSettings& settings);
    static std::u32string DecodeUtf8(std::string_view utf8);

    const std::vector<LaidLine>& Lines() const { return lines_; }
    float LineHeight() const { return lineHeight_; }
    // Height of all lines, and the widest line.
    float Height() const { return lineHeight_ * static_cast<float>(lines_.size()); }
    float Width() const;

private:
    void Align(const Font& font, const TextSettings& settings);

    std::vector<LaidLine> lines_;
    float lineHeight_ = 0;
};

}  // namespace kestrova
