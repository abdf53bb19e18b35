/*
 * Checks how a mission ends, won or lost, by driving the level through its components' fields,
 * methods and stored preferences. A test or table row starts its own game and runs one frame
 * first, because set-up happens in that frame and clears the kill count. It then sets the inputs,
 * triggers the ending through OyunuBitir or through damage to the player, and reads back panels,
 * labels and the stored money.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/LevelKitScene.h"

namespace kestrova::test {
namespace {

// Ends the mission as won after `seconds` of level time with `kills` counted.
void Win(LevelKitGame& game, float seconds, int kills, int reward = 1500, float par = 25) {
    // Call this after the first frame, since set-up resets killSayi to 0. No frame runs between
    // setting the timer and ending the mission, so the time that is rated is exactly `seconds`.
    game.SetPref("killSayi", kills);
    game.Set(kEnd + "sure", seconds);
    game.Call(kEnd + "OyunuBitir", {0, reward, par});
}

TEST(OyunSonu, StarsRateTheTimeAgainstThePar) {
    struct Case {
        float seconds;
        const char* shown;
    };
    // The rows sit on both sides of the limits for the default par of 25: below 25 s gives three
    // stars, from 25 to below 50 two, and from 50 on one. Reaching a limit exactly already costs
    // the star.
    for (const Case& c :
         std::vector<Case>{{24.9f, "Yildiz3"}, {25, "Yildiz2"}, {49.9f, "Yildiz2"}, {50, "Yildiz1"}}) {
        LevelKitGame game;
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.Step(1);
        Win(game, c.seconds, 0);
        for (const char* badge : {"Yildiz1", "Yildiz2", "Yildiz3"}) {
            // Converting to std::string compares the text rather than two pointers. Each badge is
            // checked, so exactly one may be visible.
            EXPECT_EQ(game.Shown(kWin + "/Panel/" + badge), std::string(badge) == c.shown)
                << c.seconds << " s, " << badge;
        }
        EXPECT_TRUE(game.Shown(kWin));
        EXPECT_FALSE(game.Shown(kLoss));
    }
}

TEST(OyunSonu, WinPaysKillsAndTimeAndShowsTheTotalWithTheReward) {
    struct Case {
        int dil;
        const char* title;
        const char* kills;
        const char* time;
        int paid;
        const char* total;
    };
    // A language other than the two keeps the panel's own texts and skips the kill lines: the raw
    // count enters the total and only the time money is paid.
    for (const Case& c :
         std::vector<Case>{{0, "Görev Başarılı.", "• Saf dışı: 4", "• Bitiş süresi: 61sn", 50, "1550"},
                           {1, "Mission Complated.", "• Out of the way: 4", "• End time: 61sec", 50, "1550"},
                           {2, "Görev Başarılı.", "• Saf dışı: 0", "• Bitiş süresi: 0sn", 30, "1534"}}) {
        LevelKitGame game;
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.SetPref("para", 200);
        game.SetPref("ilkMi", 1);
        game.Step(1);
        game.Set(kEnd + "dil", c.dil);
        // 61.8 s is displayed as 61, cut off and not rounded. Four kills bring 20 and the time 30,
        // so 50 is paid.
        Win(game, 61.8f, 4);
        EXPECT_EQ(game.WinLabel("Baslik"), c.title) << c.dil;
        EXPECT_EQ(game.WinLabel("Etkisiz"), c.kills) << c.dil;
        EXPECT_EQ(game.WinLabel("EtkisizArti"), c.dil == 2 ? "+0" : "+20") << c.dil;
        EXPECT_EQ(game.WinLabel("BitisSure"), c.time) << c.dil;
        EXPECT_EQ(game.WinLabel("BitisSureArti"), "+30") << c.dil;
        EXPECT_EQ(game.WinLabel("KazanilanPara"), c.total) << c.dil;
        // The balance grows only by the kill and time money, 200 + 50 = 250, while the displayed
        // total also holds the reward, 1500 + 50 = 1550. In the third row the total is 1500 + 4 +
        // 30 = 1534 and 30 is paid.
        EXPECT_EQ(game.Pref("para"), 200 + c.paid) << c.dil;
        EXPECT_TRUE(game.Shown(kWin + "/Panel/Yildiz1"));
    }
}

TEST(OyunSonu, SetUpResetsTheKillCountNamesTheRanksAndTheTimerRunsInGameTime) {
    LevelKitGame game;
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.SetPref("killSayi", 7);
    game.Step(1);
    EXPECT_EQ(game.Pref("killSayi"), 0);
    EXPECT_EQ(game.WinLabel("Yildiz1/Text"), "Acemi");
    EXPECT_EQ(game.WinLabel("Yildiz2/Text"), "Uzman");
    EXPECT_EQ(game.WinLabel("Yildiz3/Text"), "Efsane Komutan");
    // Sixty frames add one second; with the set-up frame that is at most 61 / 60 = 1.017 s, which
    // the tolerance of 0.02 still accepts.
    game.Step(60);
    EXPECT_NEAR(game.Get(kEnd + "sure").get<float>(), 1.0f, 0.02f);
    // Frames go on at time scale 0, but the timer must stand still.
    game.GetEngine().GetTime().SetTimeScale(0);
    game.Step(60);
    EXPECT_NEAR(game.Get(kEnd + "sure").get<float>(), 1.0f, 0.02f);
}

TEST(KarakterCan, HealthBelowZeroLosesOnceAndSwitchesEveryEnemyAiOff) {
    LevelKitGame game;
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(1);
    const std::string health = "KarakterHepsi/Karakter.KarakterCan.";
    EXPECT_EQ(game.Label("KarakterHepsi/CanGostergesi/Can/Deger"), "10");

    game.Call(health + "Hasar", {10});  // exactly 0 is not below 0
    EXPECT_EQ(game.Label("KarakterHepsi/CanGostergesi/Can/Deger"), "0");
    EXPECT_FALSE(game.Shown(kLoss));
    EXPECT_TRUE(game.Get("Asker.DusmanAI.enabled").get<bool>());

    // 0 - 0.5 is the first value below zero, so this hit ends the mission, and the label keeps the
    // value that did it.
    game.Call(health + "Hasar", {0.5});
    EXPECT_EQ(game.Label("KarakterHepsi/CanGostergesi/Can/Deger"), "-0.5");
    EXPECT_TRUE(game.Shown(kLoss));
    EXPECT_FALSE(game.Shown(kWin));
    EXPECT_EQ(game.Label(kLoss + "/Panel/Baslik"), "Görev Başarısız!");
    EXPECT_EQ(game.Label(kLoss + "/Panel/Aciklama"), "• Vuruldun.");
    for (const char* soldier : {"Asker", "Asker2"}) {
        EXPECT_FALSE(game.Get(std::string(soldier) + ".DusmanAI.enabled").get<bool>()) << soldier;
    }
    EXPECT_FALSE(game.Object("NavMesh")["active"].get<bool>());
    // The loss leaves health at 1 although the label still reads -0.5, which explains the -4 after
    // the next hit: 1 - 5.
    EXPECT_EQ(game.Get(health + "can"), 1);
    EXPECT_EQ(game.Get(health + "oyun"), false);

    // Hiding the panel by hand makes a second loss visible: health falls below zero again, yet the
    // panel has to stay hidden because oyun is already false.
    game.Set(kLoss + ".active", false);
    game.Call(health + "Hasar", {5});
    EXPECT_EQ(game.Label("KarakterHepsi/CanGostergesi/Can/Deger"), "-4");
    EXPECT_FALSE(game.Shown(kLoss));
}

TEST(OyunSonu, MissingPanelsAndMoneyDisplayAreReportedAndEndingStillRuns) {
    LevelKitGame game(R"({"name": "bare", "objects": [
      {"name": "SistemKontrol", "components": [{"type": "OyunSonu"}]},
      {"name": "Karakter", "components": [{"type": "KarakterCan", "can": 0}]}]})");
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(1);
    std::string log = game.LogText();
    EXPECT_NE(log.find("OyunSonu on \"SistemKontrol\": oyunSonuKazanmaMenu"), std::string::npos) << log;
    EXPECT_NE(log.find("oyunSonuKaybetmeMenu"), std::string::npos) << log;
    EXPECT_NE(log.find("no ParaKontrol"), std::string::npos) << log;
    game.Call("SistemKontrol.OyunSonu.OyunuBitir", {0, 1500, 25});
    // Health starts at 0 in this scene, so one point of damage is enough to lose, and oyun must
    // turn false even with no panel to show.
    game.Call("Karakter.KarakterCan.Hasar", {1});
    EXPECT_EQ(game.Get("Karakter.KarakterCan.oyun"), false);
    // Nothing is checked afterwards; the frame only has to run through once both endings have
    // happened.
    game.Step(1);
}

}  // namespace
}  // namespace kestrova::test
