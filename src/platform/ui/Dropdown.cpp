/*
 * Keeps a chosen index within the option list, mirrors its text in a caption, and opens, places
 * and draws the list of rows. Changes of value go through `Set`, which clamps, stores, refreshes
 * the caption and then notifies. `Show` and `Hide` keep `expanded_` and the UI module's open
 * dropdown in step. Hit testing and drawing both take their rows from `OptionRect`, so what is
 * seen is what is clicked.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiSystem.h"

namespace kestrova {

void Dropdown::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("options", options);
    r.Field("value", value_);
    r.Field("captionText", captionText);
    r.Field("listFontSize", listFontSize);
    r.Field("onValueChanged", onValueChanged.calls);
    r.Method("SetValue", &Dropdown::SetValue);
    r.Method("Value", &Dropdown::Value);
    r.Method("ClearOptions", &Dropdown::ClearOptions);
    r.Method("Show", &Dropdown::Show);
    r.Method("Hide", &Dropdown::Hide);
}

void Dropdown::Awake() {
    Selectable::Awake();
    value_ = Clamp(value_);
    applied_ = value_;
    RefreshShownValue();
}

void Dropdown::OnFieldsChanged() {
    int wanted = value_;
    // Reflection has already overwritten `value_`, so the last accepted index is put back to let
    // `Set` see a change. With 1 applied and 3 written, `Set` compares 3 with 1 and fires; before
    // the start it stays silent.
    value_ = applied_;
    Set(wanted, HasStarted());
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

int Dropdown::Clamp(int value) const {
    // With three options, 7 becomes 2. The empty case is separate because an upper bound of -1
    // would break the precondition of `std::clamp`.
    return options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::Set(int value, bool notify) {
    int v = Clamp(value);
    bool changed = v != value_;
    value_ = v;
    applied_ = v;
    RefreshShownValue();
    if (changed && notify) {
        // Comes last so that a listener reading `Value` or the caption finds the new choice.
        onValueChanged.Invoke(*this, value_);
    }
}

void Dropdown::ClearOptions() {
    options.clear();
    // Goes back to index 0 without firing `onValueChanged`.
    value_ = applied_ = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText.Get()) {
        // `options` is public and can shrink without `value_` following, so the index is checked
        // again; out of range empties the caption.
        caption->text = value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_] : "";
    }
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) {
        return;
    }
    expanded_ ? Hide() : Show();
}

void Dropdown::Show() {
    auto* ui = GetEngine().GetModule<UiSystem>();
    if (!ui || options.empty() || !IsActiveAndEnabled()) {
        return;
    }
    expanded_ = true;
    ui->SetOpenDropdown(this);
}

void Dropdown::Hide() {
    // Without this return, hiding a closed dropdown would clear the module's record of another one
    // that is open.
    if (!expanded_) {
        return;
    }
    expanded_ = false;
    if (auto* ui = GetEngine().GetModule<UiSystem>()) {
        ui->SetOpenDropdown(nullptr);
    }
}

UiRect Dropdown::OptionRect(int index) const {
    auto* rect = Owner().GetComponent<RectTransform>();
    if (!rect) {
        return {};
    }
    const UiRect& own = rect->ScreenRect();
    float rowHeight = own.height;
    // Screen y grows upwards. A control at y 100 and 30 high fits three rows below, the first at y
    // 70 and the last at 10; a fourth would reach -20, so the list goes above, starting at 130.
    bool roomBelow = own.y - rowHeight * static_cast<float>(options.size()) >= 0;
    // Either way the first option sits nearest the control.
    float y = roomBelow ? own.y - rowHeight * static_cast<float>(index + 1)
                        : own.y + own.height + rowHeight * static_cast<float>(index);
    return {own.x, y, own.width, rowHeight};
}

int Dropdown::OptionAt(Vec2 point) const {
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        if (OptionRect(i).Contains(point)) {
            return i;
        }
    }
    return -1;
}

void Dropdown::DrawList(UiPainter& painter, UiSystem& ui) const {
    auto* rect = Owner().GetComponent<RectTransform>();
    if (!rect) {
        return;
    }
    const Text* caption = captionText.Get();
    int size = listFontSize > 0 ? listFontSize : caption ? caption->fontSize : 14;
    float pixelSize = TextLayout::WholePixelSize(static_cast<float>(size) * rect->CanvasScale());
    const Font* font = ui.GetFont(false);
    FontAtlas* atlas = ui.GetAtlas(false);
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        UiRect row = OptionRect(i);
        painter.Fill(row, i == value_ ? Color{0.85f, 0.85f, 0.85f, 1} : Color::White());
        // Without a font, or with text below one pixel, the rows are still filled and only their
        // labels are left out.
        if (!font || !atlas || pixelSize < 1) {
            continue;
        }
        float margin = std::round(pixelSize * 0.5f);
        TextSettings settings{pixelSize, row.width - 2 * margin, row.height, false, 3, 1};
        TextLayout layout = TextLayout::Build(*font, options[i], settings);
        UiRect box{row.x + margin, row.y, row.width - 2 * margin, row.height};
        Text::DrawLayout(painter, *atlas, layout, box, Color{0.2f, 0.2f, 0.2f, 1},
                         static_cast<int>(pixelSize));
    }
}

}  // namespace kestrova
