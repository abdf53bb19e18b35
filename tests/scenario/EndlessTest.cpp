#include <gtest/gtest.h>

#include <string>

#include "scenario/WaveLevel.h"

namespace kestrova::test {
namespace {

// The warehouse yard, played for three waves and lost in the fourth: the first soldier is shot down with the
// player's gun from the middle position, the rest of each wave is killed through its health's hit operation.
TEST(Endless, ThreeWavesOnTheWarehouseYardKeepTheBestWaveAndNeverTouchTheCampaign) {
    WaveLevel level("scenes/endless1.json", "SonsuzMod");
    level.Open();
    level.game.SetPref("seviye", 2);
    level.Unhittable();
    ASSERT_TRUE(level.WalkTo("Alan/Baslangic"));
    EXPECT_EQ(level.Label("GorevEkrani/Baslama/Baslik"), "Sonsuz Dalgalar");
    EXPECT_EQ(level.Label("GorevEkrani/DalgaSeviye/Text"), "1. DALGA");

    for (int wave = 1; wave <= 3; ++wave) {
        ASSERT_TRUE(level.WaveArrives()) << wave;
        EXPECT_EQ(level.Field("dalgaSayi"), wave);
        EXPECT_EQ(level.game.Pref("sonsuzRekor2"), wave);
        if (wave == 1) {
            std::string first = level.Soldiers()[0];
            level.game.Step(420);  // the soldiers come up into range
            EXPECT_TRUE(level.Shoot(first)) << "a soldier of the first wave is shot down";
            EXPECT_EQ(level.game.Pref("killSayi"), 1);
        }
        level.game.Step(130);
        level.KillAll();
        ASSERT_TRUE(level.StepUntil([&] { return level.Field("oyun") == true; }, 10)) << wave;
    }
    level.game.Step(2);
    EXPECT_EQ(level.Field("dalgaSayi"), 4);
    EXPECT_EQ(level.Label("GorevEkrani/DalgaSeviye/Text"), "4. DALGA");
    EXPECT_EQ(level.Label("GorevEkrani/DusmanSayac/Text"), " :0");
    EXPECT_EQ(level.game.Pref("seviye"), 2);
    EXPECT_FALSE(level.Shown("KarakterHepsi/OyunSonuEkrani/KazanmaMenu"));

    // Shot down in the fourth wave: the loss panel shows the best wave.
    ASSERT_TRUE(level.WaveArrives());
    level.game.Call(std::string(WaveLevel::kPlayer) + ".KarakterCan.Hasar", {1e8});
    level.game.Step(2);
    EXPECT_TRUE(level.Shown("KarakterHepsi/OyunSonuEkrani/KaybetmeMenu"));
    EXPECT_EQ(level.Label("KarakterHepsi/OyunSonuEkrani/KaybetmeMenu/Panel/Rekor"), "En iyi dalga: 4");
    EXPECT_EQ(level.game.Pref("seviye"), 2);

    // The menu's endless page shows it beside the map's button.
    std::string error;
    ASSERT_TRUE(level.game.GetEngine().Scenes().LoadNowFromFile("scenes/menu.json", error)) << error;
    level.game.Step(2);
    level.game.Call("Sistem.Menu.Menucu", {4});
    level.game.Step(2);
    EXPECT_EQ(level.Label("MenuUI/SonsuzMenu/Harita1/Rekor"), "En iyi dalga: 4");
    EXPECT_EQ(level.Label("MenuUI/SonsuzMenu/Harita2/Rekor"), "En iyi dalga: -");
}

}  // namespace
}  // namespace kestrova::test
