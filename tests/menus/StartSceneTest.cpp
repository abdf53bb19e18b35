/*
 * Runs the start scene in the headless game and follows it into the menu. A first start waits for
 * a language choice, while a later one shows the loading panel and moves on by itself. The stored
 * keys decide which path is taken, so tests that need a later start or a quality write them before
 * the first frame is stepped.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/GameHost.h"
#include "menus/LevelLoader.h"
#include "platform/render/Renderer.h"

namespace kestrova {
namespace {

using test::GameHost;

// Frames the game steps per second, used to turn the loading delay into a frame count.
constexpr int kFps = 60;

// Stepping zero frames returns the game's state without moving time on; index 0 is the start scene
// and 1 the menu.
int SceneIndex(GameHost& game) {
    return game.Ok({{"cmd", "step"}, {"frames", 0}})["scene"].get<int>();
}

bool Shown(GameHost& game, const std::string& path) {
    return game.Object(path)["activeInHierarchy"].get<bool>();
}

TEST(StartScene, FirstStartOffersLanguagesAndTheChoiceOpensTheMenuInIt) {
    struct Case {
        const char* button;
        int dil;
        const char* classic;
    };
    for (const Case& c : {Case{"Turkce", 0, "KLASİK"}, Case{"English", 1, "CLASSIC"}}) {
        SCOPED_TRACE(c.button);
        // A new game for each language, because the first start is over once a choice is made.
        GameHost game("0");
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.Step(2);
        EXPECT_TRUE(Shown(game, "StartUI/Tuslar"));
        EXPECT_FALSE(Shown(game, "StartUI/LevelMenu"));

        game.Ok({{"cmd", "click"}, {"path", std::string("StartUI/Tuslar/") + c.button}});
        // The language is stored by the click itself, before the scene changes, so the menu can
        // come up in it.
        EXPECT_EQ(game.Pref("dil"), c.dil);
        game.Step(3);
        ASSERT_EQ(SceneIndex(game), 1);
        game.Step(2);
        EXPECT_EQ(game.Get("MenuUI/BaslaMenu/Klasik/Text.Text.text"), c.classic);
        // The menu's money display makes the first-run grant.
        EXPECT_EQ(game.Get("MenuUI/Para/ParaT.Text.text"), " :100");
        EXPECT_EQ(game.Pref("ilkMi"), 1);
    }
}

TEST(StartScene, LaterStartShowsTheLoadingPanelWithATipAndMovesOnAfterFourSeconds) {
    GameHost game("0");
    ASSERT_TRUE(game.Started()) << game.StartError();
    // Set before the first step, since the scene picks its panel from these keys when it starts.
    game.SetPref("ilkMi", 1);
    game.SetPref("dil", 1);
    game.Step(1);
    EXPECT_FALSE(Shown(game, "StartUI/Tuslar"));
    EXPECT_TRUE(Shown(game, "StartUI/LevelMenu"));
    std::string tip = game.Get("StartUI/LevelMenu/OrtaBilgi.Text.text");
    bool known = false;
    // Which tip comes up is left open: one of the tips in language 1, the stored one, is enough.
    for (int i = 0; i < LevelLoader::kTipCount; ++i) {
        known = known || tip == LevelLoader::Tip(i, 1);
    }
    EXPECT_TRUE(known) << tip;

    // With a delay of 4 s this is 240 - 6 = 234 frames, 235 with the first step, so the start
    // scene still stands; the next 10 reach 245 and pass the 240.
    game.Step(static_cast<int>(LevelLoader::kStartDelay * kFps) - 6);
    EXPECT_EQ(SceneIndex(game), 0);
    game.Step(10);
    EXPECT_EQ(SceneIndex(game), 1);
}

TEST(StartScene, StoresTheScreenSizeAndAppliesTheStoredQuality) {
    struct Case {
        int quality;
        bool request;
        int width, height;
    };
    // The headless screen is 1280 x 720.
    for (const Case& c : {Case{0, true, 1280, 720}, Case{1, true, 1280, 720}, Case{2, true, 853, 480},
                          Case{3, true, 640, 360}, Case{4, false, 0, 0}, Case{-1, false, 0, 0}}) {
        SCOPED_TRACE(c.quality);
        GameHost game("0");
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.SetPref("quality", c.quality);
        game.Step(1);
        EXPECT_EQ(game.Pref("ekranGenislik"), 1280);
        EXPECT_EQ(game.Pref("ekranYukseklik"), 720);
        int width = 0, height = 0;
        bool fullScreen = false;
        // Qualities 0 and 1 ask for the full size, 2 for two thirds (1280 / 1.5 = 853.3, cut to
        // 853) and 3 for half. Values outside 0 to 3 ask for nothing, which leaves no size to
        // compare.
        ASSERT_EQ(game.GetEngine().GetScreen().TakeRequest(width, height, fullScreen), c.request);
        if (c.request) {
            EXPECT_EQ(width, c.width);
            EXPECT_EQ(height, c.height);
            EXPECT_TRUE(fullScreen);
            EXPECT_EQ(game.GetEngine().GetModule<Renderer>()->Quality(), c.quality);
        }
    }
}

}  // namespace
}  // namespace kestrova
