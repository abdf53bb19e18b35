/*
 * Walks the children in order with a cursor measured down and right from the top-left corner,
 * writing each one's placement into its RectTransform. Inactive children and those without a
 * RectTransform take up no cell.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Reflector.h"
#include "platform/ui/RectTransform.h"

namespace kestrova {

void LayoutGroup::Reflect(Reflector& r) {
    r.Field("vertical", vertical);
    r.Field("columns", columns);
    r.Field("padding", padding);
    r.Field("spacing", spacing);
    r.Field("cellSize", cellSize);
}

Vec2 LayoutGroup::Arrange() {
    bool fixedCells = cellSize.x > 0 && cellSize.y > 0;
    Vec2 cursor = padding;  // distance from the top-left corner, x right, y down
    float lineExtent = 0;   // the largest cell across the current row (column)
    int inLine = 0;
    Vec2 far;  // the farthest right and bottom edges of the children
    for (Transform* child : GetTransform().Children()) {
        GameObject& object = child->Owner();
        auto* rect = object.GetComponent<RectTransform>();
        if (!rect || !object.ActiveSelf()) {
            continue;
        }
        if (fixedCells) {
            rect->sizeDelta = cellSize;
        }
        Vec2 size = rect->sizeDelta;
        // Wrapping waits for the next child, so a full last line adds no empty one after it.
        if (columns > 0 && inLine == columns) {
            if (vertical) {
                cursor = {cursor.x + lineExtent + spacing.x, padding.y};
            } else {
                cursor = {padding.x, cursor.y + lineExtent + spacing.y};
            }
            lineExtent = 0;
            inLine = 0;
        }
        rect->anchorMin = {0, 1};
        rect->anchorMax = {0, 1};
        rect->pivot = {0, 1};
        // Anchored y points up, hence the sign. With padding 10, spacing 5, 40 x 20 cells and two
        // columns, three children land at (10, -10), (55, -10) and (10, -35), and the result is
        // 105 x 65.
        rect->anchoredPosition = {cursor.x, -cursor.y};
        far = {std::max(far.x, cursor.x + size.x), std::max(far.y, cursor.y + size.y)};
        if (vertical) {
            cursor.y += size.y + spacing.y;
            lineExtent = std::max(lineExtent, size.x);
        } else {
            cursor.x += size.x + spacing.x;
            lineExtent = std::max(lineExtent, size.y);
        }
        ++inLine;
    }
    return {far.x + padding.x, far.y + padding.y};
}

}  // namespace kestrova
