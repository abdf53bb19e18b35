#include "ads/GDPRScript.h"

#include "platform/consent/ConsentService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflector.h"

namespace kestrova {

void GDPRScript::Reflect(Reflector& r) {
    r.Field("_consentForm", _consentForm);
    r.Method("LoadConsentForm", &GDPRScript::LoadConsentForm);
}

void GDPRScript::Start() {
    ConsentService* service = Service();
    if (!service) {
        return;
    }
    ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    // A test device answers as if inside the European Economic Area unless the installation says
    // otherwise; every other device gets its real answer.
    const ConsentSettings& settings = service->Settings();
    parameters.debugSettings.geography =
        settings.testGeography == DebugGeography::kDisabled ? DebugGeography::kEea : settings.testGeography;
    if (!settings.testDeviceHash.empty()) {
        parameters.debugSettings.testDeviceHashedIds.push_back(settings.testDeviceHash);
    }
    // The answers come in later frames, when this scene (and so this component) may be gone.
    Ref<GDPRScript> self(this);
    service->RequestConsentInfoUpdate(parameters, [self](std::optional<FormError> error) {
        if (GDPRScript* script = self.Get()) {
            script->OnConsentInfoUpdated(std::move(error));
        }
    });
}

void GDPRScript::OnConsentInfoUpdated(std::optional<FormError> error) {
    if (!Basarili(error)) {
        return;
    }
    ConsentService* service = Service();
    if (service && service->IsConsentFormAvailable()) {
        LoadConsentForm();
    }
}

void GDPRScript::LoadConsentForm() {
    ConsentService* service = Service();
    if (!service) {
        return;
    }
    Ref<GDPRScript> self(this);
    service->LoadConsentForm([self](ConsentFormId form, std::optional<FormError> error) {
        if (GDPRScript* script = self.Get()) {
            script->OnLoadConsentForm(form, std::move(error));
        }
    });
}

void GDPRScript::OnLoadConsentForm(ConsentFormId consentForm, std::optional<FormError> error) {
    if (!Basarili(error)) {
        return;
    }
    _consentForm = consentForm;
    ConsentService* service = Service();
    if (!service || service->Status() != ConsentStatus::kRequired) {
        return;
    }
    Ref<GDPRScript> self(this);
    service->ShowConsentForm(consentForm, [self](std::optional<FormError> shown) {
        if (GDPRScript* script = self.Get()) {
            script->OnShowForm(std::move(shown));
        }
    });
}

// A form closed without a choice leaves the status "required": the next load shows it again.
void GDPRScript::OnShowForm(std::optional<FormError> error) {
    if (Basarili(error)) {
        LoadConsentForm();
    }
}

ConsentService* GDPRScript::Service() const {
    return GetEngine().GetModule<ConsentService>();
}

bool GDPRScript::Basarili(const std::optional<FormError>& error) const {
    if (error) {
        GetEngine().GetLog().Error(error->ToString());
        return false;
    }
    return true;
}

}  // namespace kestrova
