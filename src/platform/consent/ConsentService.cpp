/*
 * Keeps the player's consent choice and answers consent calls through a delayed queue, so
 * AfterUpdate must keep running for answers to arrive. The calls build on each other: an
 * information update, then loading a form, which yields an id, then showing that id once. The form
 * reports back through Choose or CloseForm, and closing it releases the waiting caller. Status and
 * PersonalisedAllowed are worked out from the choice and the last update's results whenever they
 * are asked.
 */
#include "platform/consent/ConsentService.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/prefs/Prefs.h"

namespace kestrova {

namespace {

// The enum value is the index, so the name table must follow the enum's order; the same goes for
// the overload below.
std::string Name(ConsentStatus s) {
    return std::string(kConsentStatusNames[static_cast<int>(s)]);
}

std::string Name(ConsentChoice c) {
    return std::string(kConsentChoiceNames[static_cast<int>(c)]);
}

}  // namespace

ConsentService::ConsentService(Engine& engine, Prefs* prefs, ConsentSettings settings)
    : engine_(engine),
      prefs_(prefs),
      settings_(std::move(settings)),
      answers_(engine.GetTime()),
      view_(engine, {[this](ConsentChoice c) { Choose(c); }, [this] { CloseForm(); }}) {
    ReadStoredChoice();
}

void ConsentService::AfterUpdate() {
    answers_.RunDue();
    // Also catches a form that something else removed.
    SyncWithholding();
}

// Passes the current state both ways, so the same call withholds input and gives it back.
void ConsentService::SyncWithholding() {
    if (auto* input = engine_.GetModule<TouchInput>()) {
        input->Withhold(this, view_.Shown());
    }
}

void ConsentService::ReadStoredChoice() {
    if (!prefs_) {
        return;
    }
    int stored = prefs_->GetInt(kChoiceKey);
    // Checked before the cast, since Name uses the value as an index. kRefused must remain the
    // last choice for this bound to hold.
    if (stored < 0 || stored > static_cast<int>(ConsentChoice::kRefused)) {
        engine_.GetLog().Warning("consent: stored " + std::string(kChoiceKey) + " = " +
                                 std::to_string(stored) + " is no choice; the player will be asked again");
        return;
    }
    choice_ = static_cast<ConsentChoice>(stored);
}

bool ConsentService::DebugGeographyApplies(const ConsentDebugSettings& debug) const {
    if (debug.geography == DebugGeography::kDisabled) {
        return false;
    }
    const auto& ids = debug.testDeviceHashedIds;
    if (!settings_.testDeviceHash.empty() &&
        std::find(ids.begin(), ids.end(), settings_.testDeviceHash) != ids.end()) {
        return true;
    }
    engine_.GetLog().Info(
        "consent: the debug geography is ignored: this device is not among the request's test devices "
        "(its identifier is the consent.testDeviceHash setting: \"" +
        settings_.testDeviceHash + "\")");
    return false;
}

void ConsentService::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, UpdateDone done) {
    // A failed update leaves the results of an earlier one in force.
    if (settings_.updateFails) {
        FormError error{FormError::kNetwork,
                        "consent information update failed: no network (consent.updateFails setting)"};
        answers_.Post([done = std::move(done), error] { done(error); }, settings_.delay);
        return;
    }
    bool required = settings_.required;
    if (DebugGeographyApplies(parameters.debugSettings)) {
        // On a listed test device the debug geography replaces the setting: kEea means required,
        // any other value that gets here means not required.
        required = parameters.debugSettings.geography == DebugGeography::kEea;
    }
    bool underAge = parameters.tagForUnderAgeOfConsent;
    answers_.Post(
        [this, done = std::move(done), required, underAge] {
            // Set before `done` runs so that it can already read the new status or load a form.
            updated_ = true;
            required_ = required;
            underAge_ = underAge;
            done(std::nullopt);
        },
        settings_.delay);
}

bool ConsentService::IsConsentFormAvailable() const {
    return updated_ && settings_.formAvailable;
}

