/*
 * Maps a finger's screen position to a clamped value and the value back to the anchors of the fill
 * and handle. Changes go through Set, which clamps, updates the visuals and then notifies.
 * `applied_` mirrors the last value accepted there, so that a value written straight into the
 * field through reflection can still be recognised as a change.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflector.h"
#include "platform/ui/RectTransform.h"

namespace kestrova {

void Slider::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("minValue", minValue);
    r.Field("maxValue", maxValue);
    r.Field("wholeNumbers", wholeNumbers);
    r.Field("value", value_);
    r.Field("direction", direction);
    r.Field("fillRect", fillRect);
    r.Field("handleRect", handleRect);
    r.Field("onValueChanged", onValueChanged.calls);
    r.Method("SetValue", &Slider::SetValue);
    r.Method("Value", &Slider::Value);
}

void Slider::Awake() {
    Selectable::Awake();
    // The loaded value is brought into range without firing onValueChanged.
    value_ = Clamp(value_);
    applied_ = value_;
    UpdateVisuals();
}

void Slider::OnFieldsChanged() {
    // Reflection may already have overwritten value_, so the last accepted value is put back
    // first; Set then compares the wanted value with it. Listeners hear of the change only once
    // the component has started.
    float wanted = value_;
    value_ = applied_;
    Set(wanted, HasStarted());
}

float Slider::Clamp(float value) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // The bounds are sorted because std::clamp needs lo <= hi and minValue may be the larger one.
    // A value that isn't finite becomes the lower bound.
    float v = std::isfinite(value) ? std::clamp(value, lo, hi) : lo;
    return wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float value, bool notify) {
    float v = Clamp(value);
    bool changed = v != value_;
    value_ = v;
    applied_ = v;
    UpdateVisuals();
    // The event comes last, so a listener that reads or sets the slider finds its value and
    // visuals already consistent.
    if (changed && notify) {
        onValueChanged.Invoke(*this, value_);
    }
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue == minValue) {
        return 0;
    }
    // This works for a descending range too: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    int axis = Axis();
    auto along = [axis](Vec2& v) -> float& { return axis == 0 ? v.x : v.y; };
    if (RectTransform* fill = fillRect.Get()) {
        // A reversed slider fills from the far end: at n = 0.3 the anchors are 0.7 and 1 instead
        // of 0 and 0.3. Only the slider's axis is touched.
        along(fill->anchorMin) = Reversed() ? 1 - n : 0;
        along(fill->anchorMax) = Reversed() ? 1 : n;
    }
    if (RectTransform* handle = handleRect.Get()) {
        float at = Reversed() ? 1 - n : n;
        // Equal anchors pin the handle to one point, so it keeps its own sizeDelta along the axis.
        along(handle->anchorMin) = at;
        along(handle->anchorMax) = at;
    }
}

const UiRect* Slider::SlideArea() const {
    // The handle's parent is the area it slides in; without a handle, the slider's own rect.
    if (RectTransform* handle = handleRect.Get()) {
        if (Transform* parent = handle->GetTransform().Parent()) {
            if (auto* area = parent->Owner().GetComponent<RectTransform>()) {
                return &area->ScreenRect();
            }
        }
    }
    auto* own = Owner().GetComponent<RectTransform>();
    return own ? &own->ScreenRect() : nullptr;
}

void Slider::SetFromScreen(Vec2 point) {
    const UiRect* area = SlideArea();
    if (!area) {
        return;
    }
    float start = Axis() == 0 ? area->x : area->y;
    float length = Axis() == 0 ? area->width : area->height;
    // Also covers a rect that no layout has sized yet, and avoids dividing by zero.
    if (length <= 0) {
        return;
    }
    // With the area at x 100 and 200 wide, a finger at 150 gives t = 0.25, or 0.75 when reversed.
    // Points beyond the ends are clamped by SetNormalizedValue.
    float t = ((Axis() == 0 ? point.x : point.y) - start) / length;
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

Vec2 Slider::ScreenPointOf(float value) const {
    const UiRect* area = SlideArea();
    if (!area) {
        return {};
    }
    // Clamp also applies wholeNumbers, so the point belongs to the value the slider would really
    // take.
    float n =
        maxValue == minValue ? 0 : std::clamp((Clamp(value) - minValue) / (maxValue - minValue), 0.0f, 1.0f);
    float t = Reversed() ? 1 - n : n;
    Vec2 c = area->Center();
    return Axis() == 0 ? Vec2{area->x + area->width * t, c.y} : Vec2{c.x, area->y + area->height * t};
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    if (IsInteractable()) {
        SetFromScreen(event.position);
    }
}

void Slider::OnDrag(const PointerEvent& event) {
    // Drag events arrive every frame, even from a still finger; skipping those keeps a resting
    // finger from overwriting a value set by code meanwhile.
    if (IsInteractable() && event.delta != Vec2{}) {
        SetFromScreen(event.position);
    }
}

}  // namespace kestrova
