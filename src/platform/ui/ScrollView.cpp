/*
 * Keeps a scroll position within the content's overhang and turns it into the content's anchors
 * and offset. Drags and wheel turns only change `position`; the content moves when the next Layout
 * writes the offset.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Reflector.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace kestrova {

void ScrollView::Reflect(Reflector& r) {
    r.Field("content", content);
    r.Field("vertical", vertical);
    r.Field("position", position);
    r.Field("wheelStep", wheelStep);
}

void ScrollView::Layout(const UiRect& viewport) {
    RectTransform* rect = content.Get();
    if (!rect || rect->GetTransform().Parent() != &GetTransform()) {
        maxPosition_ = 0;
        return;  // only a direct child can be placed against the viewport
    }
    Vec2 extent = rect->sizeDelta;
    // An enabled layout group decides the size; sizeDelta counts only without one, because it is
    // overwritten below.
    if (auto* layout = rect->Owner().GetComponent<LayoutGroup>(); layout && layout->Enabled()) {
        extent = layout->Arrange();
    }
    float length = vertical ? extent.y : extent.x;
    float room = vertical ? viewport.height : viewport.width;
    // Content 500 long in a viewport of 300 scrolls from 0 to 200; shorter content gives 0 and
    // can't scroll.
    maxPosition_ = std::max(0.0f, length - room);
    // Clamps again against the new limit before the position is used as an offset below.
    ScrollTo(position);
    rect->pivot = {0, 1};
    if (vertical) {
        rect->SetAnchors({0, 1}, {1, 1});
        rect->sizeDelta = {0, length};
        rect->anchoredPosition = {0, position};
    } else {
        rect->SetAnchors({0, 0}, {0, 1});
        rect->sizeDelta = {length, 0};
        rect->anchoredPosition = {-position, 0};
    }
}

void ScrollView::ScrollTo(float units) {
    // The limit is 0 until a layout has measured the content, so an earlier call ends at 0. NaN
    // and infinity also go to the start.
    position = std::isfinite(units) ? std::clamp(units, 0.0f, maxPosition_) : 0.0f;
}

void ScrollView::Drag(Vec2 screenDelta, float pixelsPerUnit) {
    if (pixelsPerUnit > 0) {
        ScrollTo(position + AlongAxis(screenDelta) / pixelsPerUnit);
    }
}

void ScrollView::Wheel(Vec2 notches) {
    // A plain wheel scrolls a sideways list too; a tilt wheel or a touch pad's sideways swipe
    // scrolls it directly.
    float forward = vertical ? -notches.y : notches.x - notches.y;
    ScrollTo(position + forward * wheelStep);
}

}  // namespace kestrova
