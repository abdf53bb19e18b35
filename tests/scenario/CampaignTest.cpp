#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/SceneManager.h"
#include "scenario/MissionRuns.h"

namespace kestrova::test {
namespace {

// The classic campaign in one run of the game: from the menu's classic button through the six
// missions in their order, each won and left by its end screen's next-mission button.
class Campaign : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Started()) << game.StartError();
        // A player past the first-run tutorial, with BBs and battery for six missions; the menu anew.
        game.SetPref("ilkBaslama", 2);
        game.SetPref("boncukAdeti", 5000);
        game.SetPref("pilAdeti", 5000);
        ASSERT_TRUE(game.GetEngine().Scenes().LoadScene(1));
        game.Step(2);
    }
    int Scene() { return game.GetEngine().Scenes().CurrentIndex(); }
    void Click(const std::string& path) { game.Ok({{"cmd", "click"}, {"path", path}}); }
    // Waits for the scene `index` to open behind the loading screen, then closes an advert shown
    // on the way.
    bool Opens(int index) {
        MissionPlay play(game);
        bool opened = play.StepUntil([&] { return Scene() == index; }, 600);
        play.Frames(2);
        if (game.Ok({{"cmd", "ads"}})["interstitialShowing"] == true) {
            Click("AdInterstitial/Close");
            play.Frames(2);
        }
        return opened;
    }

    GameHost game{"1"};
};

TEST_F(Campaign, TheSixMissionsOpenInTheirOrderAndEachWinRaisesTheProgress) {
    Click("MenuUI/AnaMenu/Basla");
    game.Step(2);
    Click("MenuUI/BaslaMenu/Klasik");

    struct Mission {
        int scene;
        std::function<void(MissionPlay&)> win;
    };
    const std::vector<Mission> order = {{5, runs::Hostage},      {9, runs::Sniper},     {10, runs::LastMan},
                                        {7, runs::AttackDefend}, {8, runs::Juggernaut}, {6, runs::Fortress}};
    for (int seviye = 0; seviye < static_cast<int>(order.size()); ++seviye) {
        const Mission& mission = order[static_cast<size_t>(seviye)];
        SCOPED_TRACE("mission " + std::to_string(seviye) + ", scene " + std::to_string(mission.scene));
        ASSERT_TRUE(Opens(mission.scene)) << "scene " << Scene() << " opened instead";
        EXPECT_EQ(game.Pref("seviye"), seviye);
        MissionPlay play(game);
        ASSERT_NO_FATAL_FAILURE(mission.win(play));
        ASSERT_TRUE(play.StepUntil([&] { return runs::Won(game); }, 900));
        EXPECT_EQ(game.Pref("seviye"), seviye + 1);
        play.Frames(60);
        Click(runs::kNext);
    }

    // Past the last mission the campaign starts over.
    ASSERT_TRUE(Opens(5)) << "scene " << Scene() << " opened instead";
    EXPECT_EQ(game.Pref("seviye"), 0);
}

}  // namespace
}  // namespace kestrova::test
