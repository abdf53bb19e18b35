/*
 * Lays text out and turns it into one textured quad per visible glyph. Draw works in screen
 * pixels, while Layout answers in canvas units from a separate build of its own; neither reuses
 * the other's result. DrawLayout takes a finished layout, so other callers can draw theirs with
 * it.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiSystem.h"

namespace kestrova {

void Text::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("text", text);
    r.Field("fontSize", fontSize);
    r.Field("bold", bold);
    r.Field("alignment", alignment);
    r.Field("wrap", wrap);
    r.Field("lineSpacing", lineSpacing);
}

TextLayout Text::Layout() const {
    auto* ui = GetEngine().GetModule<UiSystem>();
    const Font* font = ui ? ui->GetFont(bold) : nullptr;
    auto* rect = Owner().GetComponent<RectTransform>();
    // Without a UiSystem, a font or a rect there is nothing to measure, and the result is an empty
    // layout.
    if (!font || !rect) {
        return {};
    }
    TextSettings settings{static_cast<float>(fontSize), rect->Rect().width, rect->Rect().height, wrap,
                          static_cast<int>(alignment),  lineSpacing};
    return TextLayout::Build(*font, text, settings);
}

void Text::Draw(UiPainter& painter, const RectTransform& rect, float alpha, UiSystem& ui) {
    const Font* font = ui.GetFont(bold);
    FontAtlas* atlas = ui.GetAtlas(bold);
    if (!font || !atlas || text.empty() || fontSize <= 0) {
        return;
    }
    // Laid out in screen pixels, so that glyphs land on whole pixels at the size drawn.
    const UiRect& box = rect.ScreenRect();
    // fontSize 14 at a canvas scale of 1.5 asks for 21 pixels. The same size goes to the layout
    // and to the atlas, so spacing and glyph shapes match.
    float pixelSize = TextLayout::WholePixelSize(static_cast<float>(fontSize) * rect.CanvasScale());
    if (pixelSize < 1) {
        return;
    }
    TextSettings settings{pixelSize, box.width, box.height, wrap, static_cast<int>(alignment), lineSpacing};
    TextLayout layout = TextLayout::Build(*font, text, settings);
    DrawLayout(painter, *atlas, layout, box, FinalColor(alpha), static_cast<int>(pixelSize));
}

void Text::DrawLayout(UiPainter& painter, FontAtlas& atlas, const TextLayout& layout, const UiRect& box,
                      Color color, int pixelSize) {
    // Baselines are measured down from the top of the box, while screen y grows upwards.
    float top = box.y + box.height;
    for (const LaidLine& line : layout.Lines()) {
        // Rounded once per line, so that its glyphs share one pixel row as their baseline.
        float baseline = std::round(top - line.baseline);
        for (const LaidGlyph& g : line.glyphs) {
            const AtlasGlyph* shape = atlas.Glyph(g.glyph, pixelSize);
            // Glyphs that the atlas can't supply, or that have no width, draw nothing; the others
            // keep their places because positions come from the layout.
            if (!shape || shape->width == 0) {
                continue;
            }
            // The pen position is rounded before the glyph's own offset is added.
            float left = std::round(box.x + line.x + g.x) + static_cast<float>(shape->offsetX);
            float glyphTop = baseline - static_cast<float>(shape->offsetY);
            // A rect's y is its bottom edge: a glyph top at 100 with height 12 gives y = 88.
            UiRect quad{left, glyphTop - static_cast<float>(shape->height), static_cast<float>(shape->width),
                        static_cast<float>(shape->height)};
            painter.Quad(quad, color, &atlas.Image(), shape->u0, shape->v0, shape->u1, shape->v1);
        }
    }
}

}  // namespace kestrova
