#pragma once

#include <optional>

#include "platform/consent/ConsentTypes.h"
#include "platform/core/Component.h"

namespace kestrova {

class ConsentService;

// Asks for advertising consent when its scene starts, where the consent service says it is
// required: updates the consent information, loads the form when one is available, and shows it
// while the status is still "required", loading it again after each close. The first error is
// logged and ends the flow for this visit; the game runs on in every case.
class GDPRScript final : public Component {
    KESTROVA_COMPONENT(GDPRScript)

public:
    void Reflect(Reflector& r) override;
    void Start() override;

    void OnConsentInfoUpdated(std::optional<FormError> error);
    void LoadConsentForm();
    void OnLoadConsentForm(ConsentFormId consentForm, std::optional<FormError> error);
    void OnShowForm(std::optional<FormError> error);

    ConsentFormId _consentForm = 0;

private:
    ConsentService* Service() const;
    // Logs `error` when there is one; true when the flow goes on.
    bool Basarili(const std::optional<FormError>& error) const;
};

}  // namespace kestrova
