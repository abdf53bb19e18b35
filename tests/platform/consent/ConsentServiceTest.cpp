/*
 * Runs the consent service inside a headless engine and checks its status, form and stored choice,
 * partly through its own calls and partly through the host's JSON commands. Services builds the
 * settings a host starts with, and Request builds what the game asks for. Update comes first,
 * since it settles the status and whether a form is available; LoadAndShow then fetches a form and
 * puts it on screen. Answers arrive by callback in a later frame, so the helpers step the host
 * after a request before they look at the result.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/consent/ServiceHost.h"

namespace kestrova::testing {
namespace {

constexpr const char* kDevice = "0123456789abcdef0123456789ABCDEF";

// Keys in `consent` replace the defaults of the same name and leave the rest: {"required", false}
// still keeps the delay of 0 and the device hash. The helpers step a single frame and then expect
// an answer, so a longer delay would need more steps.
Json Services(Json consent = Json::object()) {
    Json base{{"required", true}, {"delay", 0}, {"testDeviceHash", kDevice}};
    base.update(consent);
    return Json{{"consent", base}};
}

// The default request lists the same device as the settings, so a debug geography passed here
// takes effect. Pass another list to make the host's device an unlisted one.
ConsentRequestParameters Request(DebugGeography geography = DebugGeography::kDisabled,
                                 std::vector<std::string> devices = {kDevice}) {
    ConsentRequestParameters p;
    p.debugSettings.geography = geography;
    p.debugSettings.testDeviceHashedIds = std::move(devices);
    return p;
}

// Runs the update; returns its error, if any, after checking that it came in a later frame.
std::optional<FormError> Update(ServiceHost& host, const ConsentRequestParameters& request = Request()) {
    // Success is an empty error, so `result` alone could not tell a good answer from no answer.
    bool answered = false;
    std::optional<FormError> result;
    host.Consent().RequestConsentInfoUpdate(request, [&](std::optional<FormError> error) {
        answered = true;
        result = error;
    });
    EXPECT_FALSE(answered) << "answered inside the call";
    host.Step();
    EXPECT_TRUE(answered);
    return result;
}

// Loads a form and shows it; returns whether it is on screen. `dismissed` hears its closing.
bool LoadAndShow(ServiceHost& host, std::optional<std::optional<FormError>>& dismissed) {
    ConsentFormId form = 0;
    host.Consent().LoadConsentForm([&form](ConsentFormId loaded, std::optional<FormError> error) {
        // The message is built only when the check fails, so `error` is read here only when it
        // holds a value.
        EXPECT_FALSE(error) << error->ToString();
        form = loaded;
    });
    host.Step();
    // The outer optional tells whether the form has closed, the inner one whether it closed with
    // an error. Closing without an error still fills the outer one.
    host.Consent().ShowConsentForm(form, [&dismissed](std::optional<FormError> error) { dismissed = error; });
    host.Step();
    return host.Consent().FormShown();
}

std::string Status(ServiceHost& host) {
    return host.Ok({{"cmd", "consent"}})["status"];
}

TEST(ConsentService, StatusFollowsTheSettingsTheDebugGeographyAndTheStoredChoice) {
    struct Case {
        const char* name;
        Json consent;
        // The debug geography counts only if the request lists the settings' device: with
        // required=false, kEea gives "required" for kDevice but "notRequired" for the list of f
        // digits.
        ConsentRequestParameters request;
        int storedChoice;
        const char* status;
    } cases[] = {
        {"required", Json::object(), Request(), 0, "required"},
        {"not required", {{"required", false}}, Request(), 0, "notRequired"},
        {"test device in the area", {{"required", false}}, Request(DebugGeography::kEea), 0, "required"},
        {"test device outside the area", Json::object(), Request(DebugGeography::kNotEea), 0, "notRequired"},
        {"debug geography of an unlisted device",
         {{"required", false}},
         Request(DebugGeography::kEea, {"ffffffffffffffffffffffffffffffff"}),
         0,
         "notRequired"},
        {"already obtained", Json::object(), Request(), 2, "obtained"},
    };
    for (const Case& c : cases) {
        ServiceHost host(Services(c.consent));
        // Written through one engine and read by the next, so the status checked below comes from
        // storage and not from memory.
        host.Ok({{"cmd", "setpref"}, {"key", ConsentService::kChoiceKey}, {"int", c.storedChoice}});
        host.Restart();
        EXPECT_EQ(Status(host), c.storedChoice ? "obtained" : "unknown") << c.name << ", before the update";
        EXPECT_FALSE(Update(host, c.request)) << c.name;
        EXPECT_EQ(Status(host), c.status) << c.name;
        EXPECT_TRUE(host.Consent().IsConsentFormAvailable()) << c.name;
    }
}

TEST(ConsentService, FormTakesTheChoiceOverTheGameAndTheChoiceSurvivesARestart) {
    ServiceHost host(Services());
    ASSERT_FALSE(Update(host));
    std::optional<std::optional<FormError>> dismissed;
    ASSERT_TRUE(LoadAndShow(host, dismissed));
    EXPECT_EQ(host.Click("Canvas/GameButton")["ok"], false) << "the form must cover the game";

    ASSERT_TRUE(host.Click("ConsentForm/Card/Main/Consent")["ok"]);
    EXPECT_FALSE(host.Consent().FormShown());
    // The form leaves the screen at once, but its callback waits for the next frame, like the
    // other answers.
    EXPECT_FALSE(dismissed) << "answered inside the click's frame";
    host.Step();
    ASSERT_TRUE(dismissed);
    EXPECT_FALSE(*dismissed);
    EXPECT_EQ(Status(host), "obtained");
    EXPECT_EQ(host.Ok({{"cmd", "pref"}, {"key", ConsentService::kChoiceKey}})["int"], 1);
    EXPECT_TRUE(host.Click("Canvas/GameButton")["ok"]);

    host.Restart();
    EXPECT_EQ(Status(host), "obtained");
    EXPECT_TRUE(host.Consent().PersonalisedAllowed());
    ASSERT_FALSE(Update(host));
    EXPECT_EQ(Status(host), "obtained");

    // The options page can take the choice back; a reset asks again.
    dismissed.reset();
    ASSERT_TRUE(LoadAndShow(host, dismissed));
    ASSERT_TRUE(host.Click("ConsentForm/Card/Main/ManageOptions")["ok"]);
    // The choice was consent until now, so a single click on this option followed by Confirm ends
    // in "refused".
    ASSERT_TRUE(host.Click("ConsentForm/Card/Options/Personalised")["ok"]);
    ASSERT_TRUE(host.Click("ConsentForm/Card/Options/Confirm")["ok"]);
    // No Step comes after Confirm: the refusal must be stored without waiting for the callback.
    host.Restart();
    EXPECT_EQ(host.Ok({{"cmd", "consent"}})["choice"], "refused");
    EXPECT_FALSE(host.Consent().PersonalisedAllowed());
    EXPECT_EQ(host.Ok({{"cmd", "consent"}, {"reset", true}})["status"], "unknown");
}

TEST(ConsentService, FormClosedWithoutAChoiceLeavesConsentRequired) {
    ServiceHost host(Services());
    ASSERT_FALSE(Update(host));
    std::optional<std::optional<FormError>> dismissed;
    ASSERT_TRUE(LoadAndShow(host, dismissed));
    ASSERT_TRUE(host.Click("ConsentForm/Card/Close")["ok"]);
    host.Step();
    ASSERT_TRUE(dismissed);
    EXPECT_FALSE(*dismissed);
    EXPECT_EQ(Status(host), "required");
    EXPECT_FALSE(host.Consent().PersonalisedAllowed());
    // A form shows once; the caller loads another to ask again.
    std::optional<FormError> again;
    // LoadAndShow keeps its form id to itself, so the id is written out here.
    host.Consent().ShowConsentForm(1, [&again](std::optional<FormError> error) { again = error; });
    host.Step();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->code, FormError::kInvalidOperation);
    dismissed.reset();
    EXPECT_TRUE(LoadAndShow(host, dismissed));
}

TEST(ConsentService, ForcedFailuresAnswerWithErrors) {
    {
        // The blocks keep the hosts apart: both would use the same folder, named after the test,
        // and a second host empties it when it starts.
        ServiceHost host(Services({{"updateFails", true}}));
        std::optional<FormError> error = Update(host);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, FormError::kNetwork);
        EXPECT_EQ(Status(host), "unknown");
        EXPECT_FALSE(host.Consent().IsConsentFormAvailable());
    }
    {
        ServiceHost host(Services({{"formAvailable", false}}));
        EXPECT_FALSE(Update(host));
        EXPECT_EQ(Status(host), "required");
        EXPECT_FALSE(host.Consent().IsConsentFormAvailable());
        std::optional<FormError> error;
        host.Consent().LoadConsentForm([&error](ConsentFormId form, std::optional<FormError> e) {
            // A failed load hands back id 0, the value LoadAndShow also starts from.
            EXPECT_EQ(form, 0u);
            error = e;
        });
        host.Step();
        ASSERT_TRUE(error);
        EXPECT_FALSE(host.Consent().FormShown());
    }
}

}  // namespace
}  // namespace kestrova::testing
