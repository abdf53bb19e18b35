/*
 * Runs the advert service inside a ServiceHost, which is stepped frame by frame, and checks what
 * callers hear, what is on screen and who receives the taps. Services() builds the settings and
 * LoadRecorded() logs an interstitial's events with their frame numbers, so the tests can compare
 * both order and timing. The host steps at 60 frames a second, which turns the half-second load
 * delay into 30 frames: 29 steps are too few and 31 are enough. Results arrive through callbacks
 * in a later frame, so a test has to step the host between a request and the check of its event.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/consent/ServiceHost.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Text.h"

namespace kestrova::testing {
namespace {

constexpr const char* kBannerUnit = "house/banner-1";
constexpr const char* kInterUnit = "house/interstitial-1";

// The given keys are laid over the defaults one by one: {"loadFails": true} keeps both units and
// the half-second delay, while {"interstitialUnit": ...} replaces just that unit. Consent is not
// required here, so adverts are personalised unless a test changes the consent block.
Json Services(Json ads = Json::object()) {
    Json base{
        {"bannerUnit", kBannerUnit}, {"interstitialUnit", kInterUnit}, {"loadDelay", 0.5}, {"initDelay", 0}};
    base.update(ads);
    return Json{{"ads", base}, {"consent", {{"required", false}, {"delay", 0}}}};
}

// What an interstitial heard, in order, with the frame of each event.
struct Heard {
    // events and frames grow together, so frames[i] is the frame in which events[i] was heard.
    std::vector<std::string> events;
    std::vector<uint64_t> frames;
    // Stays empty after a load that succeeded as well as before any answer; the events list tells
    // the two apart.
    std::optional<AdError> loadError;
    std::optional<AdError> showError;
};

// Loads an interstitial for `unit` and records its callbacks and events.
AdId LoadRecorded(ServiceHost& host, Heard& heard, const std::string& unit = kInterUnit) {
    // The callbacks keep references to host and heard, so both must still exist whenever an event
    // can fire. The returned id is usable at once, before the load has answered, and a later show
    // on it is answered even when the load failed.
    AdvertService& ads = host.Ads();
    AdId ad = ads.LoadInterstitial(unit, {}, [&host, &heard](AdId loaded, std::optional<AdError> error) {
        heard.events.push_back(error ? "failedToLoad" : "loaded");
        heard.frames.push_back(host.Frame());
        heard.loadError = error;
        // A failed load passes 0 instead of the advert's id, so exactly one of the id and the
        // error carries a value.
        EXPECT_EQ(loaded == 0, error.has_value());
    });
    // Builds one handler per event name. The inner lambda copies the pointer, which is sound
    // because the names passed in are string literals.
    auto record = [&host, &heard](const char* name) {
        return [&host, &heard, name] {
            heard.events.push_back(name);
            heard.frames.push_back(host.Frame());
        };
    };
    // Attaching these after the load request loses nothing, since events are delivered from a
    // later frame and not inside the call.
    ads.OnInterstitialOpened(ad, record("opened"));
    ads.OnInterstitialClosed(ad, record("closed"));
    ads.OnInterstitialFailedToShow(ad, [&host, &heard](const AdError& error) {
        heard.events.push_back("failedToShow");
        heard.frames.push_back(host.Frame());
        heard.showError = error;
    });
    return ad;
}

TEST(AdvertService, InitialisationAnswersInALaterFrame) {
    ServiceHost host(Services());
    int heard = 0;
    // Even with an initDelay of 0 the answer waits for the next step, so callers can rely on their
    // callback not running inside Initialize.
    host.Ads().Initialize([&heard] { ++heard; });
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(host.Ok({{"cmd", "ads"}})["initialised"], false);
    host.Step();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(host.Ok({{"cmd", "ads"}})["initialised"], true);
}

TEST(AdvertService, BannerShowsAtTheBottomOnceLoadedEvenWhilePausedAndHidesOnRequest) {
    ServiceHost host(Services());
    AdvertService& ads = host.Ads();
    // Paused: the service counts unscaled time, so a pause menu still gets its adverts.
    host.GetEngine().GetTime().SetTimeScale(0);
    AdId banner = ads.CreateBanner(kBannerUnit, AdSize::Banner(), AdPosition::kBottom);
    int loaded = 0;
    ads.OnBannerLoaded(banner, [&loaded] { ++loaded; });
    ads.LoadBanner(banner, {});
    host.Step(29);  // half a second at 60 frames a second is not over yet
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(ads.BannerShown(banner));
    // 31 frames are about 0.517 seconds, just past the delay of 0.5. The load is then reported
    // once and the banner appears without a call to ShowBanner.
    host.Step(2);
    ASSERT_EQ(loaded, 1);
    Json state = host.Ok({{"cmd", "ads"}});
    EXPECT_EQ(state["bannerShown"], true);
    // The standard banner, two canvas units per unit of its size, centred on the bottom edge of the
    // 1280 x 720 screen.
    EXPECT_EQ(state["banners"][0]["rect"], Json::parse("[320.0, 0.0, 640.0, 100.0]"));
    // The click itself succeeds because the banner accepts it; the game's counter staying at 0
    // shows that it went no further.
    EXPECT_TRUE(host.Click("AdBanner/Banner")["ok"]);
    EXPECT_EQ(host.GameClicks(), 0) << "a tap on the banner must not reach the game";

    ads.HideBanner(banner);
    host.Step();
    EXPECT_FALSE(ads.BannerShown(banner));
    EXPECT_TRUE(host.Click("Canvas/GameButton")["ok"]);
    EXPECT_EQ(host.GameClicks(), 1);
    // Hiding keeps the loaded advert, so showing it again takes effect in the same frame with no
    // new load.
    ads.ShowBanner(banner);
    EXPECT_TRUE(ads.BannerShown(banner));
    ads.DestroyBanner(banner);
    // The state is read after a step, by which time the destroyed banner has left the list
    // altogether and is not merely hidden.
    host.Step();
    EXPECT_EQ(host.Ok({{"cmd", "ads"}})["banners"], Json::array());
}

TEST(AdvertService, InterstitialLoadsShowsOverTheGameAndClosesInLaterFrames) {
    ServiceHost host(Services());
    AdvertService& ads = host.Ads();
    Heard heard;
    // Taken before the request, so that the frame of the "loaded" event can be shown to be a later
    // one.
    uint64_t asked = host.Frame();
    AdId ad = LoadRecorded(host, heard);
    EXPECT_FALSE(ads.CanShowInterstitial(ad));
    host.Step(31);
    ASSERT_EQ(heard.events, std::vector<std::string>{"loaded"});
    EXPECT_GT(heard.frames[0], asked);
    EXPECT_TRUE(ads.CanShowInterstitial(ad));
    EXPECT_TRUE(host.Ok({{"cmd", "ads"}})["interstitialLoaded"]);
    EXPECT_NE(ads.ResponseInfo(ad).find("\"network\":\"house\""), std::string::npos);

    ads.ShowInterstitial(ad);
    EXPECT_EQ(heard.events.size(), 1u) << "no event inside the call";
    host.Step();
    Json state = host.Ok({{"cmd", "ads"}});
    EXPECT_EQ(state["interstitialShowing"], true);
    // Showing uses the loaded advert up, so loaded and showing are not both true for it.
    EXPECT_EQ(state["interstitialLoaded"], false);

    // The game runs on beneath, but neither its controls nor its own finger reading get the taps.
    TouchInput& input = *host.GetEngine().GetModule<TouchInput>();
    double before = host.GetEngine().GetTime().GameTime();
    // A press in the middle of the 1280 x 720 screen, held over one step and then lifted, so that
    // the down, held and up readings are each checked in the frame where the game would have seen
    // them.
    host.Ok({{"cmd", "pointer"}, {"down", true}, {"x", 640}, {"y", 360}});
    host.Step();
    EXPECT_GT(host.GetEngine().GetTime().GameTime(), before);
    EXPECT_FALSE(input.AnyWentDown());
    EXPECT_EQ(input.HeldCount(), 0);
    host.Ok({{"cmd", "pointer"}, {"down", false}, {"x", 640}, {"y", 360}});
    host.Step();
    EXPECT_FALSE(input.AnyWentUp());
    EXPECT_EQ(host.GameClicks(), 0);
    // The click reports failure because the advert covers the button, unlike the clicks on the
    // banner and on the close button, which find a target.
    EXPECT_EQ(host.Click("Canvas/GameButton")["ok"], false);

    // A scene change (the caller loads its next scene at once) does not cut the advert short.
    std::string error;
    // Reloads the active scene from its own source file, which replaces the game's objects while
    // the advert is open. The advert must therefore not belong to the scene being replaced.
    ASSERT_TRUE(
        host.GetEngine().Scenes().LoadNowFromFile(host.GetEngine().Scenes().Active().SourcePath(), error))
        << error;
    EXPECT_TRUE(ads.InterstitialShowing());

    ASSERT_TRUE(host.Click("AdInterstitial/Close")["ok"]);
    // The advert is gone as soon as the click returns, but its "closed" event waits for the step
    // below, in keeping with the rule that events come in a later frame.
    EXPECT_FALSE(ads.InterstitialShowing());
    EXPECT_FALSE(input.AnyWentUp()) << "the lift that closed the advert is not the game's";
    host.Step();
    EXPECT_EQ(heard.events, (std::vector<std::string>{"loaded", "opened", "closed"}));
    // Index 1 is "opened" and index 2 is "closed"; they must fall in different frames.
    EXPECT_LT(heard.frames[1], heard.frames[2]);
    EXPECT_TRUE(host.Click("Canvas/GameButton")["ok"]) << "closing returns the game its taps";
    // The counterpart of the check after closing: this lift belongs to a click on the game's own
    // button, so the game's touch reading sees it again.
    EXPECT_TRUE(input.AnyWentUp());

    // An advert shows once.
    EXPECT_FALSE(ads.CanShowInterstitial(ad));
    // The second show is refused through the failedToShow event, one step later, and not by a
    // return value. Earlier the events were exactly loaded, opened and closed, so this error can
    // only come from this call.
    ads.ShowInterstitial(ad);
    host.Step();
    ASSERT_TRUE(heard.showError);
    EXPECT_EQ(heard.showError->code, AdError::kAlreadyUsed);
}

struct FailureCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores, and
    // must be unique in the table.
    const char* name;
    // Laid over the defaults of Services(), so an empty object means an installation where loading
    // works.
    Json ads;
    const char* unit;
    bool showBeforeLoaded;
    std::vector<std::string> events;  // after 2 seconds, then a show of whatever loaded
    int errorCode;                    // of the load or show failure; -1 none
};

class AdFailures : public ::testing::TestWithParam<FailureCase> {};

// Each case makes one load and one show. The show comes either straight after the request or after
// 120 frames, four times the load delay, when the load has had ample time to answer.
TEST_P(AdFailures, AreAnsweredThroughTheirEvents) {
    const FailureCase& c = GetParam();
    ServiceHost host(Services(c.ads));
    AdvertService& ads = host.Ads();
    Heard heard;
    AdId ad = LoadRecorded(host, heard, c.unit);
    if (c.showBeforeLoaded) {
        // Too early: the show fails as not ready but does not cancel the load, which is why
        // "loaded" still follows "failedToShow" in that case.
        ads.ShowInterstitial(ad);
    }
    host.Step(120);
    if (!c.showBeforeLoaded) {
        ads.ShowInterstitial(ad);
        host.Step();
    }
    EXPECT_EQ(heard.events, c.events);
    EXPECT_FALSE(ads.InterstitialShowing());
    // The load error wins when both exist. After a failed load the show fails too, and the table
    // names the cause, such as kNetwork, and not the follow-up failure.
    std::optional<AdError> error = heard.loadError ? heard.loadError : heard.showError;
    EXPECT_EQ(error ? error->code : -1, c.errorCode) << (error ? error->ToString() : "");
}

// A failed load gives two events, since the later show on the same id is answered as well. With
// neverLoads the load gives no answer, so the show's kNotReady is the only thing heard. A unit
// other than the configured one, as with "someone/else", is refused as an invalid request.
INSTANTIATE_TEST_SUITE_P(Table, AdFailures,
                         ::testing::Values(FailureCase{"ShowBeforeLoaded",
                                                       Json::object(),
                                                       kInterUnit,
                                                       true,
                                                       {"failedToShow", "loaded"},
                                                       AdError::kNotReady},
                                           FailureCase{"LoadFails",
                                                       {{"loadFails", true}},
                                                       kInterUnit,
                                                       false,
                                                       {"failedToLoad", "failedToShow"},
                                                       AdError::kNetwork},
                                           FailureCase{"NoFill",
                                                       {{"fillRate", 0}},
                                                       kInterUnit,
                                                       false,
                                                       {"failedToLoad", "failedToShow"},
                                                       AdError::kNoFill},
                                           FailureCase{"NothingEverLoads",
                                                       {{"neverLoads", true}},
                                                       kInterUnit,
                                                       false,
                                                       {"failedToShow"},
                                                       AdError::kNotReady},
                                           FailureCase{"ShowFails",
                                                       {{"showFails", true}},
                                                       kInterUnit,
                                                       false,
                                                       {"loaded", "failedToShow"},
                                                       AdError::kShowFailed},
                                           FailureCase{"UnitNotSet",
                                                       {{"interstitialUnit", ""}},
                                                       "",
                                                       false,
                                                       {"failedToLoad", "failedToShow"},
                                                       AdError::kInvalidRequest},
                                           FailureCase{"UnitNotTheInstallations",
                                                       Json::object(),
                                                       "someone/else",
                                                       false,
                                                       {"failedToLoad", "failedToShow"},
                                                       AdError::kInvalidRequest}),
                         [](const auto& param) { return std::string(param.param.name); });

// Shows an interstitial and reads its small print.
std::string SmallPrintShown(ServiceHost& host) {
    // Takes the advert through load and show, 31 steps for the delay and one more for the advert
    // to appear, because the small print exists only on the open advert.
    Heard heard;
    AdId ad = LoadRecorded(host, heard);
    host.Step(31);
    host.Ads().ShowInterstitial(ad);
    host.Step();
    GameObject* print = host.GetEngine().Find("AdInterstitial/SmallPrint");
    // The fallback text matches no expected wording, so a missing object fails the caller's search
    // instead of being read through a null pointer.
    return print ? print->GetComponent<Text>()->text : "(none)";
}

TEST(AdvertService, AdvertsArePersonalisedOnlyWithConsent) {
    // A stored 1 personalises where consent is required, and a stored 2 stops it even where it is
    // not. A stored 0 leaves the matter to the required flag: personalised without it,
    // non-personalised with it.
    struct Case {
        int storedChoice;
        bool required;
        const char* smallPrint;
    } cases[] = {
        {0, false, "Kişiselleştirilmiş / Personalised"},
        {2, false, "Kişiselleştirilmemiş / Non-personalised"},
        {0, true, "Kişiselleştirilmemiş / Non-personalised"},
        {1, true, "Kişiselleştirilmiş / Personalised"},
    };
    for (const Case& c : cases) {
        Json services = Services();
        services["consent"]["required"] = c.required;
        ServiceHost host(services);
        // The choice is stored first and the host restarted after, so the services start with it
        // in place, as they would on a player's next launch.
        host.Ok({{"cmd", "setpref"}, {"key", ConsentService::kChoiceKey}, {"int", c.storedChoice}});
        host.Restart();
        // The consent update is requested and given a step before the advert is loaded, so the
        // advert is chosen with the consent state already known.
        host.Consent().RequestConsentInfoUpdate({}, [](std::optional<FormError>) {});
        host.Step();
        EXPECT_NE(SmallPrintShown(host).find(c.smallPrint), std::string::npos)
            << "choice " << c.storedChoice << ", required " << c.required;
    }
}

TEST(AdvertService, UnitsComeFromTheSettingsFileAndTheEnvironment) {
    ServiceHost host(Json{{"ads", {{"bannerUnit", "file/banner"}, {"interstitialUnit", "file/inter"}}}});
    EXPECT_EQ(host.Ads().Settings().bannerUnit, "file/banner");
    // The environment is read while the services start, so the variable is needed only across the
    // restart. Removing it straight after keeps it out of later tests in the same process, and the
    // setting it gave stays in use.
    setenv("KESTROVA_AD_INTERSTITIAL_UNIT", "env/inter", 1);
    host.Restart();
    unsetenv("KESTROVA_AD_INTERSTITIAL_UNIT");
    // The variable replaces one unit only; the other still comes from the file.
    EXPECT_EQ(host.Ads().Settings().bannerUnit, "file/banner");
    EXPECT_EQ(host.Ads().Settings().interstitialUnit, "env/inter");
    host.Log();

    // The text stops before the value, so nothing in the file can be used. The banner unit falls
    // back from "file/banner" to its default, and the log has to say so.
    host.WriteServices("{\"ads\": {\"bannerUnit\": ");
    host.Restart();
    std::string log = host.Log();
    EXPECT_NE(log.find("services.json is not valid JSON; the defaults are used"), std::string::npos) << log;
    EXPECT_NE(log.find("advertising service: settings in use without the file"), std::string::npos) << log;
    EXPECT_EQ(host.Ads().Settings().bannerUnit, "");
}

}  // namespace
}  // namespace kestrova::testing
