#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Vec2.h"
#include "platform/ui/UiRect.h"

namespace kestrova {

class Canvas;

// Where a user-interface object sits inside its parent's rect, in canvas units (reference
// pixels). The anchors are fractions of the parent rect; when both anchors of an axis are equal
// the object keeps the size `sizeDelta`, otherwise it stretches between them and `sizeDelta` is
// added to the stretched size. `anchoredPosition` moves the pivot away from the anchor point.
class RectTransform final : public Component {
    KESTROVA_COMPONENT(RectTransform)

public:
    void Reflect(Reflector& r) override;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // The rect inside a parent rect, both in the same units.
    UiRect Place(const UiRect& parent) const;
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Stretches over the whole parent.
    void Fill();

    // Results of the last layout pass of the user-interface module: `Rect` in canvas units before
    // the scales of this object and its ancestors, `ScreenRect` in screen pixels after them, and
    // `CanvasScale` the screen pixels per unit of `Rect` (vertically).
    const UiRect& Rect() const { return rect_; }
    const UiRect& ScreenRect() const { return screenRect_; }
    float CanvasScale() const { return canvasScale_; }
    // Opacity and interactable state inherited from canvas groups above (and on) this object.
    float GroupAlpha() const { return groupAlpha_; }
    bool GroupInteractable() const { return groupInteractable_; }
    // The pass number of the last layout that reached this object; 0 when none ever did.
    uint64_t LayoutPass() const { return layoutPass_; }

    // Layout pass only.
    void SetLayoutResult(const UiRect& local, const UiRect& screen, float pixelsPerUnit, float alpha,
                         bool interactable, uint64_t pass) {
        rect_ = local;
        screenRect_ = screen;
        canvasScale_ = pixelsPerUnit;
        groupAlpha_ = alpha;
        groupInteractable_ = interactable;
        layoutPass_ = pass;
    }

private:
    UiRect rect_;
    UiRect screenRect_;
    float canvasScale_ = 1;
    float groupAlpha_ = 1;
    bool groupInteractable_ = true;
    uint64_t layoutPass_ = 0;
};

}  // namespace kestrova
