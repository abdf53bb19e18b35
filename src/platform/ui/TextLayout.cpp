/*
 * Turns UTF-8 text into lines of placed glyphs. Build clamps the font size, decodes the text, then
 * appends glyph after glyph to the last line, with `x` as the running pen position, and wraps when
 * a glyph would cross the box width. Align runs last and fills in each line's width, offset and
 * baseline. Glyph positions restart at 0 in each line, and Align puts the alignment offset into
 * the line's own `x`.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"

namespace kestrova {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decides both where a line may wrap and what counts as trailing space. Line breaks never get
// here, because Build consumes them first.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

// Width of a line without its trailing spaces.
float VisibleWidth(const LaidLine& line) {
    // The right edge of the last non-space glyph is the width, so leading and inner spaces still
    // count. An empty or all-space line gives 0.
    for (auto it = line.glyphs.rbegin(); it != line.glyphs.rend(); ++it) {
        if (!IsSpace(it->codepoint)) {
            return it->x + it->advance;
        }
    }
    return 0;
}

// Lays out glyphs again from x = 0, as after a wrap.
void Restack(LaidLine& line, const Font& font, float pixelSize) {
    float x = 0;
    for (size_t i = 0; i < line.glyphs.size(); ++i) {
        if (i > 0) {
            // The first glyph gets no kerning: the space it followed stays on the line above.
            x += font.Kerning(line.glyphs[i - 1].glyph, line.glyphs[i].glyph, pixelSize);
        }
        line.glyphs[i].x = x;
        x += line.glyphs[i].advance;
    }
}

}  // namespace

std::u32string TextLayout::DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // The number of continuation bytes the lead byte promises. A stray continuation byte (0x80
        // to 0xBF) or 0xF8 and above gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // `i + extra` is the index of the last byte needed, so a sequence cut off by the end fails
        // here. Only one byte is skipped on failure, so decoding picks up again at the next valid
        // lead byte.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte. For E2 82 AC, `extra` is 2, the mask is 0x0F
        // and `c` starts as 2; the loop makes it 0x82, then 0x20AC.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        // The smallest code point each length may encode. C0 80 decodes to 0, below 0x80, and is
        // refused as overlong.
        constexpr char32_t kMinOf[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || c < kMinOf[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

float TextLayout::WholePixelSize(float size) {
    // Written as a negation so that NaN, which fails every comparison, ends up here too.
    if (!(size > 0)) {
        return 0;
    }
    return std::round(std::min(size, kMaxPixelSize));
}

TextLayout TextLayout::Build(const Font& font, std::string_view utf8, const TextSettings& given) {
    TextSettings settings = given;
    settings.pixelSize = given.pixelSize > 0 ? std::min(given.pixelSize, kMaxPixelSize) : 0;
    TextLayout layout;
    float size = settings.pixelSize;
    layout.lineHeight_ = font.LineHeight(size) * settings.lineSpacing;
    std::u32string text = DecodeUtf8(utf8);
    // There is at least one line from here on, so back() is valid and an empty text is one line
    // high.
    layout.lines_.emplace_back();
    float x = 0;
    for (char32_t c : text) {
        // Dropping "\r" makes "\r\n" a single line break.
        if (c == U'\r') {
            continue;
        }
        if (c == U'\n') {
            layout.lines_.emplace_back();
            x = 0;
            continue;
        }
        LaidLine& line = layout.lines_.back();
        LaidGlyph g{c, font.GlyphIndex(c), 0, 0};
        g.advance = font.Advance(g.glyph, size);
        if (!line.glyphs.empty()) {
            x += font.Kerning(line.glyphs.back().glyph, g.glyph, size);
        }
        // Spaces may hang over the edge, since the visible width ignores them. The first glyph of
        // a line stays even if it is too wide; otherwise an empty line would come before it.
        bool overflows = settings.wrap && settings.width > 0 && !IsSpace(c) &&
                         x + g.advance > settings.width && !line.glyphs.empty();
        if (overflows) {
            // Break after the last space of the line, else between letters.
            auto space = std::find_if(line.glyphs.rbegin(), line.glyphs.rend(),
                                      [](const LaidGlyph& lg) { return IsSpace(lg.codepoint); });
            LaidLine next;
            if (space != line.glyphs.rend()) {
                auto cut = space.base();  // first glyph after the space
                next.glyphs.assign(cut, line.glyphs.end());
                line.glyphs.erase(cut, line.glyphs.end());
            }
            layout.lines_.push_back(std::move(next));
            LaidLine& moved = layout.lines_.back();
            Restack(moved, font, size);
            // With 10-wide glyphs, no kerning and width 50, the "e" of "ab cdef" would end at 60.
            // "cd" moves down to 0 and 10, and "e" follows at 20. If nothing moved, the glyph
            // starts the new line at 0.
            x = moved.glyphs.empty() ? 0
                                     : moved.glyphs.back().x + moved.glyphs.back().advance +
                                           font.Kerning(moved.glyphs.back().glyph, g.glyph, size);
        }
        // Fetched again because the push_back above may have moved the lines in memory.
        LaidLine& target = layout.lines_.back();
        g.x = x;
        target.glyphs.push_back(g);
        x += g.advance;
    }
    layout.Align(font, settings);
    return layout;
}

void TextLayout::Align(const Font& font, const TextSettings& settings) {
    // Column and row of a 3 by 3 grid: 5 gives column 2 and row 1, which is middle right.
    int horizontal = std::clamp(settings.alignment, 0, 8) % 3;
    int vertical = std::clamp(settings.alignment, 0, 8) / 3;
    float top = 0;
    if (vertical == 1) {
        top = (settings.height - Height()) * 0.5f;
    } else if (vertical == 2) {
        top = settings.height - Height();
    }
    // Half the line spacing above the ascent keeps the glyphs centred in their line.
    float ascent = font.Ascent(settings.pixelSize);
    float lead = (lineHeight_ - font.LineHeight(settings.pixelSize)) * 0.5f;
    for (size_t i = 0; i < lines_.size(); ++i) {
        LaidLine& line = lines_[i];
        line.width = VisibleWidth(line);
        // Negative when the line is wider than the box; centred text then sticks out on both sides
        // and right-aligned text on the left.
        float room = settings.width - line.width;
        line.x = horizontal == 0 ? 0 : horizontal == 1 ? room * 0.5f : room;
        line.baseline = top + lineHeight_ * static_cast<float>(i) + lead + ascent;
    }
}

float TextLayout::Width() const {
    float width = 0;
    for (const LaidLine& line : lines_) {
        width = std::max(width, line.width);
    }
    return width;
}

}  // namespace kestrova
