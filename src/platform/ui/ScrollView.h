#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiRect.h"

namespace kestrova {

class RectTransform;

// A viewport that shows part of a longer list and scrolls it along one axis. It sits on the
// viewport object; `content` is a direct child, usually with a LayoutGroup, whose size along the
// axis comes from its laid-out children (or its own `sizeDelta` without one). The viewport clips
// drawing and hits of everything under it, as a RectMask does.
//
// The user-interface module scrolls it: a finger that goes down anywhere inside it and moves more
// than `kDragThreshold` screen pixels along its axis takes the scroll over (the control it went
// down on is released and gets no click), and a mouse wheel over it moves `wheelStep` per notch.
// `position` is the distance scrolled from the start (top, or left) in canvas units, kept between 0
// and the content's length past the viewport.
class ScrollView final : public Component {
    KESTROVA_COMPONENT(ScrollView)

public:
    static constexpr float kDragThreshold = 8;  // screen pixels

    void Reflect(Reflector& r) override;

    Ref<RectTransform> content;
    bool vertical = true;
    float position = 0;
    float wheelStep = 60;  // canvas units per wheel notch

    // Layout pass, before the children are placed: sizes and places the content for `viewport`
    // (this object's rect in canvas units) and clamps `position`.
    void Layout(const UiRect& viewport);
    // The farthest `position` at the last layout.
    float MaxPosition() const { return maxPosition_; }
    // A finger moved by `screenDelta` pixels; `pixelsPerUnit` is the viewport's canvas scale.
    void Drag(Vec2 screenDelta, float pixelsPerUnit);
    // Wheel notches as the host reports them (y > 0 away from the user, x > 0 to the right).
    void Wheel(Vec2 notches);
    // The movement along this view's axis, in the direction that scrolls forward.
    float AlongAxis(Vec2 screenDelta) const { return vertical ? screenDelta.y : -screenDelta.x; }
    void ScrollTo(float units);

private:
    float maxPosition_ = 0;
};

}  // namespace kestrova
