/*
 * Computes a child's rect from its parent's rect, anchors, pivot and offsets, without storing the
 * result.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Reflector.h"

namespace kestrova {

void RectTransform::Reflect(Reflector& r) {
    r.Field("anchorMin", anchorMin);
    r.Field("anchorMax", anchorMax);
    r.Field("pivot", pivot);
    r.Field("anchoredPosition", anchoredPosition);
    r.Field("sizeDelta", sizeDelta);
}

UiRect RectTransform::Place(const UiRect& parent) const {
    Vec2 lo{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
    Vec2 hi{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
    Vec2 size = hi - lo + sizeDelta;
    // The pivot point is found first and the size spreads around it: in a parent 200 wide at x 0,
    // anchors 0 and 1, sizeDelta -20 and pivot 0.5 give size 180, pivot point 100 and x 10.
    Vec2 pivotPoint{lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x,
                    lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y};
    return {pivotPoint.x - size.x * pivot.x, pivotPoint.y - size.y * pivot.y, size.x, size.y};
}

void RectTransform::Fill() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

}  // namespace kestrova
