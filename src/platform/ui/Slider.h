#pragma once

#include <span>
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiRect.h"

namespace kestrova {

class RectTransform;

// Which way a slider's value grows on the screen.
enum class SliderDirection { kLeftToRight, kRightToLeft, kBottomToTop, kTopToBottom };
constexpr std::string_view kSliderDirectionNames[] = {"leftToRight", "rightToLeft", "bottomToTop",
                                                      "topToBottom"};
constexpr std::span<const std::string_view> EnumNames(SliderDirection) {
    return kSliderDirectionNames;
}

// A value between `minValue` and `maxValue` that the finger sets by pressing or dragging along
// the slider. The fill stretches from the start to the value; the handle sits at the value.
class Slider final : public Selectable {
    KESTROVA_COMPONENT(Slider)

public:
    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnFieldsChanged() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::kLeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    // Fires with the new value on every change.
    UiEvent<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // The value as a fraction of the range, 0 at the start.
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);
    // Screen point of the value along the slider (where a finger would set it).
    Vec2 ScreenPointOf(float value) const;

private:
    void Set(float value, bool notify);
    float Clamp(float value) const;
    void UpdateVisuals();
    void SetFromScreen(Vec2 point);
    const UiRect* SlideArea() const;
    bool Reversed() const {
        return direction == SliderDirection::kRightToLeft || direction == SliderDirection::kTopToBottom;
    }
    int Axis() const {
        return direction == SliderDirection::kBottomToTop || direction == SliderDirection::kTopToBottom ? 1
                                                                                                        : 0;
    }

    float value_ = 0;
    float applied_ = 0;
};

}  // namespace kestrova
