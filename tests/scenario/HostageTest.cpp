#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <filesystem>

#include <unistd.h>

#include "GameComponents.h"
#include "game/GameHost.h"
#include "platform/app/ControlInterface.h"
#include "platform/app/HeadlessHost.h"
#include "platform/core/SceneManager.h"

using namespace kestrova;

namespace {

const std::string kPlayer = "KarakterHepsi/Karakter";
const std::string kUi = "KarakterHepsi/KarakterTuslar";
const std::string kRehine = "KarakterHepsi/SistemKontrol.Rehine.";
const std::string kEnd = "KarakterHepsi/OyunSonuEkrani/";
const std::string kButtons = "KarakterHepsi/OyunIciTuslar";

// The hostage rescue as the build plays it (scene 5), headless, with stored keys of its own: a
// player who has been through the menu, with BBs and battery for the mission.
class Hostage : public ::testing::Test {
protected:
    Hostage() : game("scenes/hostage.json") {}
    void SetUp() override {
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.SetPref("ilkMi", 1);
        game.SetPref("boncukAdeti", 2000);
        game.SetPref("pilAdeti", 2000);
        std::string error;
        ASSERT_TRUE(game.GetEngine().Scenes().LoadNowFromFile("scenes/hostage.json", error)) << error;
        game.Step(1);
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
    Json Player(const std::string& field) { return game.Get(kPlayer + ".Karakter." + field); }
    bool Shown(const std::string& path) { return game.Object(path)["activeInHierarchy"] == true; }
    bool Exists(const std::string& path) { return game.Ask({{"cmd", "get"}, {"path", path}})["ok"] == true; }
    bool ArriveAt(const std::string& position, int frames = 900) {
        Json last;
        return StepUntil(
            [&] {
                Json now = game.Object(kPlayer)["position"];
                bool still = now == last;
                last = now;
                return still && Player("yerim") == position;
            },
            frames);
    }
    // Taps a position on the screen and waits until the player stands there.
    bool WalkTo(const std::string& position) {
        game.Step(30);  // the camera settles and taps are taken again
        game.Ok({{"cmd", "tapObject"}, {"path", position}});
        return ArriveAt(position);
    }
    // Taps the soldier until the fire button shows (a soldier may be hidden by cover or on the
    // move), then holds it until the soldier is down.
    bool Shoot(const std::string& soldier, int frames = 1200) {
        bool selected = StepUntil(
            [&] {
                game.Ask({{"cmd", "tapObject"}, {"path", soldier + "/Dusman"}});
                game.Step(2);
                return Shown(kUi + "/AtesTusu");
            },
            40);
        if (!selected) {
            return false;
        }
        game.Ok({{"cmd", "press"}, {"path", kUi + "/AtesTusu"}});
        bool down = StepUntil([&] { return !Exists(soldier); }, frames);
        game.Ok({{"cmd", "release"}, {"path", kUi + "/AtesTusu"}});
        game.Step(1);
        return down;
    }
    void Unhittable() { game.Set(kPlayer + ".KarakterCan.can", 1e9); }

    test::GameHost game;
};

TEST_F(Hostage, WalkingThePositionsAndShootingTheWayThroughRescuesTheHostage) {
    Unhittable();
    game.SetPref("seviye", 0);
    ASSERT_TRUE(ArriveAt("Yerler/Baslangic"));
    EXPECT_TRUE(Shown("GorevEkrani/Baslama"));
    EXPECT_FALSE(Shown("Grup2/Muhafiz1"));

    ASSERT_TRUE(WalkTo("Yerler/DuvarSag"));
    for (const char* guard : {"Grup1/Nobetci1", "Grup1/Devriye", "Grup1/Nobetci2"}) {
        EXPECT_TRUE(Shoot(guard)) << guard;
    }
    ASSERT_TRUE(WalkTo("Yerler/IleriKumSol"));
    ASSERT_TRUE(WalkTo("Yerler/Giris"));
    EXPECT_EQ(game.Get(kRehine + "asama2"), true);
    EXPECT_TRUE(Shown("Grup2/Muhafiz1"));
    EXPECT_EQ(game.Get("GorevEkrani/GorevBilgi/Bilgi.Text.text"), "Rehineyi güvene al.");
    ASSERT_TRUE(WalkTo("Yerler/IcDuvarSag"));
    for (const char* guard : {"Grup2/Muhafiz3", "Grup2/Muhafiz2", "Grup2/Muhafiz1"}) {
        EXPECT_TRUE(Shoot(guard)) << guard;
    }
    int para = game.Pref("para");
    ASSERT_TRUE(WalkTo("Yerler/RehineYani"));
    EXPECT_TRUE(Shown(kEnd + "KazanmaMenu"));
    EXPECT_EQ(game.Pref("seviye"), 1);
    EXPECT_EQ(game.Pref("killSayi"), 6);
    // The time money as the end screen reckoned it when the mission ended.
    int timeMoney = static_cast<int>(game.Get("KarakterHepsi/SistemKontrol.OyunSonu.surePara").get<float>());
    EXPECT_EQ(game.Get(kEnd + "KazanmaMenu/Panel/KazanilanPara.Text.text"),
              std::to_string(30 + 1500 + timeMoney));
    EXPECT_EQ(game.Pref("para") - para, 30 + timeMoney);

    // Over the end screen losing the focus does not pause.
    game.Ok({{"cmd", "focus"}, {"focused", false}});
    EXPECT_FALSE(Shown(kButtons + "/PauseMenu"));
}

TEST_F(Hostage, BeingShotDownLosesTheMission) {
    ASSERT_TRUE(ArriveAt("Yerler/Baslangic"));
    game.Set(kPlayer + ".KarakterCan.can", 5);
    ASSERT_TRUE(WalkTo("Yerler/IleriKumSol"));
    ASSERT_TRUE(StepUntil([&] { return Shown(kEnd + "KaybetmeMenu"); }, 60 * 60));
    EXPECT_EQ(game.Pref("seviye"), 0);
    EXPECT_EQ(game.Get(kRehine + "asama1"), true);
}

TEST_F(Hostage, LosingTheFocusPausesUntilThePlayerResumes) {
    ASSERT_TRUE(ArriveAt("Yerler/Baslangic"));
    game.Ok({{"cmd", "focus"}, {"focused", false}});
    EXPECT_TRUE(Shown(kButtons + "/PauseMenu"));
    float sure = game.Get("KarakterHepsi/SistemKontrol.OyunSonu.sure").get<float>();
    game.Ok({{"cmd", "focus"}, {"focused", true}});
    game.Step(60);
    EXPECT_EQ(game.Get("KarakterHepsi/SistemKontrol.OyunSonu.sure").get<float>(), sure);
    game.Ok({{"cmd", "click"}, {"path", kButtons + "/PauseMenu/Panel/DevamTus"}});
    game.Step(60);
    EXPECT_GT(game.Get("KarakterHepsi/SistemKontrol.OyunSonu.sure").get<float>(), sure);
    EXPECT_FALSE(Shown(kButtons + "/PauseMenu"));
}

// The kit's pieces work in this level: crouch and run/walk, the out-of-BBs purchase, the pause menu,
// the banner switch, and play again behind the loading screen.
TEST_F(Hostage, TheKitsButtonsPurchasesPauseAndBannerWorkHere) {
    ASSERT_TRUE(ArriveAt("Yerler/Baslangic"));
    EXPECT_FALSE(Shown("BannerCanvas/BannerAlani"));
    for (const auto& [button, field] : {std::pair{"/EgilTus", "egilme"}, std::pair{"/KosmaTus", "kosma"}}) {
        Json before = Player(field);
        game.Ok({{"cmd", "click"}, {"path", kButtons + button}});
        game.Step(1);
        EXPECT_NE(Player(field), before) << button;
    }
    game.Set("KarakterHepsi/SistemKontrol.ParaKontrol.para", 5000);
    int bbs = game.Pref("boncukAdeti");
    game.Set(kUi + "/BoncukMenu.active", true);
    game.Ok({{"cmd", "click"}, {"path", kUi + "/BoncukMenu/SatinAlTus"}});
    game.Step(1);
    EXPECT_EQ(game.Pref("boncukAdeti"), bbs + 250);
    EXPECT_EQ(game.Pref("para"), 3500);
    game.Step(240);
    EXPECT_TRUE(Shown("BannerCanvas/BannerAlani")) << "shown four seconds after the start";

    game.Ok({{"cmd", "click"}, {"path", kButtons + "/PauseTus"}});
    EXPECT_TRUE(Shown(kButtons + "/PauseMenu"));
    game.Ok({{"cmd", "click"}, {"path", kButtons + "/PauseMenu/Panel/TekrarTus"}});
    EXPECT_TRUE(Shown("KarakterHepsi/Yukleniyor/Panel"));
    int scene = -1;
    for (int i = 0; i < 600 && !(scene == 5 && !Shown("KarakterHepsi/Yukleniyor/Panel")); ++i) {
        scene = game.Ok({{"cmd", "step"}})["scene"].get<int>();
    }
    EXPECT_EQ(scene, 5);
    game.Step(2);
    EXPECT_EQ(game.Get(kRehine + "asama1"), true);
    EXPECT_TRUE(Shown("GorevEkrani/Baslama"));
}

// Closing the game while the level stands paused (the focus went first) keeps what was stored:
// the next start has the money of the kill made before.
TEST(HostageClosing, ClosingWhilePausedLosesNothingStored) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kestrova-closing-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    HostConfig config;
    config.headless = true;
    config.dataDir = dir;
    config.scene = "scenes/hostage.json";
    int para = 0;
    {
        HeadlessHost host(config, RegisterGameComponents);
        std::string error;
        ASSERT_TRUE(host.Start(error)) << error;
        ControlInterface& control = host.Control();
        control.Handle({{"cmd", "step"}, {"frames", 30}});
        para = control.Handle({{"cmd", "pref"}, {"key", "para"}})["int"].get<int>();
        control.Handle({{"cmd", "call"}, {"path", "Grup1/Nobetci1.DusmanCan.DusmanHit"}, {"args", {1000}}});
        control.Handle({{"cmd", "step"}, {"frames", 2}});
        EXPECT_EQ(control.Handle({{"cmd", "focus"}, {"focused", false}})["ok"], true);
        EXPECT_EQ(control.Handle({{"cmd", "get"}, {"path", kButtons + "/PauseMenu"}})["activeInHierarchy"],
                  true);
    }
    {
        HeadlessHost host(config, RegisterGameComponents);
        std::string error;
        ASSERT_TRUE(host.Start(error)) << error;
        EXPECT_EQ(host.Control().Handle({{"cmd", "pref"}, {"key", "para"}})["int"], para + 20);
        host.Control().Handle({{"cmd", "step"}, {"frames", 2}});
        EXPECT_EQ(
            host.Control().Handle({{"cmd", "get"}, {"path", kButtons + "/PauseMenu"}})["activeInHierarchy"],
            false);
    }
    std::filesystem::remove_all(dir);
}

// From the main menu by what the screen shows: the classic button opens the hostage rescue behind
// the loading screen, and the end screen's menu button goes back to the menu.
TEST(HostageFromTheMenu, TheClassicButtonOpensItAndTheEndScreensMenuButtonComesBack) {
    test::GameHost game("scenes/menu.json");
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.SetPref("ilkMi", 1);
    game.SetPref("ilkBaslama", 2);
    game.Step(20);
    auto click = [&](const std::string& path) {
        game.Ok({{"cmd", "click"}, {"path", path}});
        game.Step(90);  // past the fade
    };
    auto sceneAfter = [&](int frames) {
        int scene = -2;
        for (int i = 0; i < frames; ++i) {
            scene = game.Ok({{"cmd", "step"}})["scene"].get<int>();
        }
        return scene;
    };
    click("MenuUI/AnaMenu/Basla");
    game.Ok({{"cmd", "click"}, {"path", "MenuUI/BaslaMenu/Klasik"}});
    EXPECT_EQ(game.Object("MenuUI/LevelLoaderMenu")["activeInHierarchy"], true);
    int scene = -2;
    for (int i = 0; i < 600 && scene != 5; ++i) {
        scene = sceneAfter(1);
    }
    ASSERT_EQ(scene, 5);
    EXPECT_EQ(game.Object("GorevEkrani/Baslama")["activeInHierarchy"], true);

    // Shot down at the first cover line, the loss panel offers the way back.
    game.Set(kPlayer + ".KarakterCan.can", 5);
    game.Step(240);
    game.Ok({{"cmd", "tapObject"}, {"path", "Yerler/IleriKumSol"}});
    for (int i = 0; i < 3600 && game.Object(kEnd + "KaybetmeMenu")["activeInHierarchy"] != true; ++i) {
        game.Step(1);
    }
    ASSERT_EQ(game.Object(kEnd + "KaybetmeMenu")["activeInHierarchy"], true);
    game.Ok({{"cmd", "click"}, {"path", kEnd + "KaybetmeMenu/Panel/MenuTus"}});
    EXPECT_EQ(game.Object("KarakterHepsi/Yukleniyor/Panel")["activeInHierarchy"], true);
    for (int i = 0; i < 600 && scene != 1; ++i) {
        scene = sceneAfter(1);
    }
    EXPECT_EQ(scene, 1);
    game.Step(5);
    EXPECT_EQ(game.Object("MenuUI/AnaMenu")["activeInHierarchy"], true);
}

}  // namespace
