/*
 * Plays the endless wave mode and checks its numbered start screens, slow growth in soldiers and
 * kept record. EndlessGame gives the mode and a record label the same storage key, so a record
 * saved by the mode appears in the label. Tests set saved values first, then go through waves with
 * the WaveGame helpers. A wave counts toward the record when its soldiers arrive, not when they
 * are beaten.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "missions/WaveScene.h"

namespace kestrova::test {
namespace {

const char* const kRekorKey = "sonsuzRekorTest";

// The endless mode with a record label "Rekor" on the key it keeps.
class EndlessGame : public WaveGame {
public:
    // KarakterCan sits on a bare Karakter object so that a test can have the player shot without
    // the full player kit.
    EndlessGame()
        : WaveGame(
              WaveSceneText(
                  {{"type", "SonsuzMod"},
                   {"baslama", "Baslama"},
                   {"sureT", "Baslama/Sure"},
                   {"dalgaSevT", "Baslama/Dalga"},
                   {"dusmanSayiT", "Sayac"},
                   {"rekorAnahtar", kRekorKey}},
                  Json::array(
                      {{{"name", "Karakter"}, {"components", Json::array({{{"type", "KarakterCan"}}})}},
                       {{"name", "Rekor"},
                        {"components", Json::array({{{"type", "Text"}, {"text", "?"}},
                                                    {{"type", "SonsuzRekor"}, {"anahtar", kRekorKey}}})}}})),
              "SonsuzMod") {}
};

TEST(SonsuzMod, EveryStartScreenShowsTheWaveNumberAndItsCountdown) {
    for (const auto& [dil, wave1, wave2] : std::vector<std::tuple<int, const char*, const char*>>{
             {0, "1. DALGA", "2. DALGA"}, {1, "1. WAVE", "2. WAVE"}}) {
        EndlessGame game;
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.SetPref("dil", dil);
        game.Step(2);
        EXPECT_TRUE(game.Shown("Baslama")) << dil;
        // The scene leaves Panel active under the start screen, so the mode itself has to hide it.
        EXPECT_FALSE(game.Shown("Baslama/Panel")) << dil;
        EXPECT_EQ(game.Label("Baslama/Dalga"), wave1);
        EXPECT_EQ(game.Label("Baslama/Sure"), "5");
        game.FightWave();
        game.Step(1);
        EXPECT_EQ(game.Label("Baslama/Dalga"), wave2);
        EXPECT_TRUE(game.Shown("Baslama")) << dil;
    }
}

TEST(SonsuzMod, WavesGrowOneSoldierAtATimeAndNeverEndTheMission) {
    EndlessGame game;
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.SetPref("seviye", 3);
    for (int a = 1; a <= 4; ++a) {
        ASSERT_TRUE(game.RunStartScreen()) << a;
        EXPECT_EQ(game.Field("dalgaSayi"), a);
        size_t size = game.Soldiers().size();
        // Wave a brings between a and a + 2 soldiers, so wave 4 has 4 to 6. The counter is
        // compared with the number that really came.
        EXPECT_GE(size, static_cast<size_t>(a)) << a;
        EXPECT_LE(size, static_cast<size_t>(a + 2)) << a;
        game.Step(1);
        EXPECT_EQ(game.Label("Sayac"), " :" + std::to_string(size));
        game.ClearSoldiers();
        game.Step(130);
    }
    EXPECT_EQ(game.Field("dalgaSayi"), 5);
    EXPECT_EQ(game.Pref("seviye"), 3);
    EXPECT_FALSE(game.Shown("Kazandin"));
}

TEST(SonsuzMod, TheBestWaveIsKeptWhenAWaveBeatsItAndShownInTheLanguage) {
    struct Case {
        int stored;
        const char* before;
        int after;  // after the second wave came
    };
    for (const Case& c :
         std::vector<Case>{{0, "En iyi dalga: -", 2}, {1, "En iyi dalga: 1", 2}, {7, "En iyi dalga: 7", 7}}) {
        EndlessGame game;
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.SetPref(kRekorKey, c.stored);
        game.Step(1);
        EXPECT_EQ(game.Label("Rekor"), c.before);
        game.FightWave();
        // The wave number is already 2, but only wave 1 has come, so a stored 0 becomes 1 while 1
        // and 7 stay. The next arrival raises 1 to 2 and again leaves 7.
        EXPECT_EQ(game.Pref(kRekorKey), std::max(c.stored, 1)) << c.stored;
        ASSERT_TRUE(game.RunStartScreen());
        game.Step(1);
        EXPECT_EQ(game.Pref(kRekorKey), c.after) << c.stored;
        EXPECT_EQ(game.Label("Rekor"), "En iyi dalga: " + std::to_string(c.after));
        game.SetPref("dil", 1);
        game.Step(1);
        EXPECT_EQ(game.Label("Rekor"), "Best wave: " + std::to_string(c.after));
    }
}

TEST(SonsuzMod, AWaveThatComesAfterThePlayerWasShotIsNoRecord) {
    EndlessGame game;
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(1);
    // Shot during the first start screen; the wave still arrives, but the stored best must stay 0.
    game.Call("Karakter.KarakterCan.Die");
    ASSERT_TRUE(game.RunStartScreen());
    EXPECT_FALSE(game.Soldiers().empty()) << "the waves go on";
    EXPECT_EQ(game.Pref(kRekorKey), 0);
}

}  // namespace
}  // namespace kestrova::test
