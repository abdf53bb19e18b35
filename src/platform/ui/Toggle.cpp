/*
 * Keeps a toggle's state, its check mark and its group membership in step. Clicks and code go
 * through Set, which asks the group, records the outcome in `applied_`, updates the graphic and
 * only then fires the event. `group_` is the group wanted and `registered_` the one that lists
 * this toggle; SyncGroup brings the second in line with the first.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/Reflector.h"
#include "platform/ui/ToggleGroup.h"

namespace kestrova {

void Toggle::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("isOn", isOn_);
    r.Field("group", group_);
    r.Field("graphic", graphic);
    r.Field("onValueChanged", onValueChanged.calls);
    r.Method("SetIsOn", &Toggle::SetIsOn);
    r.Method("IsOn", &Toggle::IsOn);
}

void Toggle::Awake() {
    Selectable::Awake();
    // The loaded state is adopted directly, without an event or a word to the group.
    applied_ = isOn_;
    SyncGroup();
    ShowGraphic();
}

void Toggle::OnFieldsChanged() {
    // Before it has started this is scene data; later it is an outside write that the game should
    // hear about like a player's change.
    bool wanted = isOn_;
    // Goes back to the last applied state, as Set would otherwise see no change and skip the group
    // and the event.
    isOn_ = applied_;
    SyncGroup();
    Set(wanted, HasStarted());
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = registered_.Get()) {
        g->Unregister(*this);
    }
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) {
        SetIsOn(!isOn_);
    }
}

void Toggle::SetGroup(ToggleGroup* group) {
    group_ = group;
    SyncGroup();
    if (group && isOn_ && IsActiveAndEnabled()) {
        group->NotifyToggleOn(*this, true);
    }
}

void Toggle::SyncGroup() {
    if (registered_.Get() == group_.Get()) {
        return;
    }
    if (ToggleGroup* old = registered_.Get()) {
        old->Unregister(*this);
    }
    registered_ = group_;
    if (ToggleGroup* g = group_.Get()) {
        g->Register(*this);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) {
        applied_ = on;
        ShowGraphic();
        return;
    }
    // Written before the group is asked, so AnyTogglesOn no longer counts this toggle when it goes
    // off.
    isOn_ = on;
    ToggleGroup* g = group_.Get();
    if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        if (isOn_) {
            g->NotifyToggleOn(*this, notify);
        } else if (!g->allowSwitchOff && !g->AnyTogglesOn()) {
            isOn_ = true;  // the group keeps one on
        }
    }
    applied_ = isOn_;
    ShowGraphic();
    // When the group has put the toggle back on, nothing changed and no event fires.
    if (notify && isOn_ == on) {
        onValueChanged.Invoke(*this, isOn_);
    }
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) {
        g->SetEnabled(isOn_);
    }
}

}  // namespace kestrova
