/*
 * Drives the advertising service through a hosted game: a test starts a scene, steps frames and
 * then judges by log lines and by the state that the "ads" command reports. Tests of the service
 * construct an AdEnvironment before the AdGame, so that the settings are in the process
 * environment when the game starts. AdGame gathers the log over its whole life, so counts cover
 * the run and not just the latest frames. The cases cover loading, closing, failing and duplicate
 * services and the start scene with its levels; the last test checks the separate BannerActive
 * script.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdService.h"
#include "game/GameHost.h"
#include "platform/core/SceneManager.h"

namespace kestrova::test {
namespace {

// The advertising module's installation settings for one test, through its environment variables.
class AdEnvironment {
public:
    explicit AdEnvironment(std::map<std::string, std::string> extra = {}) {
        // emplace leaves a key that is already present alone, so a test's own value wins: an
        // interstitial unit passed as "" stays empty.
        extra.emplace("KESTROVA_AD_BANNER_UNIT", "kestrova/banner");
        extra.emplace("KESTROVA_AD_INTERSTITIAL_UNIT", "kestrova/interstitial");
        for (const auto& [name, value] : extra) {
            const char* old = std::getenv(name.c_str());
            // The old value is copied before setenv, which may invalidate the pointer from getenv.
            // An empty optional marks a variable that was not set, which is different from one set
            // to an empty string.
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
    // Puts each variable back, or removes it if it did not exist. Locals are destroyed in reverse
    // order, so a game declared after this object ends first and has these settings for its whole
    // life.
    ~AdEnvironment() {
        for (const auto& [name, old] : saved_) {
            old ? setenv(name.c_str(), old->c_str(), 1) : unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

const char* const kWithService = R"({"name": "ads", "objects": [
  {"name": "AdService", "components": [{"type": "AdService"}]},
  {"name": "Kamera", "components": [{"type": "Camera", "isMain": true}]}]})";

class AdGame : public GameHost {
public:
    explicit AdGame(const char* scene = kWithService) : GameHost(scene) {
        // ASSERT_TRUE cannot be used in a constructor, so a failed start is recorded and the test
        // carries on.
        EXPECT_TRUE(Started()) << StartError();
    }
    // Log lines since the last call.
    std::vector<std::string> Log() {
        std::vector<std::string> lines = Ok({{"cmd", "log"}})["lines"].get<std::vector<std::string>>();
        // Kept here because the next request returns newer lines only, while Count needs the
        // earlier ones too.
        all_.insert(all_.end(), lines.begin(), lines.end());
        return lines;
    }
    // Counts the lines of the whole run that contain `part`, fetching the newest first. The total
    // never resets, so a second load reads as 2.
    int Count(const std::string& part) {
        Log();
        int n = 0;
        for (const std::string& line : all_) {
            n += line.find(part) != std::string::npos;
        }
        return n;
    }
    Json Ads() { return Ok({{"cmd", "ads"}}); }
    void Show() { Call("AdService.AdService.ShowInterstitialAd"); }
    // Steps until an interstitial is ready, at most `seconds`.
    bool WaitLoaded(int seconds = 3) {
        // At 60 frames per second the default of 3 seconds allows 180 steps. The state is checked
        // before stepping, so an advert that is already loaded costs no frame.
        for (int i = 0; i < seconds * 60; ++i) {
            if (Ads()["interstitialLoaded"] == true) {
                return true;
            }
            Step(1);
        }
        return false;
    }

private:
    std::vector<std::string> all_;
};

TEST(AdService, AServiceMadeOnDemandIsNotReadyInItsFirstFrameAndLoadsFromTheSettings) {
    AdEnvironment env;
    AdGame game(
        R"({"name": "bare", "objects": [{"name": "Kamera", "components": [{"type": "Camera", "isMain": true}]}]})");
    game.Step(1);
    // The scene places no AdService, so this call has to create one, and the next call must return
    // the same object.
    AdService& service = AdService::Instance(game.GetEngine());
    EXPECT_EQ(&AdService::Instance(game.GetEngine()), &service);
    // No frame has passed since the service was made, so this request is refused. It is not kept
    // for later either: after the second request "Showing interstitial ad." has been logged just
    // once.
    service.ShowInterstitialAd();
    EXPECT_EQ(game.Count("error: Interstitial ad is not ready yet."), 1);
    EXPECT_EQ(game.Get("AdService.AdService._adInterUnitId"), "kestrova/interstitial");
    EXPECT_EQ(game.Get("AdService.AdService._adBannerUnitId"), "kestrova/banner");

    ASSERT_TRUE(game.WaitLoaded());
    Json ads = game.Ads();
    ASSERT_EQ(ads["banners"].size(), 1u);
    EXPECT_EQ(ads["banners"][0]["unit"], "kestrova/banner");
    EXPECT_EQ(ads["bannerShown"], true);
    for (const char* line : {"Creating banner view", "Loading banner ad.", "Loading the interstitial ad.",
                             "Interstitial ad loaded with response : "}) {
        EXPECT_EQ(game.Count(line), 1) << line;
    }
    service.ShowInterstitialAd();
    game.Step(1);
    EXPECT_EQ(game.Count("Showing interstitial ad."), 1);
    EXPECT_EQ(game.Ads()["interstitialShowing"], true);
}

TEST(AdService, ClosingTheAdvertLoadsTheNextOneAndTheServiceOutlivesTheScene) {
    AdEnvironment env;
    AdGame game;
    ASSERT_TRUE(game.WaitLoaded());
    game.Show();
    // The advert needs a frame to appear before its Close button can be clicked.
    game.Step(1);
    game.Ok({{"cmd", "click"}, {"path", "AdInterstitial/Close"}});
    game.Step(2);
    EXPECT_EQ(game.Count("Interstitial Ad full screen content closed."), 1);
    EXPECT_EQ(game.Count("Destroying interstitial ad."), 1);
    // One load from the start of the game and one caused by the close.
    EXPECT_EQ(game.Count("Loading the interstitial ad."), 2);

    // A scene change keeps the service and its next advert (the start scene turns the log's
    // information lines off).
    ASSERT_TRUE(game.GetEngine().Scenes().LoadScene(0));
    game.Step(2);
    ASSERT_TRUE(game.WaitLoaded());
    game.Show();
    game.Step(1);
    EXPECT_EQ(game.Ads()["interstitialShowing"], true);
    EXPECT_EQ(game.Count("Interstitial ad is not ready yet."), 0);
}

// Without a unit identifier in the settings, or with a network that fails, the one load fails,
// is logged, and is never tried again: every later show says the advert is not ready.
TEST(AdService, AFailedLoadIsLoggedAndNotRetried) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* error;
    };
    for (const Case& c :
         std::vector<Case>{{{{"KESTROVA_AD_LOAD_FAILS", "1"}}, "Code: 2, Message: network error"},
                           {{{"KESTROVA_AD_INTERSTITIAL_UNIT", ""}}, "Code: 1, Message: no ad unit"}}) {
        AdEnvironment env(c.env);
        AdGame game;
        // Two seconds, enough for the single load to fail and be logged.
        game.Step(120);
        EXPECT_EQ(
            game.Count(std::string("error: interstitial ad failed to load an ad with error : ") + c.error), 1)
            << c.error;
        game.Show();
        // Five more seconds between the two requests give a retry time to show up; the load count
        // must still be 1.
        game.Step(300);
        game.Show();
        EXPECT_EQ(game.Count("Loading the interstitial ad."), 1) << c.error;
        EXPECT_EQ(game.Count("error: Interstitial ad is not ready yet."), 2) << c.error;
        EXPECT_EQ(game.Ads()["interstitialShowing"], false) << c.error;
    }
}

TEST(AdService, AFailedShowIsLoggedAndLoadsAnotherWhileTheGameGoesOn) {
    AdEnvironment env(std::map<std::string, std::string>{{"KESTROVA_AD_SHOW_FAILS", "1"}});
    AdGame game;
    ASSERT_TRUE(game.WaitLoaded());
    game.Show();
    // These two frames cover the failed show and the start of the next load, and their end time is
    // the mark for the clock check below.
    double before = game.Ok({{"cmd", "step"}, {"frames", 2}})["time"].get<double>();
    EXPECT_EQ(game.Count("Showing interstitial ad."), 1);
    EXPECT_EQ(game.Count("error: Interstitial ad failed to open full screen content with error : Code: 7"),
              1);
    EXPECT_EQ(game.Count("Loading the interstitial ad."), 2);
    EXPECT_EQ(game.Ads()["interstitialShowing"], false);
    // A game left paused by the failed show would report the same time again.
    EXPECT_GT(game.Ok({{"cmd", "step"}, {"frames", 2}})["time"].get<double>(), before);
    EXPECT_TRUE(game.WaitLoaded());
}

// A scene placing its own service while one already runs would stack a second banner on every
// visit; the newcomer steps aside.
TEST(AdService, ASecondServiceStepsAsideForTheRunningOne) {
    AdEnvironment env;
    AdGame game(R"({"name": "two", "objects": [
      {"name": "AdService", "components": [{"type": "AdService"}]},
      {"name": "Ikinci", "components": [{"type": "AdService"}]}]})");
    ASSERT_TRUE(game.WaitLoaded());
    Json found = game.Ok({{"cmd", "find"}, {"component", "AdService"}});
    EXPECT_EQ(found["objects"].size(), 1u) << found.dump();
    EXPECT_EQ(game.Ads()["banners"].size(), 1u);
    EXPECT_EQ(game.Ads()["interstitials"].size(), 1u);
}

// The start scene holds the service, so every run has its banner and a loaded interstitial before
// the first level; a level that places a service of its own keeps the running one.
TEST(AdService, TheStartScenesServiceServesTheLevelsAndTheEndOfTheTraining) {
    AdEnvironment env;
    AdGame game("0");
    // The consent form takes some frames to appear, so it is polled for at most 120 frames before
    // the click.
    for (int frame = 0; frame < 120 && game.Ok({{"cmd", "consent"}})["formShown"] != true; ++frame) {
        game.Step(1);
    }
    game.Ok({{"cmd", "click"}, {"path", "ConsentForm/Card/Main/Consent"}});
    ASSERT_TRUE(game.WaitLoaded());
    EXPECT_EQ(game.Ads()["bannerShown"], true);

    ASSERT_TRUE(game.GetEngine().Scenes().LoadScene(5));
    // 242 frames are just over 4 s, the same wait after which the BannerActive test below expects
    // its object to be shown.
    game.Step(242);
    Json found = game.Ok({{"cmd", "find"}, {"component", "AdService"}});
    ASSERT_EQ(found["objects"].size(), 1u) << found.dump();
    EXPECT_EQ(found["objects"][0]["path"], "AdService");
    EXPECT_EQ(game.Ads()["banners"].size(), 1u);
    EXPECT_EQ(game.Ads()["interstitials"].size(), 1u);
    EXPECT_EQ(game.Object("BannerCanvas/BannerAlani")["activeInHierarchy"], true);

    struct Exit {
        int scene;
        std::function<void()> leave;
    };
    const std::vector<Exit> exits = {
        {5, [&] { game.Call("KarakterHepsi/SistemKontrol.GameSystem.OyunIciTus", {0}); }},
        {11, [&] {
             // Setting asama directly skips the earlier part of the training; the call that
             // follows is the one that must bring up the advert.
             game.Set("KarakterHepsi/SistemKontrol.Egitim.asama", 8);
             game.Call("KarakterHepsi/SistemKontrol.Egitim.KomutanTusu");
         }}};
    for (const Exit& exit : exits) {
        ASSERT_TRUE(game.GetEngine().Scenes().LoadScene(exit.scene));
        game.Step(2);
        ASSERT_TRUE(game.WaitLoaded()) << exit.scene;
        exit.leave();
        game.Step(1);
        EXPECT_EQ(game.Ads()["interstitialShowing"], true) << exit.scene;
        EXPECT_EQ(game.Count("Interstitial ad is not ready yet."), 0) << exit.scene;
        // Closing makes the service load the next advert, which WaitLoaded needs when the loop
        // comes round again.
        game.Ok({{"cmd", "click"}, {"path", "AdInterstitial/Close"}});
        game.Step(2);
    }
}

TEST(BannerActive, ShowsItsObjectFourSecondsAfterTheSceneStarts) {
    AdGame game(R"({"name": "banner", "objects": [
      {"name": "Serit", "active": false},
      {"name": "Acici", "components": [{"type": "BannerActive", "banner": "Serit"}]}]})");
    // Frame 238 is about 3.97 s and frame 242 about 4.03 s, which leaves two frames of slack on
    // either side of the 4 s mark.
    game.Step(238);
    EXPECT_FALSE(game.Object("Serit")["active"].get<bool>());
    game.Step(4);
    EXPECT_TRUE(game.Object("Serit")["active"].get<bool>());
}

}  // namespace
}  // namespace kestrova::test
