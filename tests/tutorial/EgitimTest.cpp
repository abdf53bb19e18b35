#include <gtest/gtest.h>

#include <string>

#include "game/GameHost.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

namespace kestrova {

namespace {

using test::GameHost;

constexpr const char* kEgitim = "KarakterHepsi/SistemKontrol.Egitim";

bool Shown(GameHost& game, const std::string& path) {
    return game.Object(path)["activeInHierarchy"].get<bool>();
}

// The training level past its start screen, at step 1, with the commander's first sentence up.
struct TrainingGame {
    GameHost game{"11"};
    explicit TrainingGame(int dil = 1) {
        EXPECT_TRUE(game.Started()) << game.StartError();
        game.SetPref("dil", dil);
        game.Step(290);
        EXPECT_EQ(Asama(), 0);
        EXPECT_TRUE(Shown(game, "EgitimUI/Baslama"));
        game.Step(20);  // the start screen ends after 5 s
        EXPECT_EQ(Asama(), 1);
        EXPECT_FALSE(Shown(game, "EgitimUI/Baslama"));
        EXPECT_TRUE(Shown(game, "EgitimUI/Komutan"));
    }
    int Asama() { return game.Get(std::string(kEgitim) + ".asama").get<int>(); }
    std::string TaskLine() { return game.Get("EgitimUI/UstBilgi/Text.Text.text").get<std::string>(); }
    void Continue() { game.Call(std::string(kEgitim) + ".KomutanTusu"); }
    // Takes a target out as a kill does.
    void Kill(const std::string& target) { game.Call("Hedefler/" + target + ".DusmanCan.Die"); }
    // Steps 1 to 4 the way the player's actions raise the counters and move the character.
    void ToShootingZone() {
        game.SetPref("donmeDegisti", 1);
        game.Step(125);
        game.SetPref("bakisDegisti", 3);
        game.Step(1);
        game.SetPref("collidereGidili", 1);
        game.Step(125);
        EXPECT_EQ(Asama(), 4);
        game.Ok({{"cmd", "tapObject"}, {"path", "Yerler/BetonSol"}});
        for (int i = 0; i < 60 && Asama() == 4; ++i) {
            game.Step(10);
        }
        EXPECT_EQ(Asama(), 5);
    }
};

TEST(Egitim, StepsOneAndThreeFinishTwoSecondsAfterTheirCheckPasses) {
    TrainingGame t;
    EXPECT_EQ(t.TaskLine(), "Rotate camera.");
    EXPECT_FALSE(Shown(t.game, "EgitimUI/KameraIpucu"));
    t.Continue();
    EXPECT_TRUE(Shown(t.game, "EgitimUI/KameraIpucu"));
    t.game.SetPref("donmeDegisti", 1);
    t.game.Step(115);
    EXPECT_EQ(t.Asama(), 1);
    t.game.Step(8);
    EXPECT_EQ(t.Asama(), 2);
    EXPECT_EQ(t.TaskLine(), "Change your posture.");
    EXPECT_TRUE(Shown(t.game, "EgitimUI/DurusIpucu"));
    EXPECT_FALSE(Shown(t.game, "EgitimUI/KameraIpucu"));
    EXPECT_EQ(t.game.Pref("bakisDegisti"), 0);
    // Long enough for the calls scheduled while step 1's check held to have come and gone.
    t.game.Step(150);

    // Exactly three posture swipes: more than that is not the count the step waits for.
    t.game.SetPref("bakisDegisti", 4);
    t.game.Step(5);
    EXPECT_EQ(t.Asama(), 2);
    t.game.SetPref("bakisDegisti", 3);
    t.game.Step(1);
    EXPECT_EQ(t.Asama(), 3);
    EXPECT_TRUE(Shown(t.game, "Yerler/Birinci"));
    EXPECT_TRUE(Shown(t.game, "Oklar/YerOku"));
    EXPECT_EQ(t.game.Pref("collidereGidili"), 0);

    t.game.SetPref("collidereGidili", 1);
    t.game.Step(115);
    EXPECT_EQ(t.Asama(), 3);
    t.game.Step(8);
    EXPECT_EQ(t.Asama(), 4);
    EXPECT_EQ(t.TaskLine(), "Go to the shooting zone.");
    EXPECT_FALSE(Shown(t.game, "Oklar/YerOku"));
    EXPECT_TRUE(Shown(t.game, "Oklar/AtisOku"));
}

TEST(Egitim, TargetsHitInAnyOrderEndTheStepWithOneLeft) {
    TrainingGame t;
    t.ToShootingZone();
    EXPECT_EQ(t.TaskLine(), "Hit the targets.");
    // The sniper target falls early: the last plain target is then the one left.
    for (const char* target : {"Hedef3", "SniperHedef", "Hedef1"}) {
        t.Kill(target);
        t.game.Step(2);
        EXPECT_EQ(t.Asama(), 5) << target;
    }
    t.Kill("Hedef4");
    t.game.Step(2);
    EXPECT_EQ(t.Asama(), 6);
    EXPECT_EQ(t.TaskLine(), "Go to the sniper field.");
    EXPECT_TRUE(Shown(t.game, "Yerler/Sniper"));
    EXPECT_TRUE(Shown(t.game, "Oklar/SniperOku"));
    // The sniper target is gone already: reaching the field ends the training at once.
    t.game.Ok({{"cmd", "tapObject"}, {"path", "Yerler/Sniper"}});
    for (int i = 0; i < 120 && t.Asama() < 8; ++i) {
        t.game.Step(10);
    }
    EXPECT_EQ(t.Asama(), 8);
    EXPECT_EQ(t.TaskLine(), "Education is over.");
    t.game.Step(120);  // the last steps on to the position itself
    EXPECT_TRUE(t.game.Get(std::string(kEgitim) + ".isSniper").get<bool>());
}

TEST(Egitim, TheSniperViewSwitchesOnceAndTheLastContinueStoresTheTrainingAndOpensTheMenu) {
    TrainingGame t;
    t.game.Call(std::string(kEgitim) + ".SniperAc");
    EXPECT_FALSE(Shown(t.game, "KarakterHepsi/AnaKamera"));
    EXPECT_TRUE(Shown(t.game, "KarakterHepsi/Kamera/SniperKamera"));
    EXPECT_EQ(t.game.Get("KarakterHepsi/Kamera/SniperKamera.Camera.fieldOfView"), 30);
    EXPECT_TRUE(Shown(t.game, "KarakterHepsi/SniperTuslar/Zoom"));
    t.game.Set("KarakterHepsi/AnaKamera.active", true);
    t.game.Call(std::string(kEgitim) + ".SniperAc");
    EXPECT_TRUE(Shown(t.game, "KarakterHepsi/AnaKamera"));

    // Before the last step the button only hides the panel.
    t.game.Set(std::string(kEgitim) + ".asama", 5);
    t.Continue();
    EXPECT_FALSE(Shown(t.game, "EgitimUI/Komutan"));
    EXPECT_EQ(t.game.Pref("ilkBaslama"), 0);
    t.game.Set(std::string(kEgitim) + ".asama", 8);
    t.Continue();
    EXPECT_EQ(t.game.Pref("ilkBaslama"), 1);
    EXPECT_TRUE(Shown(t.game, "KarakterHepsi/Yukleniyor/Panel"));
    t.game.Step(3);
    EXPECT_EQ(t.game.GetEngine().Scenes().CurrentIndex(), 1);
}

TEST(Egitim, OtherLanguageValuesLeaveTheTextsButTheStepsGoOn) {
    TrainingGame t(7);
    EXPECT_EQ(t.TaskLine(), "");
    EXPECT_EQ(t.game.Get("EgitimUI/Baslama/Baslik.Text.text"), "Eğitim!");
    t.game.SetPref("donmeDegisti", 1);
    t.game.Step(125);
    EXPECT_EQ(t.Asama(), 2);
    EXPECT_EQ(t.TaskLine(), "");
}

}  // namespace
}  // namespace kestrova
