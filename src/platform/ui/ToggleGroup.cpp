/*
 * Holds the toggles that registered themselves and switches the others off when one goes on. The
 * refusal to switch off the last one happens in Toggle::Set, which reads `allowSwitchOff` and
 * AnyTogglesOn.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/core/Reflector.h"
#include "platform/ui/Toggle.h"

namespace kestrova {

void ToggleGroup::Reflect(Reflector& r) {
    r.Field("allowSwitchOff", allowSwitchOff);
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const Ref<Toggle>& ref : toggles_) {
        // Only the on state counts, so a disabled toggle that is on is included.
        if (Toggle* t = ref.Get(); t && t->IsOn()) {
            on.push_back(t);
        }
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool allowed = allowSwitchOff;
    // Lifted for the loop, or the last toggle would switch itself back on.
    allowSwitchOff = true;
    for (Toggle* t : ActiveToggles()) {
        notify ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = allowed;
}

void ToggleGroup::Register(Toggle& toggle) {
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(toggle)) == toggles_.end()) {
        toggles_.emplace_back(toggle);
    }
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase_if(toggles_, [&toggle](const Ref<Toggle>& r) { return !r || r.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // A copy, because listeners run by SetIsOn may register or unregister toggles. `toggle` must
    // already be on, so that the others are allowed to go off.
    std::vector<Ref<Toggle>> members = toggles_;
    for (const Ref<Toggle>& ref : members) {
        Toggle* other = ref.Get();
        if (other && other != &toggle && other->IsOn()) {
            notify ? other->SetIsOn(false) : other->SetIsOnWithoutNotify(false);
        }
    }
}

}  // namespace kestrova
