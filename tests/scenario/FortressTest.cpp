#include <gtest/gtest.h>

#include <string>

#include "scenario/WaveLevel.h"

namespace kestrova::test {
namespace {

const std::string kWin = "KarakterHepsi/OyunSonuEkrani/KazanmaMenu";

// The last fortress won by a scripted run: the player walks from the courtyard to the parapet, shoots
// a soldier of the first wave with the gun; the rest of every wave is killed through its health's hit
// operation. Three waves are fought; the victory comes the frame after the last is cleared.
TEST(Fortress, ThreeWavesHeldWinTheMissionWithItsRewardAndRaiseTheCampaign) {
    WaveLevel level("scenes/fortress.json", "SonKale");
    level.Open();
    level.game.SetPref("seviye", 5);
    level.Unhittable();
    level.game.Step(2);
    EXPECT_EQ(level.Label("GorevEkrani/Baslama/Baslik"), "Son Kale Düşmemeli");
    EXPECT_EQ(level.Label("GorevEkrani/Baslama/Sure"), "");
    EXPECT_EQ(level.Label("GorevEkrani/GorevBilgi/Bilgi"), "Kaleyi savun.");
    ASSERT_TRUE(level.WalkTo("Alan/Baslangic"));
    ASSERT_TRUE(level.WalkTo("Alan/MazgalSol/Sag"));
    int para = level.game.Pref("para");

    int kills = 0;
    for (int wave = 1; wave <= 3; ++wave) {
        ASSERT_TRUE(level.WaveArrives()) << wave;
        EXPECT_EQ(level.Field("dalgaSayi"), wave);
        size_t size = level.Soldiers().size();
        EXPECT_GE(size, static_cast<size_t>(5 + 2 * wave)) << wave;
        EXPECT_LE(size, static_cast<size_t>(14 + 2 * wave)) << wave;
        EXPECT_FALSE(level.Shown(kWin)) << wave;
        if (wave == 1) {
            std::string first = level.Soldiers()[0];
            level.game.Step(420);
            EXPECT_TRUE(level.Shoot(first)) << "a soldier of the first wave is shot down";
            EXPECT_EQ(level.game.Pref("killSayi"), 1);
        }
        kills += static_cast<int>(level.Soldiers().size()) + (wave == 1 ? 1 : 0);
        level.game.Step(130);
        level.KillAll();
        if (wave < 3) {
            ASSERT_TRUE(level.StepUntil([&] { return level.Field("oyun") == true; }, 10)) << wave;
            level.game.Step(2);
            EXPECT_EQ(level.Label("GorevEkrani/Baslama/Baslik"), std::to_string(wave + 1) + ". DALGA");
            EXPECT_FALSE(level.Shown("GorevEkrani/Baslama/Panel"));
            EXPECT_EQ(level.Label("GorevEkrani/Baslama/Sure"), "5");
        }
    }
    ASSERT_TRUE(level.StepUntil([&] { return level.Shown(kWin); }, 10));
    EXPECT_EQ(level.game.Pref("seviye"), 6);
    EXPECT_EQ(level.game.Pref("killSayi"), kills);

    float sure = level.game.Get(std::string(WaveLevel::kSystem) + ".OyunSonu.sure").get<float>();
    int timeMoney = static_cast<int>(sure * 0.5f);
    EXPECT_EQ(level.Label(kWin + "/Panel/Etkisiz"), "• Saf dışı: " + std::to_string(kills));
    EXPECT_EQ(level.Label(kWin + "/Panel/KazanilanPara"), std::to_string(5 * kills + 2000 + timeMoney));
    // Kills pay 20 each as they fall and 5 each on the end screen, with the time money; the 2000 is
    // shown, not paid.
    EXPECT_EQ(level.game.Pref("para"), para + 25 * kills + timeMoney);
    level.game.Step(300);
    EXPECT_EQ(level.game.Pref("seviye"), 6) << "the campaign rises once";
    EXPECT_TRUE(level.Soldiers().empty()) << "no wave after the last";
}

}  // namespace
}  // namespace kestrova::test
