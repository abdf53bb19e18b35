/*
 * Checks how the advert and consent settings are put together from services.json, environment
 * variables and defaults. Read does the whole job in its constructor: it writes the file, reads
 * both groups of settings through one ServicesFile and one log, then removes the folder. The tests
 * only look at the resulting fields and at the joined log lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/ads/AdSettings.h"
#include "platform/consent/ConsentSettings.h"
#include "platform/consent/ServicesFile.h"
#include "platform/core/Log.h"

namespace kestrova::testing {
namespace {

// Reads a settings file made of `text` (none when null) with the given environment.
struct Read {
    Read(const char* text, std::map<std::string, std::string> env = {}) {
        dir = std::filesystem::temp_directory_path() /
              ("kestrova-settings-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
        // A file left by an earlier run would otherwise be read when `text` is null.
        std::filesystem::remove(dir / "services.json");
        if (text) {
            // The temporary stream closes at the end of this statement, so the file is complete
            // before it is read.
            std::ofstream(dir / "services.json") << text;
        }
        ServicesFile file =
            ServicesFile::Read(dir, log, [env](const std::string& name) -> std::optional<std::string> {
                auto it = env.find(name);
                return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
            });
        ads = AdSettings::Read(file, log);
        consent = ConsentSettings::Read(file, log);
        // Lines are gathered after both groups have been read, so `lines` holds the reports of
        // either.
        for (const std::string& line : log.Pending()) {
            lines += line + "\n";
        }
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    Log log;
    AdSettings ads;
    ConsentSettings consent;
    std::string lines;
};

TEST(ServiceSettings, FileValuesApplyAndVariablesOverrideThem) {
    // The banner unit is in both places and the variable wins, "e/b" over "f/b"; the interstitial
    // unit is only in the file and the delay only in a variable. "yes" counts as true and beats
    // the file's false.
    Read r(R"({"ads": {"bannerUnit": "f/b", "interstitialUnit": "f/i", "fillRate": 0.25, "showFails": true},
               "consent": {"required": false, "testGeography": 2, "testDeviceHash": "00112233445566778899aabbccddeeff"}})",
           {{"KESTROVA_AD_BANNER_UNIT", "e/b"},
            {"KESTROVA_AD_LOAD_DELAY", "2"},
            {"KESTROVA_CONSENT_REQUIRED", "yes"}});
    EXPECT_EQ(r.lines, "");
    EXPECT_EQ(r.ads.bannerUnit, "e/b");
    EXPECT_EQ(r.ads.interstitialUnit, "f/i");
    EXPECT_EQ(r.ads.fillRate, 0.25);
    EXPECT_EQ(r.ads.loadDelay, 2);
    EXPECT_TRUE(r.ads.showFails);
    EXPECT_TRUE(r.consent.required);
    EXPECT_EQ(r.consent.testGeography, DebugGeography::kNotEea);
    EXPECT_EQ(r.consent.testDeviceHash, "00112233445566778899aabbccddeeff");
}

TEST(ServiceSettings, BadValuesAreReportedWithTheirNameAndLeaveTheDefaults) {
    struct Case {
        const char* text;
        std::map<std::string, std::string> env;
        // Only a part of the expected log line, searched for as it stands.
        const char* reported;
    } cases[] = {
        {"[1, 2]", {}, "services.json is not a JSON object; the defaults are used"},
        {R"({"ads": 5})", {}, "has \"ads\" that is not an object"},
        {R"({"ads": {"fillRate": 2}})", {}, "ads.fillRate must be a number from 0 to 1"},
        {R"({"ads": {"bannerUnit": 7}})", {}, "ads.bannerUnit must be a text"},
        {R"({"ads": {"fillrate": 0.5}})", {}, "unknown setting ads.fillrate"},
        {R"({"consent": {"testGeography": 3}})",
         {},
         "consent.testGeography must be a whole number from 0 to 2"},
        {R"({"consent": {"testDeviceHash": "abc"}})", {}, "is not 32 hexadecimal digits"},
        {nullptr,
         {{"KESTROVA_AD_LOAD_FAILS", "maybe"}},
         "KESTROVA_AD_LOAD_FAILS=\"maybe\" must be 1, 0, true"},
    };
    for (const Case& c : cases) {
        Read r(c.text, c.env);
        EXPECT_NE(r.lines.find(c.reported), std::string::npos) << (c.text ? c.text : "") << "\n" << r.lines;
        EXPECT_EQ(r.ads.fillRate, 1);
        EXPECT_EQ(r.ads.bannerUnit, "");
        EXPECT_FALSE(r.ads.loadFails);
        // A value out of range is dropped, not moved to the nearest limit: 3 gives kDisabled,
        // where the nearest limit, 2, would give kNotEea.
        EXPECT_EQ(r.consent.testGeography, DebugGeography::kDisabled);
        EXPECT_EQ(r.consent.testDeviceHash, "");
    }
}

}  // namespace
}  // namespace kestrova::testing
