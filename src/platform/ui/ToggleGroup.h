#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kestrova {

class Toggle;

// Makes its toggles exclusive: switching one on first switches the others off (each reporting
// its change), then the new one reports. Without `allowSwitchOff` the last toggle that is on
// cannot be switched off by the player.
class ToggleGroup final : public Component {
    KESTROVA_COMPONENT(ToggleGroup)

public:
    void Reflect(Reflector& r) override;

    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    const std::vector<Ref<Toggle>>& Toggles() const { return toggles_; }
    void SetAllTogglesOff(bool notify = true);

    // Toggle only.
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void NotifyToggleOn(Toggle& toggle, bool notify);

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace kestrova
