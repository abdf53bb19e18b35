/*
 * Runs a small level through GameHost and checks how its GameSystem component reacts to buttons,
 * keys, focus changes and direct calls. The scene text wires each button to OyunIciTus with a
 * number or to another method, so a click travels from the UI through that binding to the
 * component. Results are read back from outside: preferences, active flags, label texts, game
 * speed, log lines and the number of the current scene. Every test builds a new LevelGame, which
 * stores the preferences before its first steps. A scene loaded from text reports the number -1,
 * so a change of level shows as another number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdService.h"
#include "game/GameHost.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

namespace kestrova::test {
namespace {

// The level's system object with the loading screen, the money display and the level controller,
// the player, the on-screen controls with the purchase buttons wired as the kit wires them, and
// the level's own buttons and loading screen from their templates.
const char* const kScene = R"({"name": "levelctl", "objects": [
  {"name": "KarakterHepsi", "children": [
    {"name": "Karakter", "tag": "Player", "components": [
       {"type": "CapsuleCollider", "radius": 0.45, "height": 4, "center": [0, 1.9, 0]},
       {"type": "Karakter"}]},
    {"name": "AnaKamera", "position": [0, 3, -6], "components": [{"type": "Camera", "isMain": true}]},
    {"name": "SistemKontrol", "components": [
       {"type": "AudioSource", "playOnAwake": false},
       {"type": "ParaKontrol", "paraT": "KarakterHepsi/KarakterTuslar/ParaSayac/Text",
        "bilgiInfo": "KarakterHepsi/KarakterTuslar/bilgiInfo",
        "infoText": "KarakterHepsi/KarakterTuslar/bilgiInfo/infoText"},
       {"type": "LevelLoader", "ortaBilgi": "KarakterHepsi/Yukleniyor/Panel/OrtaBilgi"},
       {"type": "GameSystem",
        "loader": "KarakterHepsi/Yukleniyor/Panel",
        "egilme": "level/egilme", "kalkma": "level/kalkma", "kosma": "level/kosma", "yurume": "level/yurume",
        "hizButon": "KarakterHepsi/OyunIciTuslar/KosmaTus",
        "comelmeButon": "KarakterHepsi/OyunIciTuslar/EgilTus",
        "pauseMenu": "KarakterHepsi/OyunIciTuslar/PauseMenu",
        "pauseTus": "KarakterHepsi/OyunIciTuslar/PauseTus",
        "boncukSayac": "KarakterHepsi/KarakterTuslar/BoncukSayac",
        "dusmanSayac": "DusmanSayac",
        "paraSayac": "KarakterHepsi/KarakterTuslar/ParaSayac",
        "karakterTuslar": "KarakterHepsi/KarakterTuslar",
        "boncukMenu": "KarakterHepsi/KarakterTuslar/BoncukMenu",
        "pilMenu": "KarakterHepsi/KarakterTuslar/PilMenu",
        "boncukAdetiText": "KarakterHepsi/KarakterTuslar/BoncukSayac/Text",
        "pilAdetiText": "KarakterHepsi/KarakterTuslar/PilSayac/Text",
        "sniperTexti": "SniperYazi"}]},
    {"template": "KarakterTuslar", "name": "KarakterTuslar", "fields": {
       "BoncukMenu/SatinAlTus.Button.onClick": [{"target": "KarakterHepsi/SistemKontrol", "component": "GameSystem", "method": "OyunIciTus", "argument": 6}],
       "BoncukMenu/Kapat.Button.onClick": [{"target": "KarakterHepsi/SistemKontrol", "component": "GameSystem", "method": "OyunIciTus", "argument": 5}],
       "PilMenu/Kapat.Button.onClick": [{"target": "KarakterHepsi/OyunIciTuslar/PilMenuKapat", "component": "TimedActivation", "method": "Apply"}],
       "PilMenu/SatinAlTus.Button.onClick": [{"target": "KarakterHepsi/SistemKontrol", "component": "GameSystem", "method": "OyunIciTus", "argument": 8}]}},
    {"template": "level/OyunIciTuslar", "name": "OyunIciTuslar", "fields": {
       "PauseTus.Button.onClick": [{"target": "KarakterHepsi/SistemKontrol", "component": "GameSystem", "method": "OyunIciTus", "argument": 3}],
       "PauseMenu/Panel/DevamTus.Button.onClick": [{"target": "KarakterHepsi/SistemKontrol", "component": "GameSystem", "method": "OyunIciTus", "argument": 4}],
       "PauseMenu/Panel/TekrarTus.Button.onClick": [{"target": "KarakterHepsi/SistemKontrol", "component": "GameSystem", "method": "OyunIciTus", "argument": 1}],
       "PauseMenu/Panel/MenuTus.Button.onClick": [{"target": "KarakterHepsi/SistemKontrol", "component": "GameSystem", "method": "OyunIciTus", "argument": 0}],
       "EgilTus.Button.onClick": [{"target": "KarakterHepsi/SistemKontrol", "component": "GameSystem", "method": "EgilTus"}],
       "KosmaTus.Button.onClick": [{"target": "KarakterHepsi/SistemKontrol", "component": "GameSystem", "method": "KosmaTus"}],
       "PilMenuKapat.TimedActivation.target": "KarakterHepsi/KarakterTuslar/PilMenu"}},
    {"template": "level/Yukleniyor", "name": "Yukleniyor"}]},
  {"name": "DusmanSayac"},
  {"name": "SniperYazi", "components": [{"type": "Text", "text": "?"}]}
]})";

// Ends in a dot so that a field or method name can be appended directly; the two paths below need
// a slash or a component name added.
const std::string kSystem = "KarakterHepsi/SistemKontrol.GameSystem.";
const std::string kTuslar = "KarakterHepsi/KarakterTuslar";
const std::string kButtons = "KarakterHepsi/OyunIciTuslar";

// Hosts the level with a chosen amount of money and language. The preferences are written between
// loading and the first two steps because the level picks them up while it starts: the caption
// test depends on "dil" being there by then. A failed start is reported with EXPECT, as ASSERT
// returns from the function and cannot be used in a constructor.
class LevelGame : public GameHost {
public:
    explicit LevelGame(int para = 0, int dil = 0) : GameHost(kScene) {
        EXPECT_TRUE(Started()) << StartError();
        SetPref("ilkMi", 1);
        SetPref("para", para);
        SetPref("dil", dil);
        Step(2);
    }
    // Reads the state in the hierarchy, so an object whose own flag is on still counts as hidden
    // under a hidden parent.
    bool Shown(const std::string& path) { return Object(path)["activeInHierarchy"].get<bool>(); }
    // Calls the method the buttons are bound to without needing the button to be visible. By the
    // scene's wiring 0 leaves for the menu, 1 plays again, 3 pauses, 4 resumes, 5 closes the BB
    // panel, and 6 and 8 buy.
    void Choose(int sec) { Call(kSystem + "OyunIciTus", {sec}); }
    // Goes through the button and its onClick binding, so it also tests the wiring; the button's
    // panel has to be shown first.
    void Click(const std::string& path) { Ok({{"cmd", "click"}, {"path", path}}); }
    float Speed() { return GetEngine().GetTime().TimeScale(); }
    std::string Message() { return Get(kTuslar + "/bilgiInfo/infoText.Text.text").get<std::string>(); }
    std::vector<std::string> Log() { return Ok({{"cmd", "log"}})["lines"].get<std::vector<std::string>>(); }
};

// Matches a part of a line, so the tests do not depend on what else the log puts around a message.
bool Contains(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(GameSystem, SetUpRunsTheGameAndCaptionsTheSniperViewInTheLanguage) {
    struct Case {
        int dil;
        const char* caption;
    };
    // Language 2 has no caption, so the "?" written in the scene stays.
    for (const Case& c : std::vector<Case>{{0, "HEDEF"}, {1, "TARGET"}, {2, "?"}}) {
        LevelGame game(0, c.dil);
        EXPECT_EQ(game.Get("SniperYazi.Text.text"), c.caption) << c.dil;
        EXPECT_EQ(game.Get(kSystem + "dil"), c.dil);
        // An object reference reads back as the object's path.
        EXPECT_EQ(game.Get(kSystem + "k"), "KarakterHepsi/Karakter");
        EXPECT_FLOAT_EQ(game.Speed(), 1);
    }
}

// The purchase buttons of both panels, pressed as a player would: refused at the price itself,
// bought one above it, the stored count raised by 250 (a count of -1 after a three-BB shot too).
TEST(GameSystem, PanelPurchasesNeedMoreThanThePriceAndAdd250) {
    struct Case {
        const char* panel;
        const char* key;
        const char* counter;
        int para;
        bool bought;
    };
    // The price is 1500 and the comparison is strict: 1500 is refused, 1501 leaves 1, and 4000
    // leaves 2500.
    for (const Case& c : std::vector<Case>{{"BoncukMenu", "boncukAdeti", "BoncukSayac", 1500, false},
                                           {"BoncukMenu", "boncukAdeti", "BoncukSayac", 1501, true},
                                           {"PilMenu", "pilAdeti", "PilSayac", 1500, false},
                                           {"PilMenu", "pilAdeti", "PilSayac", 4000, true}}) {
        LevelGame game(c.para);
        // Written after the level has started, so the purchase must add to the stored count and
        // not to one remembered from the start: -1 + 250 = 249.
        game.SetPref(c.key, -1);
        // The step after opening the panel lets it take part in a frame before its button is
        // clicked.
        game.Set(kTuslar + "/" + c.panel + ".active", true);
        game.Step(1);
        game.Click(kTuslar + "/" + c.panel + "/SatinAlTus");
        game.Step(1);
        std::string what = std::string(c.panel) + " with " + std::to_string(c.para);
        EXPECT_EQ(game.Pref("para"), c.bought ? c.para - 1500 : c.para) << what;
        EXPECT_EQ(game.Pref(c.key), c.bought ? 249 : -1) << what;
        // A refused purchase leaves the panel open for another choice; a successful one closes it.
        EXPECT_EQ(game.Shown(kTuslar + "/" + c.panel), !c.bought) << what;
        // LevelGame starts in language 0 here, which gives the Turkish messages.
        EXPECT_EQ(game.Message(), c.bought ? "Satın alma başarılı." : "Yeterli paranız bulunmamaktadır.")
            << what;
        if (c.bought) {
            // The labels must follow the purchase within the one step taken above, not just the
            // stored values.
            EXPECT_EQ(game.Get(kTuslar + "/" + c.counter + "/Text.Text.text"), "249: ") << what;
            EXPECT_EQ(game.Get(kTuslar + "/ParaSayac/Text.Text.text"), " :" + std::to_string(c.para - 1500));
        }
    }
}

TEST(GameSystem, PauseHidesTheCountersAndResumeLeavesTheMoneyCounterHidden) {
    LevelGame game;
    game.Click(kButtons + "/PauseTus");
    game.Step(1);
    EXPECT_FLOAT_EQ(game.Speed(), 0);
    EXPECT_TRUE(game.Shown(kButtons + "/PauseMenu"));
    for (const char* hidden :
         {"KarakterHepsi/OyunIciTuslar/PauseTus", "DusmanSayac", "KarakterHepsi/KarakterTuslar"}) {
        EXPECT_FALSE(game.Shown(hidden)) << hidden;
    }
    // The time after ten frames is compared with that after ten more: at speed 0 the frames still
    // run, but game time stands still. The resume click below therefore has to work while the game
    // is stopped.
    double before = game.Ok({{"cmd", "step"}, {"frames", 10}})["time"].get<double>();
    EXPECT_DOUBLE_EQ(game.Ok({{"cmd", "step"}, {"frames", 10}})["time"].get<double>(), before);

    game.Click(kButtons + "/PauseMenu/Panel/DevamTus");
    game.Step(1);
    EXPECT_FLOAT_EQ(game.Speed(), 1);
    EXPECT_FALSE(game.Shown(kButtons + "/PauseMenu"));
    for (const char* shown : {"KarakterHepsi/OyunIciTuslar/PauseTus", "DusmanSayac",
                              "KarakterHepsi/KarakterTuslar", "KarakterHepsi/KarakterTuslar/BoncukSayac"}) {
        EXPECT_TRUE(game.Shown(shown)) << shown;
    }
    // The parent is shown again at this point, so the counter is hidden by its own flag.
    EXPECT_FALSE(game.Shown(kTuslar + "/ParaSayac"));
}

// No Step() follows the key command: its effect has to be there when the command returns.
TEST(GameSystem, EscapePausesAndResumesAsThePauseButtons) {
    LevelGame game;
    game.Ok({{"cmd", "key"}, {"key", "Escape"}});
    EXPECT_FLOAT_EQ(game.Speed(), 0);
    EXPECT_TRUE(game.Shown(kButtons + "/PauseMenu"));
    game.Ok({{"cmd", "key"}, {"key", "Escape"}});
    EXPECT_FLOAT_EQ(game.Speed(), 1);
    EXPECT_FALSE(game.Shown(kButtons + "/PauseMenu"));
}

TEST(GameSystem, LosingTheFocusPausesOnlyALevelThatIsRunning) {
    struct Case {
        const char* what;
        const char* open;  // a panel shown before the focus goes, or none
        float speed;       // game speed then
        bool pauses;
    };
    // In the three cases that must not pause, either a panel has already stopped the game or the
    // loading screen is up. Pausing there would put the pause menu over them, and resuming from it
    // would set the level running behind an open panel.
    const Case cases[] = {
        {"running", nullptr, 1, true},
        {"out of BBs", "KarakterHepsi/KarakterTuslar/BoncukMenu", 0, false},
        {"loading", "KarakterHepsi/Yukleniyor/Panel", 1, false},
        {"paused", "KarakterHepsi/OyunIciTuslar/PauseMenu", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelGame game;
        if (c.open) {
            game.Set(std::string(c.open) + ".active", true);
        }
        // The panel and the speed are set by hand, which skips GameSystem's own pause steps. That
        // is why the pause button is still expected to be visible in the "paused" case.
        game.GetEngine().GetTime().SetTimeScale(c.speed);
        game.Ok({{"cmd", "focus"}, {"focused", false}});
        // The order of the two conditions matters: "open" is null in the "running" case, where
        // "pauses" is true and ends the test before null is compared with a string.
        EXPECT_EQ(game.Shown(kButtons + "/PauseMenu"), c.pauses || c.open == kButtons + "/PauseMenu");
        EXPECT_EQ(game.Shown(kButtons + "/PauseTus"), !c.pauses);
        EXPECT_FLOAT_EQ(game.Speed(), c.pauses ? 0 : c.speed);
        // Coming back leaves the game as it is: the player resumes from the pause menu.
        game.Ok({{"cmd", "focus"}, {"focused", true}});
        game.Step(5);
        EXPECT_FLOAT_EQ(game.Speed(), c.pauses ? 0 : c.speed);
    }
    // A focus command without its value, or with a number in place of a boolean, is refused and
    // leaves the game running. Ask() is used because it hands back a failed reply to look at.
    LevelGame game;
    EXPECT_EQ(game.Ask({{"cmd", "focus"}})["ok"], false);
    EXPECT_EQ(game.Ask({{"cmd", "focus"}, {"focused", 0}})["ok"], false);
    EXPECT_FLOAT_EQ(game.Speed(), 1);
}

TEST(GameSystem, ClosingThePanelsRunsTheGameAndOtherChoicesDoNothing) {
    LevelGame game(5000);
    game.Set(kTuslar + "/BoncukMenu.active", true);
    game.Click(kTuslar + "/BoncukMenu/Kapat");
    game.Step(1);
    EXPECT_FALSE(game.Shown(kTuslar + "/BoncukMenu"));
    EXPECT_FLOAT_EQ(game.Speed(), 1);
    // The battery panel has no choice of its own: its close button hides it, again and again.
    for (int i = 0; i < 2; ++i) {
        // The panel is reopened from outside on the second round, so a close action that works
        // just once would be caught.
        game.Set(kTuslar + "/PilMenu.active", true);
        game.Click(kTuslar + "/PilMenu/Kapat");
        game.Step(1);
        EXPECT_FALSE(game.Shown(kTuslar + "/PilMenu")) << i;
    }

    // Pausing first makes an unwanted effect visible: a choice that resumes would change the speed
    // or the menu, and 5000 is enough money for a purchase to show up in "para".
    game.Choose(3);
    for (int sec : {7, 9, -1, 100}) {
        game.Choose(sec);
        game.Step(1);
        EXPECT_FLOAT_EQ(game.Speed(), 0) << sec;
        EXPECT_TRUE(game.Shown(kButtons + "/PauseMenu")) << sec;
        EXPECT_EQ(game.Pref("para"), 5000) << sec;
        EXPECT_EQ(game.Ok({{"cmd", "step"}})["scene"], -1) << sec;
    }
}

// Each button shows the mode a press would switch to, not the current one. The player starts out
// running, so after one press it walks and the button shows "level/kosma", and after a second it
// shows "level/yurume" again.
TEST(GameSystem, RunAndCrouchButtonsToggleThePlayerAndShowTheNextMode) {
    LevelGame game;
    const std::string player = "KarakterHepsi/Karakter.Karakter.";
    EXPECT_EQ(game.Get(player + "kosma"), true);
    game.Click(kButtons + "/KosmaTus");
    game.Step(1);
    EXPECT_EQ(game.Get(player + "kosma"), false);
    EXPECT_EQ(game.Get(kButtons + "/KosmaTus.Image.sprite"), "level/kosma");
    game.Click(kButtons + "/KosmaTus");
    game.Step(1);
    EXPECT_EQ(game.Get(player + "kosma"), true);
    EXPECT_EQ(game.Get(kButtons + "/KosmaTus.Image.sprite"), "level/yurume");

    game.Click(kButtons + "/EgilTus");
    game.Step(1);
    EXPECT_EQ(game.Get(player + "egilme"), true);
    EXPECT_EQ(game.Get(kButtons + "/EgilTus.Image.sprite"), "level/kalkma");
    // Crouching lowers the capsule from the scene's height of 4 to 3, and standing up has to
    // restore it exactly.
    EXPECT_FLOAT_EQ(game.Get("KarakterHepsi/Karakter.CapsuleCollider.height").get<float>(), 3);
    game.Click(kButtons + "/EgilTus");
    game.Step(1);
    EXPECT_EQ(game.Get(player + "egilme"), false);
    EXPECT_EQ(game.Get(kButtons + "/EgilTus.Image.sprite"), "level/egilme");
    EXPECT_FLOAT_EQ(game.Get("KarakterHepsi/Karakter.CapsuleCollider.height").get<float>(), 4);
}

// The menu button from the pause menu: the game runs again, the loading screen goes up and the
// main menu replaces the level.
TEST(GameSystem, MenuButtonLoadsTheMainMenuBehindTheLoadingScreen) {
    LevelGame game;
    // The menu button sits inside the pause menu, which has to be open before the button can be
    // clicked. It also stops the game, so the speed of 1 below proves that leaving starts it
    // again.
    game.Choose(3);
    game.Click(kButtons + "/PauseMenu/Panel/MenuTus");
    game.Step(1);
    EXPECT_FLOAT_EQ(game.Speed(), 1);
    EXPECT_TRUE(Contains(game.Log(), "Interstitial ad is not ready yet."));
    int scene = -1;
    // The load may take several steps; the loop ends as soon as scene 1 is reported and gives up
    // after ten, so a stuck load fails the test instead of hanging it.
    for (int i = 0; i < 10 && scene != 1; ++i) {
        scene = game.Ok({{"cmd", "step"}})["scene"].get<int>();
    }
    EXPECT_EQ(scene, 1);
}

// With an advert ready, leaving for the menu shows it over the loading screen; the scene change
// goes on beneath it and the advert stays on screen in the menu.
TEST(GameSystem, LeavingShowsAReadyInterstitialAndDoesNotWaitForIt) {
    // The variable is set just while the game is built and starts, then removed at once so that
    // games created by later tests in this process do not get an advert unit.
    setenv("KESTROVA_AD_INTERSTITIAL_UNIT", "kestrova/interstitial", 1);
    LevelGame game;
    unsetenv("KESTROVA_AD_INTERSTITIAL_UNIT");
    AdService::Instance(game.GetEngine());
    bool loaded = false;
    // Loading the advert takes a number of frames, with 120 as the limit. Without a loaded advert
    // the rest would test nothing, hence the ASSERT after the loop.
    for (int i = 0; i < 120 && !loaded; ++i) {
        game.Step(1);
        loaded = game.Ok({{"cmd", "ads"}})["interstitialLoaded"] == true;
    }
    ASSERT_TRUE(loaded);
    game.Choose(0);
    // Checked before another step: the loading screen has to be up as soon as the choice returns.
    EXPECT_TRUE(game.Shown("KarakterHepsi/Yukleniyor/Panel"));
    int scene = -1;
    for (int i = 0; i < 10 && scene != 1; ++i) {
        scene = game.Ok({{"cmd", "step"}})["scene"].get<int>();
    }
    EXPECT_EQ(scene, 1);
    EXPECT_EQ(game.Ok({{"cmd", "ads"}})["interstitialShowing"], true);
}

// Scenes this build lacks (the campaign missions, a level opened by file name for play again) say
// so and keep the level running instead of raising a loading screen that never ends.
TEST(GameSystem, LeavingForASceneThisBuildLacksKeepsTheLevel) {
    struct Case {
        int sec;
        int seviye;
        int scene;  // the scene asked for; the case holds only while the build lacks it
        const char* logged;
    };
    // Choice 2 asks for the next mission: "seviye" 6 wraps round to scene 5, 3 leads to scene 7,
    // and 7 and -1 lie outside the table, so no scene is asked for. Choice 1 reopens the current
    // scene, whose number is -1 because it came from text.
    for (const Case& c : std::vector<Case>{{2, 6, 5, "scene 5 is not part of this build"},
                                           {2, 3, 7, "scene 7 is not part of this build"},
                                           {2, 7, -1, "no next mission for \"seviye\" 7"},
                                           {2, -1, -1, "no next mission for \"seviye\" -1"},
                                           {1, 0, -1, "scene -1 is not part of this build"}}) {
        // Language 1 is chosen so that the message below is the English one.
        LevelGame game(0, 1);
        if (game.GetEngine().Scenes().HasScene(c.scene)) {
            continue;
        }
        game.SetPref("seviye", c.seviye);
        game.Choose(c.sec);
        game.Step(1);
        EXPECT_TRUE(Contains(game.Log(), c.logged)) << c.logged;
        EXPECT_FALSE(game.Shown("KarakterHepsi/Yukleniyor/Panel")) << c.logged;
        EXPECT_EQ(game.Message(), "This mission is not ready yet.") << c.logged;
        // A refused departure must not touch the progress. With 6 stored, a successful one would
        // start the campaign again and store 0, as the next test shows.
        EXPECT_EQ(game.Pref("seviye"), c.seviye) << c.logged;
        // Ten more steps give a delayed scene change time to show itself.
        game.Step(10);
        EXPECT_EQ(game.Ok({{"cmd", "step"}})["scene"], -1) << c.logged;
    }
}

// The next-mission table: "seviye" 0 to 5 name the campaign's scenes, 6 starts it again.
TEST(GameSystem, NextMissionFollowsTheCampaignAndStartsAgainAfterTheSixth) {
    struct Case {
        int seviye;
        int scene;
        int stored;
    };
    for (const Case& c :
         std::vector<Case>{{0, 5, 0}, {1, 9, 1}, {2, 10, 2}, {3, 7, 3}, {4, 8, 4}, {5, 6, 5}, {6, 5, 0}}) {
        LevelGame game;
        game.SetPref("seviye", c.seviye);
        // Called directly, without the check for missing scenes that choice 2 makes. A missing
        // scene is then reported by the loader, and the stored progress is expected to be the same
        // whether or not the scene exists.
        game.Call(kSystem + "LevelAc");
        if (game.GetEngine().Scenes().HasScene(c.scene)) {
            int now = -1;
            // Campaign scenes are given up to 300 frames to take over, stepped one at a time so
            // that the loop stops at the change.
            for (int frame = 0; frame < 300 && now != c.scene; ++frame) {
                now = game.Ok({{"cmd", "step"}, {"frames", 1}})["scene"].get<int>();
            }
            EXPECT_EQ(now, c.scene) << c.seviye;
        } else {
            EXPECT_TRUE(
                Contains(game.Log(), "there is no scene " + std::to_string(c.scene) + " in the build list"))
                << c.seviye;
        }
        EXPECT_EQ(game.Pref("seviye"), c.stored) << c.seviye;
    }
    // 7 is past the end of the table, so no scene may be requested at all, and the loader has
    // nothing to complain about.
    LevelGame past;
    past.SetPref("seviye", 7);
    past.Call(kSystem + "LevelAc");
    EXPECT_FALSE(Contains(past.Log(), "in the build list"));
}

}  // namespace
}  // namespace kestrova::test
