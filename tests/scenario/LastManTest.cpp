/*
 * Plays the last-man mission through its fights and checks the order in which squads arrive and
 * the reward shown on winning. The fixture reopens the level before the test, and the test then
 * steps through single fight rounds, watching the stage number and the win flag on the controller.
 */
#include <gtest/gtest.h>

#include <string>

#include "scenario/MissionPlay.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// Ends in a dot so a field name can follow; kWin ends in a slash for child paths.
const std::string kSon = "KarakterHepsi/SistemKontrol.SonAdam.";
const std::string kWin = "KarakterHepsi/OyunSonuEkrani/KazanmaMenu/Panel/";

class LastMan : public ::testing::Test {
protected:
    LastMan() : play("scenes/last_man.json") {}
    void SetUp() override { play.Begin(); }
    int Asama() { return play.game.Get(kSon + "asama").get<int>(); }
    bool Won() { return play.game.Get(kSon + "bitme").get<bool>(); }

    MissionPlay play;
};

TEST_F(LastMan, ThreeSquadsComeInTurnAndWipingOutTheLastWinsTheMission) {
    GameHost& game = play.game;
    ASSERT_TRUE(play.ArriveAt("Yerler/Baslangic"));
    EXPECT_EQ(Asama(), 0);
    EXPECT_EQ(play.Enemies().size(), 3u);
    EXPECT_EQ(game.Get("GorevEkrani/GorevBilgi/Bilgi.Text.text"), "Herkesi vur.");
    EXPECT_EQ(game.Get("GorevEkrani/DusmanSayac/Text.Text.text"), " :3");

    // Squad k + 1 comes in when squad k is down to its last soldier, who fights on beside it.
    int squads = 1;
    // Stages count from 0, so stage 2 means the third squad. Sixty rounds cap a mission that
    // stalls.
    for (int round = 0; round < 60 && !Won(); ++round) {
        size_t before = play.Enemies().size();
        int asama = Asama();
        play.Fight([&] { return Won(); }, 1);
        if (Asama() > asama) {
            // The count was taken before the round, so 2 allows one soldier felled in it and one
            // left.
            EXPECT_LE(before, 2u) << "squad " << Asama() << " came in early";
            squads = Asama() + 1;
        }
    }
    play.StepUntil([&] { return Won(); }, 60);
    ASSERT_TRUE(Won());
    EXPECT_EQ(squads, 3);
    EXPECT_EQ(game.Pref("killSayi"), 10);
    EXPECT_EQ(game.Pref("seviye"), 1);
    EXPECT_EQ(game.Get(kWin + "Etkisiz.Text.text"), "• Saf dışı: 10");
    // Read from the game because it is not fixed; the cast drops the fraction, giving 1550 plus
    // whole money.
    int timeMoney = static_cast<int>(game.Get("KarakterHepsi/SistemKontrol.OyunSonu.surePara").get<float>());
    EXPECT_EQ(game.Get(kWin + "KazanilanPara.Text.text"), std::to_string(10 * 5 + 1500 + timeMoney));
}

}  // namespace
