#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/GameHost.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRect.h"
#include "scenario/MissionRuns.h"

using namespace kestrova;

namespace {

const std::string kPlayer = "KarakterHepsi/Karakter";
const std::string kController = "KarakterHepsi/SistemKontrol.Sniper.";
const std::string kSniperCamera = "KarakterHepsi/Kamera/SniperKamera";
const std::string kFire = "KarakterHepsi/SniperTuslar/AtesTus";
const std::string kTarget = "Dusmanlar/Hedef";
const std::string kWin = "KarakterHepsi/OyunSonuEkrani/KazanmaMenu";
const std::string kFailure = "GorevEkrani/OyunSonuMenu";

// The sniper mission in the real game: from the start, over the wall to the firing position, the
// target shot from the sniper view, back behind the container and off to the escape truck.
class SniperMission : public ::testing::Test {
protected:
    SniperMission() : game("scenes/sniper.json") {}
    void SetUp() override {
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.SetPref("ilkMi", 1);
        game.SetPref("seviye", 1);
        game.SetPref("para", 0);
        game.Step(1);
        // Soldiers alarmed by the fallen target come after the player: it stays standing here.
        game.Set(kPlayer + ".KarakterCan.can", 100000);
    }

    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) {
                return true;
            }
            game.Step(1);
        }
        return done();
    }
    bool Shown(const std::string& path) { return game.Object(path)["activeInHierarchy"] == true; }
    bool Stage(int n) { return game.Get(kController + "asama" + std::to_string(n)) == true; }
    // Waits until the character stands still at `position`.
    bool ArriveAt(const std::string& position, int frames = 900) {
        Json last;
        return StepUntil(
            [&] {
                Json now = game.Object(kPlayer)["position"];
                bool still = now == last;
                last = now;
                return still && game.Get(kPlayer + ".Karakter.yerim") == position;
            },
            frames);
    }
    void TapObject(const std::string& path) { game.Ok({{"cmd", "tapObject"}, {"path", path}}); }
    // Turns the sniper view onto the target's chest, as the player does by dragging.
    void AimAtTarget() { test::runs::AimSniperAt(game, kTarget); }
    void Fire() {
        game.Ok({{"cmd", "click"}, {"path", kFire}});
        game.Step(2);
    }
    bool TargetAlive() { return game.Ask({{"cmd", "get"}, {"path", kTarget}})["ok"] == true; }
    // From the start to the sniper view at the firing position.
    void ReachTheNest() {
        ASSERT_TRUE(ArriveAt("Yerler/Baslangic"));
        game.Step(30);
        TapObject("Yerler/DuvarSag");
        ASSERT_TRUE(ArriveAt("Yerler/DuvarSag"));
        game.Step(30);
        TapObject("Yerler/Atis");
        ASSERT_TRUE(StepUntil([&] { return Stage(2); }, 900));
    }

    test::GameHost game;
};

TEST_F(SniperMission, WonByShootingTheTargetFromTheNestAndReachingTheTruck) {
    EXPECT_EQ(game.Get("GorevEkrani/GorevBilgi/Bilgi.Text.text"), "Atış yerine ulaş.");
    ReachTheNest();
    EXPECT_TRUE(Shown("KarakterHepsi/SniperDurbun"));
    EXPECT_TRUE(Shown("KarakterHepsi/SniperTuslar"));
    EXPECT_FALSE(Shown("KarakterHepsi/KarakterTuslar"));
    EXPECT_FALSE(Shown("KarakterHepsi/AnaKamera"));
    EXPECT_EQ(game.Get(kSniperCamera + ".Camera.fieldOfView"), 30.0);
    EXPECT_EQ(game.Get("GorevEkrani/GorevBilgi/Bilgi.Text.text"), "Hedefi vur.");
    game.Ok({{"cmd", "log"}});

    // A shot into the sky hits nothing and says nothing.
    game.Set(kPlayer + ".CameraControl.cameraPx", -45);
    game.Step(1);
    Fire();
    game.Step(10);
    EXPECT_TRUE(TargetAlive());
    EXPECT_EQ(game.Ok({{"cmd", "log"}})["lines"], Json::array());

    // The sniper controls' own look area turns the view; an equal drag back stops it.
    float yaw = game.Object("KarakterHepsi/Kamera")["eulerAngles"][1].get<float>();
    game.Ok({{"cmd", "drag"},
             {"path", "KarakterHepsi/SniperTuslar/BakisAlani"},
             {"dx", 30},
             {"dy", 0},
             {"frames", 2}});
    game.Step(5);
    EXPECT_NE(game.Object("KarakterHepsi/Kamera")["eulerAngles"][1].get<float>(), yaw);
    game.Ok({{"cmd", "drag"},
             {"path", "KarakterHepsi/SniperTuslar/BakisAlani"},
             {"dx", -30},
             {"dy", 0},
             {"frames", 2}});
    EXPECT_NEAR(game.Get(kPlayer + ".CameraControl.CameraAnglex").get<float>(), 0, 1e-4);

    AimAtTarget();
    Fire();
    EXPECT_FALSE(TargetAlive());
    EXPECT_EQ(game.Pref("killSayi"), 1);

    // A second later the normal view is back and the player falls back behind the container.
    ASSERT_TRUE(StepUntil([&] { return Stage(3); }, 70));
    EXPECT_FALSE(Shown("KarakterHepsi/SniperDurbun"));
    EXPECT_TRUE(Shown("KarakterHepsi/AnaKamera"));
    EXPECT_EQ(game.Get("GorevEkrani/GorevBilgi/Bilgi.Text.text"), "Bölgeden kaç!");
    ASSERT_TRUE(ArriveAt("Yerler/GeriCekil"));
    EXPECT_FALSE(Shown(kWin));

    game.Step(30);
    TapObject("Yerler/Kacis");
    ASSERT_TRUE(StepUntil([&] { return Shown(kWin); }, 900));
    EXPECT_FALSE(Shown(kFailure));
    EXPECT_EQ(game.Pref("seviye"), 2);
    int timeMoney = game.Get("KarakterHepsi/SistemKontrol.OyunSonu.surePara").get<int>();
    const std::string panel = kWin + "/Panel/";
    EXPECT_EQ(game.Get(panel + "KazanilanPara.Text.text"), std::to_string(1550 + 5 + timeMoney));
    EXPECT_EQ(game.Get(panel + "Etkisiz.Text.text"), "• Saf dışı: 1");
    EXPECT_EQ(game.Pref("para"), 20 + 5 + timeMoney)
        << "the kill, its bonus and the time; no reward of its own";
}

