#pragma once

#include <string>

#include "platform/consent/ConsentTypes.h"
#include "platform/core/Json.h"

namespace kestrova {

class Log;
class ServicesFile;

// The consent service's installation settings: section "consent" of the service settings file, each
// overridden by its environment variable.
//   required        KESTROVA_CONSENT_REQUIRED         whether this installation's region asks for consent
//   testGeography   KESTROVA_CONSENT_TEST_GEOGRAPHY   0 off, 1 inside the EEA, 2 outside; what the game
//                                                     puts in its request's debug settings
//   testDeviceHash  KESTROVA_CONSENT_TEST_DEVICE      this device's hashed identifier (32 hex digits);
//                                                     the debug geography applies only when the
//                                                     request lists it
//   updateFails     KESTROVA_CONSENT_UPDATE_FAILS     every information update answers with an error
//   formAvailable   KESTROVA_CONSENT_FORM_AVAILABLE   false: no form is ever available
//   delay           KESTROVA_CONSENT_DELAY            unscaled seconds before each answer (0 to 30)
struct ConsentSettings {
    static constexpr const char* kSection = "consent";

    bool required = true;
    DebugGeography testGeography = DebugGeography::kDisabled;
    std::string testDeviceHash;
    bool updateFails = false;
    bool formAvailable = true;
    double delay = 0.1;

    // Reads and checks the settings; problems are logged and leave the defaults.
    static ConsentSettings Read(const ServicesFile& file, Log& log);
    Json ToJson() const;
};

}  // namespace kestrova
