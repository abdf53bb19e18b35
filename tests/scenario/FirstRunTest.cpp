#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/GameHost.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

namespace kestrova {

namespace {

using test::GameHost;

// A new installation played from its first start, by taps on what the screen shows.
class FirstRun : public ::testing::Test {
protected:
    GameHost game{"0"};

    bool Shown(const std::string& path) { return game.Object(path)["activeInHierarchy"].get<bool>(); }
    int Scene() { return game.GetEngine().Scenes().CurrentIndex(); }
    int Asama() { return game.Get("KarakterHepsi/SistemKontrol.Egitim.asama").get<int>(); }
    void Click(const std::string& path) { game.Ok({{"cmd", "click"}, {"path", path}}); }
    void TapObject(const std::string& path) { game.Ok({{"cmd", "tapObject"}, {"path", path}}); }
    // Turns the camera with drags on its touch area until `path` is on screen, then taps it.
    void TurnAndTap(const std::string& path, int dx) {
        for (int turn = 0; turn < 40; ++turn) {
            if (game.Ask({{"cmd", "tapObject"}, {"path", path}})["ok"].get<bool>()) {
                return;
            }
            Drag("KarakterHepsi/KarakterTuslar/KameraAlani", dx, 5);
        }
        ADD_FAILURE() << path << " never came into view";
    }
    void Drag(const std::string& path, int dx, int frames) {
        game.Ok({{"cmd", "drag"}, {"path", path}, {"dx", dx}, {"dy", 0}, {"frames", frames}});
    }
    // Steps until `done` holds, at most `seconds` of game time; false when it never did.
    bool WaitFor(const std::function<bool()>& done, float seconds) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            if (done()) {
                return true;
            }
            game.Step(1);
        }
        return done();
    }
    // The commander's panel of the training comes up, has its sentence read and is tapped away.
    void CommanderSpeaks(const char* panel) {
        ASSERT_TRUE(WaitFor([&] { return Shown(panel); }, 10)) << panel;
        game.Step(60);
        Click(panel);
    }
    void StartAndChooseEnglish() {
        ASSERT_TRUE(game.Started()) << game.StartError();
        ASSERT_TRUE(WaitFor([&] { return game.Ok({{"cmd", "consent"}})["formShown"].get<bool>(); }, 2));
        Click("ConsentForm/Card/Main/Consent");
        game.Step(2);
        Click("StartUI/Tuslar/English");
        ASSERT_TRUE(WaitFor([&] { return Scene() == 1; }, 2));
    }
    void Greeting() {
        ASSERT_TRUE(WaitFor([&] { return Shown("MenuUI/Komutan"); }, 1));
        EXPECT_FALSE(Shown("MenuKarakter"));
        game.Step(150);
        Click("MenuUI/Komutan");
        game.Step(200);
        Click("MenuUI/Komutan");
        ASSERT_TRUE(WaitFor([&] { return Scene() == 11; }, 5));
    }
    void HitTarget(const std::string& target) {
        game.Step(60);  // the view settles back after the last burst
        // At its chest: sandbags in front may hide its foot.
        TapObject(target + "/Dusman");
        game.Ok({{"cmd", "press"}, {"path", "KarakterHepsi/KarakterTuslar/AtesTusu"}});
        EXPECT_TRUE(WaitFor(
            [&] {
                return !game.Ask({{"cmd", "get"}, {"path", target}})["ok"].get<bool>();
            },
            20))
            << target << ": " << game.Get("KarakterHepsi/KarakterTuslar/atesBilgisi.Text.text");
        game.Ok({{"cmd", "release"}, {"path", "KarakterHepsi/KarakterTuslar/AtesTusu"}});
    }
    void Training() {
        const char* panel = "EgitimUI/Komutan";
        CommanderSpeaks(panel);
        Drag("KarakterHepsi/KarakterTuslar/KameraAlani", 8, 20);
        CommanderSpeaks(panel);
        ASSERT_EQ(Asama(), 2);
        for (int swipe = 0; swipe < 3; ++swipe) {
            Drag("KarakterHepsi/KarakterTuslar/joystik", 6, 3);
            game.Step(5);
        }
        CommanderSpeaks(panel);
        ASSERT_EQ(Asama(), 3);
        TapObject("Yerler/Birinci");
        CommanderSpeaks(panel);
        ASSERT_EQ(Asama(), 4);
        TapObject("Yerler/BetonSol");
        CommanderSpeaks(panel);
        ASSERT_EQ(Asama(), 5);
        for (const char* target : {"Hedef1", "Hedef3", "Hedef4"}) {
            HitTarget(std::string("Hedefler/") + target);
        }
        // The last one stands beyond the right of the cover: it takes the other side.
        game.Step(60);
        TapObject("Yerler/BetonSag");
        game.Step(180);
        HitTarget("Hedefler/Hedef2");
        CommanderSpeaks(panel);
        ASSERT_EQ(Asama(), 6);
        TapObject("Yerler/Sniper");
        CommanderSpeaks(panel);
        ASSERT_EQ(Asama(), 7);
        ASSERT_TRUE(WaitFor([&] { return Shown("KarakterHepsi/SniperTuslar"); }, 5));
        for (int shot = 0; shot < 10 && Asama() == 7; ++shot) {
            Click("KarakterHepsi/SniperTuslar/AtesTus");
            game.Step(90);
        }
        CommanderSpeaks(panel);
        ASSERT_TRUE(WaitFor([&] { return Scene() == 1; }, 5));
    }
    // Taps the second conversation through: the commander's panel or the marker it points at.
    void SecondConversation() {
        for (const char* tap : {"MenuUI/Komutan", "MenuUI/EgitimIsaretleri/AirsoftBlm", "MenuUI/Komutan",
                                "MenuUI/Komutan", "MenuUI/EgitimIsaretleri/SonsuzBlm", "MenuUI/Komutan",
                                "MenuUI/EgitimIsaretleri/KlasikBlm", "MenuUI/Komutan", "MenuUI/Komutan"}) {
            ASSERT_TRUE(WaitFor([&] { return Shown(tap); }, 2)) << tap;
            game.Step(90);
            Click(tap);
        }
    }
};

TEST_F(FirstRun, FromTheLanguageChoiceThroughTheTrainingToTheStarterKit) {
    StartAndChooseEnglish();
    Greeting();
    Training();
    EXPECT_EQ(game.Pref("ilkBaslama"), 1);

    SecondConversation();
    for (const auto& [key, value] : {std::pair<const char*, int>{"para", 200},
                                     {"boncukAdeti", 500},
                                     {"pilAdeti", 650},
                                     {"kSilah", 23},
                                     {"silah23", 1},
                                     {"ilkBaslama", 2}}) {
        EXPECT_EQ(game.Pref(key), value) << key;
    }
    EXPECT_FALSE(Shown("MenuUI/Komutan"));
    EXPECT_TRUE(Shown("MenuKarakter"));

    // The next start goes by the loading panel to a menu without the tutorial.
    ASSERT_TRUE(game.GetEngine().Scenes().LoadScene(0));
    game.Step(1);
    ASSERT_EQ(Scene(), 0);
    ASSERT_TRUE(WaitFor([&] { return Scene() == 1; }, 6));
    game.Step(60);
    EXPECT_FALSE(Shown("MenuUI/Komutan"));
    EXPECT_FALSE(Shown("KomutanFigur"));
    EXPECT_TRUE(Shown("MenuKarakter"));
}

}  // namespace
}  // namespace kestrova
