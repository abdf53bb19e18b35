#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace kestrova {

class FontAtlas;
struct UiRect;

// Where the lines sit in a text's rect: rows upper, middle, lower; in each, left, centre, right.
enum class TextAnchor {
    kUpperLeft,
    kUpperCenter,
    kUpperRight,
    kMiddleLeft,
    kMiddleCenter,
    kMiddleRight,
    kLowerLeft,
    kLowerCenter,
    kLowerRight
};
constexpr std::string_view kTextAnchorNames[] = {"upperLeft",  "upperCenter",  "upperRight",
                                                 "middleLeft", "middleCenter", "middleRight",
                                                 "lowerLeft",  "lowerCenter",  "lowerRight"};
constexpr std::span<const std::string_view> EnumNames(TextAnchor) {
    return kTextAnchorNames;
}

// A UTF-8 text label in DejaVu Sans (every Turkish letter), wrapped and aligned in its rect.
class Text final : public Graphic {
    KESTROVA_COMPONENT(Text)

public:
    Text() { color = {0.196f, 0.196f, 0.196f, 1}; }

    void Reflect(Reflector& r) override;
    void Draw(UiPainter& painter, const RectTransform& rect, float alpha, UiSystem& ui) override;

    std::string text;
    int fontSize = 14;  // canvas units per em
    bool bold = false;
    TextAnchor alignment = TextAnchor::kUpperLeft;
    // False lets long lines run past the rect instead of wrapping.
    bool wrap = true;
    float lineSpacing = 1;

    // The lines in canvas units inside the rect of the last layout pass; empty when the font is
    // missing.
    TextLayout Layout() const;

    // Appends the glyph quads of a layout made in screen pixels at `pixelSize` inside `box`.
    static void DrawLayout(UiPainter& painter, FontAtlas& atlas, const TextLayout& layout, const UiRect& box,
                           Color color, int pixelSize);
};

}  // namespace kestrova
