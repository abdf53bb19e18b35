/*
 * Fills the consent settings from the services file and the environment, and writes them back out
 * as JSON. A read starts from the struct's defaults, and a lookup overwrites its field only when
 * it finds a usable value, so a bad entry is logged and the read goes on. The device hash gets a
 * further check here, since its form is more than a type or a range.
 */
#include "platform/consent/ConsentSettings.h"

#include <algorithm>
#include <cctype>

#include "platform/consent/ServicesFile.h"
#include "platform/core/Log.h"

namespace kestrova {

namespace {

// Both letter cases pass. The lambda takes an unsigned char because isxdigit is undefined for the
// negative values a plain char can hold.
bool IsDeviceHash(const std::string& text) {
    return text.size() == 32 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

}  // namespace

ConsentSettings ConsentSettings::Read(const ServicesFile& file, Log& log) {
    ConsentSettings s;
    file.ReportUnknownKeys(
        kSection, {"required", "testGeography", "testDeviceHash", "updateFails", "formAvailable", "delay"});
    file.Flag(kSection, "required", "KESTROVA_CONSENT_REQUIRED", s.required);
    // Integer fills an int, so the enum goes there and back; the range 0 to 2 keeps the cast on a
    // declared enumerator.
    int geography = static_cast<int>(s.testGeography);
    file.Integer(kSection, "testGeography", "KESTROVA_CONSENT_TEST_GEOGRAPHY", geography, 0, 2);
    s.testGeography = static_cast<DebugGeography>(geography);
    file.Text(kSection, "testDeviceHash", "KESTROVA_CONSENT_TEST_DEVICE", s.testDeviceHash);
    // An empty hash means no test device and is no error.
    if (!s.testDeviceHash.empty() && !IsDeviceHash(s.testDeviceHash)) {
        log.Error("service settings: consent.testDeviceHash \"" + s.testDeviceHash +
                  "\" is not 32 hexadecimal digits; no test device is set");
        s.testDeviceHash.clear();
    }
    file.Flag(kSection, "updateFails", "KESTROVA_CONSENT_UPDATE_FAILS", s.updateFails);
    file.Flag(kSection, "formAvailable", "KESTROVA_CONSENT_FORM_AVAILABLE", s.formAvailable);
    file.Number(kSection, "delay", "KESTROVA_CONSENT_DELAY", s.delay, 0, 30);
    if (file.Malformed()) {
        log.Warning("consent service: settings in use without the file: " + s.ToJson().dump());
    }
    return s;
}

Json ConsentSettings::ToJson() const {
    return Json{{"required", required},
                {"testGeography", static_cast<int>(testGeography)},
                {"testDeviceHash", testDeviceHash},
                {"updateFails", updateFails},
                {"formAvailable", formAvailable},
                {"delay", delay}};
}

}  // namespace kestrova