TEST_F(SniperMission, AGuardAlarmedBeforeTheShotLosesTheMission) {
    ASSERT_TRUE(ArriveAt("Yerler/Baslangic"));
    game.Set("Dusmanlar/Nobetci2.DusmanAI.oluFarketme", -1);
    game.Call("Dusmanlar/Nobetci2.DusmanAI.DusmaniGor");
    game.Step(2);
    ASSERT_TRUE(Shown(kFailure));
    EXPECT_EQ(game.Get(kFailure + "/Panel/Baslik.Text.text"), "Görev Başarısız.");
    EXPECT_EQ(game.Get(kFailure + "/Panel/Aciklama.Text.text"), "Düşman alarma geçti.");
    EXPECT_EQ(game.Pref("seviye"), 1);

    // The failure panel's menu button leaves for the main menu.
    game.Ok({{"cmd", "click"}, {"path", kFailure + "/Panel/MenuTus"}});
    int scene = -1;
    for (int i = 0; i < 20 && scene != 1; ++i) {
        scene = game.Ok({{"cmd", "step"}})["scene"].get<int>();
    }
    EXPECT_EQ(scene, 1);
}

// In the sniper view the zoom slider, the fire button, the objective panel and the level's buttons
// that stay lie on the screen and clear of each other, on a 16:9 screen and a phone-wide one.
TEST(SniperMissionLayout, TheSniperViewsControlsStayApartOnEveryScreenShape) {
    struct Shape {
        int width, height;
    };
    const char* const controls[] = {"KarakterHepsi/SniperTuslar/Zoom",
                                    "KarakterHepsi/SniperTuslar/AtesTus",
                                    "GorevEkrani/GorevBilgi",
                                    "KarakterHepsi/OyunIciTuslar/KosmaTus",
                                    "KarakterHepsi/OyunIciTuslar/EgilTus",
                                    "KarakterHepsi/OyunIciTuslar/PauseTus"};
    for (const Shape& s : {Shape{1280, 720}, Shape{2340, 1080}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        test::GameHost game("scenes/sniper.json");
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.GetEngine().GetScreen().SetSize(s.width, s.height);
        game.Step(2);
        game.Call(kController + "SniperBaslat");
        game.Step(1);
        std::vector<UiRect> rects;
        for (const char* path : controls) {
            GameObject* object = game.GetEngine().Find(path);
            ASSERT_TRUE(object && object->ActiveInHierarchy()) << path;
            const UiRect& r = object->GetComponent<RectTransform>()->ScreenRect();
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= s.width && r.y + r.height <= s.height)
                << path;
            rects.push_back(r);
        }
        for (size_t i = 0; i < rects.size(); ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const UiRect& a = rects[i];
                const UiRect& b = rects[j];
                bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                             b.y + b.height <= a.y;
                EXPECT_TRUE(apart) << controls[i] << " and " << controls[j];
            }
        }
    }
}

}  // namespace
