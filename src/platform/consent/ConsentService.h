#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/consent/CallbackQueue.h"
#include "platform/consent/ConsentFormView.h"
#include "platform/consent/ConsentSettings.h"
#include "platform/consent/ConsentTypes.h"
#include "platform/core/EngineModule.h"
#include "platform/core/Json.h"

namespace kestrova {

class Engine;
class Prefs;

// Our local consent platform: it decides whether this installation needs the player's consent to
// personalised adverts, offers a form that asks for it, and remembers the answer across runs in the
// stored key table (key `kChoiceKey`). Every answer comes through a callback on the main thread in a
// later frame (after Update), never inside the call that asked.
//
// Status: unknown until the first successful information update of the run (obtained already when a
// choice is stored); then required or not required by the installation's settings (or the request's
// debug geography, for a listed test device); obtained once the player has chosen on the form, when
// consent is required.
class ConsentService final : public EngineModule {
public:
    static constexpr const char* kChoiceKey = "consent.choice";
    using UpdateDone = std::function<void(std::optional<FormError>)>;
    using LoadDone = std::function<void(ConsentFormId, std::optional<FormError>)>;
    using Dismissed = std::function<void(std::optional<FormError>)>;

    // `prefs` keeps the choice; without it the choice lasts for this run. Both must outlive this.
    ConsentService(Engine& engine, Prefs* prefs, ConsentSettings settings);

    void AfterUpdate() override;

    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, UpdateDone done);
    // True after a successful update when the installation has a form.
    bool IsConsentFormAvailable() const;
    // Answers with a new form, or with an error when none is available.
    void LoadConsentForm(LoadDone done);
    // Shows a loaded form over the game; `dismissed` hears when the player closes it (with or
    // without a choice), or an error when the form was never loaded, was shown already, or another
    // form is on screen.
    void ShowConsentForm(ConsentFormId form, Dismissed dismissed);

    ConsentStatus Status() const;
    ConsentChoice Choice() const { return choice_; }
    // Whether adverts may be personalised: the player consented, or no consent is needed and the
    // player never refused; never for an audience under the age of consent.
    bool PersonalisedAllowed() const;
    bool FormShown() const { return view_.Shown(); }
    // Forgets the stored choice (a developer's reset); the next update asks again.
    void ResetChoice();
    const ConsentSettings& Settings() const { return settings_; }

    // Control command "consent": the state; with "reset": true the choice is forgotten first.
    Json Command(const Json& command);
    Json State() const;

private:
    void Choose(ConsentChoice choice);
    void CloseForm();
    bool DebugGeographyApplies(const ConsentDebugSettings& debug) const;
    void ReadStoredChoice();
    // Keeps the game's fingers withheld exactly while the form is on screen.
    void SyncWithholding();

    Engine& engine_;
    Prefs* prefs_;
    ConsentSettings settings_;
    CallbackQueue answers_;
    ConsentFormView view_;
    ConsentChoice choice_ = ConsentChoice::kNone;
    bool updated_ = false;
    bool required_ = false;
    bool underAge_ = false;
    ConsentFormId nextForm_ = 1;
    ConsentFormId loadedForm_ = 0;  // the one form that may still be shown
    Dismissed dismissed_;           // of the form on screen
};

}  // namespace kestrova
