#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiRect.h"

namespace kestrova {

class Text;
class UiPainter;
class UiSystem;

// A choice among texts. A click opens the list of options below the control (above it when there
// is no room); a click on an option chooses it, a click elsewhere closes the list. While open, the
// list lies on top of every canvas.
class Dropdown final : public Selectable {
    KESTROVA_COMPONENT(Dropdown)

public:
    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnFieldsChanged() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEvent&) override;

    std::vector<std::string> options;
    // The label that shows the chosen option.
    Ref<Text> captionText;
    int listFontSize = 0;  // canvas units; 0 takes the caption's size
    // Fires with the new index on every change.
    UiEvent<int> onValueChanged;

    int Value() const { return value_; }
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& more);
    // Shows the chosen option's text in the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return expanded_; }
    // Screen rect of option `index` while the list is open.
    UiRect OptionRect(int index) const;
    // The option under a screen point, or -1.
    int OptionAt(Vec2 point) const;
    // The user-interface module draws the open list after everything else.
    void DrawList(UiPainter& painter, UiSystem& ui) const;

private:
    void Set(int value, bool notify);
    int Clamp(int value) const;

    int value_ = 0;
    int applied_ = 0;
    bool expanded_ = false;
};

}  // namespace kestrova
