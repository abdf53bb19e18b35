#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// The consent status as the consent service reports it (numbers as the game stores and compares them).
enum class ConsentStatus { kUnknown = 0, kNotRequired = 1, kRequired = 2, kObtained = 3 };
constexpr std::string_view kConsentStatusNames[] = {"unknown", "notRequired", "required", "obtained"};
constexpr std::span<const std::string_view> EnumNames(ConsentStatus) {
    return kConsentStatusNames;
}

// Where a test device pretends to be: 0 off (the installation's own answer), 1 inside the European
// Economic Area (consent required), 2 outside it (not required).
enum class DebugGeography { kDisabled = 0, kEea = 1, kNotEea = 2 };
constexpr std::string_view kDebugGeographyNames[] = {"disabled", "eea", "notEea"};
constexpr std::span<const std::string_view> EnumNames(DebugGeography) {
    return kDebugGeographyNames;
}

// What the player chose on the form; kept in the stored key table under ConsentService::kChoiceKey.
enum class ConsentChoice { kNone = 0, kConsented = 1, kRefused = 2 };
constexpr std::string_view kConsentChoiceNames[] = {"none", "consented", "refused"};
constexpr std::span<const std::string_view> EnumNames(ConsentChoice) {
    return kConsentChoiceNames;
}

struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::kDisabled;
    // Hashed identifiers (32 hexadecimal digits) of the devices the debug geography applies to.
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    // A child audience: adverts are never personalised, whatever the form says.
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings debugSettings;
};

struct FormError {
    enum Code { kInternal = 1, kNetwork = 2, kInvalidOperation = 3, kTimeout = 4 };
    int code = kInternal;
    std::string message;
    std::string ToString() const { return "Error " + std::to_string(code) + ": " + message; }
};

// A loaded consent form; 0 is none. A form is shown at most once: load another to show it again.
using ConsentFormId = uint32_t;

}  // namespace kestrova
