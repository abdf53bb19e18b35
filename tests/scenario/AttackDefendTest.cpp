/*
 * Plays the attack-and-defend mission from the first position to the end screen, once for its
 * screens, counts and money and once for its difficulty. The flags of SaldirSavun mark the course:
 * `asama2` turns true when the attack is won and false again when the defence is over, and `oyun`
 * turns false when the defence screen closes and the wave comes. Each stage has to be reached
 * before the next is tested, so the waits between them are fatal assertions with a limit on rounds
 * or frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "scenario/MissionPlay.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

const std::string kSs = "KarakterHepsi/SistemKontrol.SaldirSavun.";
const std::string kWin = "KarakterHepsi/OyunSonuEkrani/KazanmaMenu/Panel/";
const std::string kScreen = "GorevEkrani/Baslama";

class AttackDefend : public ::testing::Test {
protected:
    AttackDefend() : play("scenes/attack_defend.json") {}
    void SetUp() override { play.Begin(); }
    bool Flag(const char* field) { return play.game.Get(kSs + field).get<bool>(); }
    // Uses `activeInHierarchy`, so an object under a hidden parent counts as hidden even if its
    // own flag is on.
    bool Shown(const std::string& path) { return play.game.Object(path)["activeInHierarchy"] == true; }
    std::string Label(const std::string& path) {
        return play.game.Get(path + ".Text.text").get<std::string>();
    }

    MissionPlay play;
};

TEST_F(AttackDefend, TheOutpostIsTakenThenHeldAgainstTheWave) {
    GameHost& game = play.game;
    // Read before any kill is paid, since the money check at the end is made against this amount.
    int para = game.Pref("para");
    ASSERT_TRUE(play.ArriveAt("SaldirYerleri/Baslangic"));
    EXPECT_TRUE(Shown(kScreen));
    EXPECT_EQ(Label(kScreen + "/Sure"), "") << "the attack screen shows no digits";
    EXPECT_EQ(Label(kScreen + "/Baslik"), "SALDIR SAVUN");
    EXPECT_EQ(Label("GorevEkrani/GorevBilgi/Bilgi"), "Savunma hattını düşür.");
    EXPECT_EQ(play.Enemies().size(), 5u);
    EXPECT_FALSE(Shown("SavunYerleri"));

    // The attack: every defender falls, and only then does the defence begin.
    for (int round = 0; round < 40 && !Flag("asama2"); ++round) {
        // Counted before the round's fight: if the flag turns during it, at most one defender may
        // have been standing when the round began. Forty rounds are the limit, so a stalled attack
        // ends in the assertion below instead of looping on.
        size_t left = play.Enemies().size();
        play.Fight([&] { return Flag("asama2"); }, 1);
        if (Flag("asama2")) {
            EXPECT_LE(left, 1u) << "the defence began with defenders standing";
        }
    }
    ASSERT_TRUE(Flag("asama2"));
    EXPECT_EQ(game.Pref("killSayi"), 5);
    play.Frames(2);
    EXPECT_FALSE(Shown("SaldirYerleri"));
    EXPECT_FALSE(Shown("DusmanSaldirYerleri"));
    EXPECT_TRUE(Shown("SavunYerleri/Merkez"));
    EXPECT_TRUE(Shown("DusmanSavunYerleri"));
    EXPECT_EQ(Label(kScreen + "/Baslik"), "SAVUN!");
    EXPECT_FALSE(Shown(kScreen + "/Panel"));
    EXPECT_TRUE(Shown(kScreen + "/Serit/SavunBilgi"));
    EXPECT_EQ(Label(kScreen + "/Serit/SavunBilgi/Yazi"), "Burayı ölümüne savun.");
    std::string digits = Label(kScreen + "/Sure");
    EXPECT_TRUE(digits >= "1" && digits <= "5") << "the defence screen counts down: " << digits;
    ASSERT_TRUE(play.ArriveAt("SavunYerleri/Merkez")) << "the player is sent to the defensive position";

    // The wave of six comes when the screen closes; holding them off wins.
    ASSERT_TRUE(play.StepUntil([&] { return !Flag("oyun"); }, 400));
    EXPECT_EQ(play.Enemies().size(), 6u);
    for (int round = 0; round < 60 && Flag("asama2"); ++round) {
        play.Fight([&] { return !Flag("asama2"); }, 1);
    }
    // Gives the mission up to 300 more frames to end if the rounds above ran out first; it returns
    // at once if the flag is already off.
    play.StepUntil([&] { return !Flag("asama2"); }, 300);
    ASSERT_FALSE(Flag("asama2"));
    EXPECT_TRUE(Shown("KarakterHepsi/OyunSonuEkrani/KazanmaMenu"));
    EXPECT_EQ(game.Pref("seviye"), 1);
    // Five defenders and six attackers make 11.
    EXPECT_EQ(game.Pref("killSayi"), 11);
    EXPECT_EQ(Label(kWin + "Etkisiz"), "• Saf dışı: 11");
    // The time money depends on how long this run took, so it is read from the component, with its
    // fraction dropped, instead of being a fixed number.
    int timeMoney = static_cast<int>(game.Get("KarakterHepsi/SistemKontrol.OyunSonu.surePara").get<float>());
    // 11 * 5 + 1200 is 1255, to which the time money is added. The 1200 is part of this label,
    // while the stored money below grows by 3000 for the mission: 220 + 55 + 3000 = 3275 plus the
    // time money.
    EXPECT_EQ(Label(kWin + "KazanilanPara"), std::to_string(11 * 5 + 1200 + timeMoney));
    // Kills pay 20 each as they happen; the end screen adds 5 a kill and the time money; the
    // mission pays its 3000 at once.
    EXPECT_EQ(game.Pref("para"), para + 11 * 20 + 11 * 5 + timeMoney + 3000);
}

// A careful player without health refills, crouched behind cover between short bursts, takes the
// outpost and holds it with health to spare.
TEST_F(AttackDefend, ACarefulPlayerWinsWithoutHealthRefills) {
    GameHost& game = play.game;
    const std::string health = std::string(MissionPlay::kPlayer) + ".KarakterCan.can";
    // Part of every stop condition below, so that a lost game ends the run at once and the
    // messages can tell in which half it fell.
    auto lost = [&] { return Shown("KarakterHepsi/OyunSonuEkrani/KaybetmeMenu"); };
    play.refill = false;
    // Half a second of fire and then 45 frames of pause at 60 frames a second, set before the
    // first fight so that both halves are played in the same way.
    play.burstFrames = 30;
    play.pauseFrames = 45;
    game.Set(health, 100);
    ASSERT_TRUE(play.ArriveAt("SaldirYerleri/Baslangic"));
    game.Ok({{"cmd", "click"}, {"path", "KarakterHepsi/OyunIciTuslar/EgilTus"}});
    for (int round = 0; round < 60 && !Flag("asama2") && !lost(); ++round) {
        play.Fight([&] { return Flag("asama2") || lost(); }, 1);
    }
    // Kept for the message of the last check, where it tells which half cost the health.
    float afterAttack = game.Get(health).get<float>();
    ASSERT_TRUE(Flag("asama2")) << "fell in the attack with " << play.Enemies().size() << " defenders left";
    ASSERT_TRUE(play.ArriveAt("SavunYerleri/Merkez"));
    ASSERT_TRUE(play.StepUntil([&] { return !Flag("oyun"); }, 400));
    for (int round = 0; round < 80 && Flag("asama2") && !lost(); ++round) {
        play.Fight([&] { return !Flag("asama2") || lost(); }, 1);
    }
    play.StepUntil([&] { return !Flag("asama2") || lost(); }, 300);
    float left = game.Get(health).get<float>();
    EXPECT_FALSE(lost()) << play.Enemies().size() << " attackers left";
    EXPECT_TRUE(Shown("KarakterHepsi/OyunSonuEkrani/KazanmaMenu"));
    // The player started with 100, so at most 70 may be lost over both halves.
    EXPECT_GE(left, 30) << "health after the attack " << afterAttack;
}

}  // namespace