void ConsentService::LoadConsentForm(LoadDone done) {
    if (!IsConsentFormAvailable()) {
        FormError error{FormError::kInvalidOperation,
                        updated_ ? "no consent form is available for this installation"
                                 : "no consent form is available: the consent information was not updated"};
        answers_.Post([done = std::move(done), error] { done(0, error); }, settings_.delay);
        return;
    }
    // The id is issued now but becomes showable on delivery. Each delivery replaces the last:
    // after loads 1 and 2 have answered in that order, showing 1 is refused.
    ConsentFormId form = nextForm_++;
    answers_.Post(
        [this, done = std::move(done), form] {
            loadedForm_ = form;
            done(form, std::nullopt);
        },
        settings_.delay);
}

void ConsentService::ShowConsentForm(ConsentFormId form, Dismissed dismissed) {
    std::string problem;
    if (view_.Shown()) {
        problem = "another consent form is on screen";
    } else if (form == 0 || form != loadedForm_) {
        problem = "consent form " + std::to_string(form) + " was not loaded, or was shown already";
    }
    if (!problem.empty()) {
        FormError error{FormError::kInvalidOperation, problem};
        answers_.Post([dismissed = std::move(dismissed), error] { dismissed(error); });
        return;
    }
    // Used up here, so showing a form again takes another load.
    loadedForm_ = 0;
    dismissed_ = std::move(dismissed);
    // Never ticked in advance: only a choice the player made counts as consent.
    view_.Show(choice_ == ConsentChoice::kConsented);
    SyncWithholding();
}

void ConsentService::Choose(ConsentChoice choice) {
    // Recorded before closing, so the dismissed callback finds the new status. The close control
    // skips this step and leaves the choice as it was.
    choice_ = choice;
    if (prefs_) {
        prefs_->SetInt(kChoiceKey, static_cast<int>(choice));
    }
    engine_.GetLog().Info("consent: the player chose \"" + Name(choice) + "\"");
    CloseForm();
}

void ConsentService::CloseForm() {
    view_.Hide();
    SyncWithholding();
    if (Dismissed dismissed = std::move(dismissed_)) {
        // A moved-from function has no guaranteed state; clearing it makes sure a second close
        // answers nobody.
        dismissed_ = nullptr;
        answers_.Post([dismissed = std::move(dismissed)] { dismissed(std::nullopt); });
    }
}

// Before an update, an earlier choice already counts as obtained; after one, not required outranks
// any choice.
ConsentStatus ConsentService::Status() const {
    bool chosen = choice_ != ConsentChoice::kNone;
    if (!updated_) {
        return chosen ? ConsentStatus::kObtained : ConsentStatus::kUnknown;
    }
    if (!required_) {
        return ConsentStatus::kNotRequired;
    }
    return chosen ? ConsentStatus::kObtained : ConsentStatus::kRequired;
}

bool ConsentService::PersonalisedAllowed() const {
    if (underAge_) {
        return false;
    }
    // A choice the player made wins even where consent is not required. Without one, the answer is
    // yes only after an update that found it not required.
    switch (choice_) {
        case ConsentChoice::kConsented:
            return true;
        case ConsentChoice::kRefused:
            return false;
        case ConsentChoice::kNone:
            break;
    }
    return Status() == ConsentStatus::kNotRequired;
}

// The update's results stay, so where consent is required the status returns to kRequired.
void ConsentService::ResetChoice() {
    choice_ = ConsentChoice::kNone;
    if (prefs_) {
        prefs_->SetInt(kChoiceKey, 0);
    }
}

Json ConsentService::State() const {
    ConsentStatus status = Status();
    return Json{{"ok", true},
                {"status", Name(status)},
                {"statusCode", static_cast<int>(status)},
                {"choice", Name(choice_)},
                {"personalisedAllowed", PersonalisedAllowed()},
                {"updated", updated_},
                {"formAvailable", IsConsentFormAvailable()},
                {"formShown", view_.Shown()},
                {"settings", settings_.ToJson()}};
}

Json ConsentService::Command(const Json& command) {
    // The type is checked before anything changes; false just reports the state.
    if (command.contains("reset")) {
        if (!command["reset"].is_boolean()) {
            return Json{{"ok", false}, {"error", "\"reset\" must be true or false"}};
        }
        if (command["reset"].get<bool>()) {
            ResetChoice();
        }
    }
    return State();
}

}  // namespace kestrova
