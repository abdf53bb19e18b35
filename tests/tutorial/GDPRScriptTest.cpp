/*
 * Plays through the consent flow of a hosted game, with environment variables choosing how it is
 * set up. GDPRScript asks for an update, loads a form and shows it while a choice is still
 * required. The tests step enough frames for those answers, click the form's buttons and read the
 * outcome from the host's commands, the component's form number and the log. A ConsentSetting is
 * declared before its game, so the variable is set when the game starts and removed after it is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "game/GameHost.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

namespace kestrova {

namespace {

using test::GameHost;

constexpr const char* kScene =
    R"({"objects": [{"name": "Gizlilik", "components": [{"type": "GDPRScript"}]}]})";

// One consent setting of the installation for the life of a test.
class ConsentSetting {
public:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does. An
    // earlier value is overwritten, and the destructor removes the variable instead of restoring
    // it.
    ConsentSetting(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
    ~ConsentSetting() { unsetenv(name_); }
    // A copy would unset the variable at the end of its own life, while the first object still
    // relied on it.
    ConsentSetting(const ConsentSetting&) = delete;
    ConsentSetting& operator=(const ConsentSetting&) = delete;

private:
    const char* name_;
};

struct ConsentGame {
    GameHost game{kScene};
    ConsentGame() { EXPECT_TRUE(game.Started()) << game.StartError(); }
    Json State() { return game.Ok({{"cmd", "consent"}}); }
    bool FormShown() { return State()["formShown"].get<bool>(); }
    // 0 while no form is loaded; a later load gives a higher number, which tells a reload from the
    // form already seen.
    int Form() { return game.Get("Gizlilik.GDPRScript._consentForm").get<int>(); }
    std::vector<std::string> Errors() {
        std::vector<std::string> errors;
        Json log = game.Ok({{"cmd", "log"}});
        for (const auto& line : log["lines"]) {
            // A backward search from position 0 can match only at the start, so this is a prefix
            // test.
            if (line.get<std::string>().rfind("error: ", 0) == 0) {
                errors.push_back(line.get<std::string>());
            }
        }
        return errors;
    }
    // Time for the answers of an update, a load and a show (each a tenth of a second).
    void Answers() { game.Step(40); }
};

TEST(GDPRScript, TheFormComesBackUntilThePlayerChoosesAndIsOnlyLoadedOnTheNextVisit) {
    ConsentGame c;
    c.Answers();
    ASSERT_TRUE(c.FormShown());
    EXPECT_NE(c.Form(), 0);

    // Closed without a choice, the status is still "required".
    c.game.Ok({{"cmd", "click"}, {"path", "ConsentForm/Card/Close"}});
    c.Answers();
    EXPECT_TRUE(c.FormShown());

    int shownForm = c.Form();
    c.game.Ok({{"cmd", "click"}, {"path", "ConsentForm/Card/Main/DoNotConsent"}});
    c.Answers();
    EXPECT_FALSE(c.FormShown());
    EXPECT_EQ(c.State()["status"], "obtained");
    EXPECT_EQ(c.State()["choice"], "refused");
    EXPECT_GT(c.Form(), shownForm) << "loaded once more after the choice";

    std::string error;
    // The same engine loads the scene again, so the component starts afresh while the choice
    // already made still holds.
    ASSERT_TRUE(c.game.GetEngine().Scenes().LoadNowFromFile((c.game.Dir() / "scene.json").string(), error))
        << error;
    c.game.Step(1);
    c.Answers();
    EXPECT_NE(c.Form(), 0);
    EXPECT_FALSE(c.FormShown());
    EXPECT_TRUE(c.Errors().empty());
}

TEST(GDPRScript, WithoutConsentRequiredTheFormIsLoadedAndNotShown) {
    ConsentSetting notRequired("KESTROVA_CONSENT_REQUIRED", "0");
    ConsentGame c;
    c.Answers();
    EXPECT_NE(c.Form(), 0);
    EXPECT_FALSE(c.FormShown());
    EXPECT_EQ(c.State()["status"], "notRequired");
}

TEST(GDPRScript, NoFormAvailableShowsAndLogsNothing) {
    ConsentSetting noForm("KESTROVA_CONSENT_FORM_AVAILABLE", "0");
    ConsentGame c;
    c.Answers();
    EXPECT_EQ(c.Form(), 0);
    EXPECT_FALSE(c.FormShown());
    EXPECT_TRUE(c.Errors().empty());
}

TEST(GDPRScript, AFailedUpdateIsLoggedOnceAndTheGameGoesOn) {
    ConsentSetting fails("KESTROVA_CONSENT_UPDATE_FAILS", "1");
    ConsentGame c;
    c.Answers();
    c.game.Step(120);
    EXPECT_EQ(c.Errors().size(), 1u);
    EXPECT_EQ(c.Form(), 0);
    EXPECT_FALSE(c.FormShown());
    // 40 frames from Answers, 120 more and this one make 161: the failure has not held up the
    // game.
    EXPECT_EQ(c.game.Ok({{"cmd", "step"}, {"frames", 1}})["frame"].get<int>(), 161);
}

// Adverts loaded while personalisation was allowed give way once the player refuses it from the
// settings page's button.
TEST(GDPRScript, RefusingLaterReplacesThePersonalisedAdvertsAlreadyLoaded) {
    ConsentSetting notRequired("KESTROVA_CONSENT_REQUIRED", "0");
    ConsentSetting banner("KESTROVA_AD_BANNER_UNIT", "test-banner");
    ConsentSetting interstitial("KESTROVA_AD_INTERSTITIAL_UNIT", "test-interstitial");
    GameHost game(R"({"objects": [{"name": "Gizlilik", "components": [{"type": "GDPRScript"}]},
        {"name": "Reklam", "components": [{"type": "AdService"}]},
        {"name": "Ayarlar", "components": [{"type": "Settings"}]}]})");
    ASSERT_TRUE(game.Started()) << game.StartError();
    auto personalised = [&] {
        Json ads = game.Ok({{"cmd", "ads"}});
        return std::pair{ads["banners"][0]["personalised"].get<bool>(),
                         ads["interstitials"][0]["personalised"].get<bool>()};
    };
    game.Step(120);
    // Both adverts must start out personalised, or the change after the refusal would prove
    // nothing.
    ASSERT_EQ(personalised(), std::pair(true, true));

    // The button opens the form even though consent is not required here, a case in which the form
    // is not shown by itself.
    game.Call("Ayarlar.Settings.GizlilikFormu");
    game.Step(30);
    game.Ok({{"cmd", "click"}, {"path", "ConsentForm/Card/Main/DoNotConsent"}});
    game.Step(2);
    EXPECT_EQ(personalised(), std::pair(false, false));
    EXPECT_EQ(game.Pref("consent.choice"), 2);
}

}  // namespace
}  // namespace kestrova
