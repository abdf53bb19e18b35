#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace kestrova {

class ToggleGroup;

// An on/off switch; a click flips it. `graphic` (the check mark) is drawn only while it is on.
class Toggle final : public Selectable {
    KESTROVA_COMPONENT(Toggle)

public:
    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnFieldsChanged() override;
    void OnDestroy() override;
    void OnPointerClick(const PointerEvent&) override;

    Ref<Graphic> graphic;
    // Fires with the new state on every change.
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* Group() const { return group_.Get(); }
    // Moves the toggle into `group` (null: none); an "on" toggle joining switches the others off.
    void SetGroup(ToggleGroup* group);

private:
    void Set(bool on, bool notify);
    void ShowGraphic();
    void SyncGroup();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    Ref<ToggleGroup> registered_;
    bool applied_ = false;  // the state the last Set left, to tell outside writes
};

}  // namespace kestrova
