/*
 * Drives the menu's tutorial through its next button and checks which panels, markers and stored
 * values follow. The stored "ilkBaslama" picks the path: 0 greets the player and leads to the
 * training scene, 1 runs the second conversation with the starter kit, and the other values tested
 * leave the tutorial out. Presses advance "asama", which is back at 0 after the menu is reloaded,
 * while preferences survive. MenuGame therefore stores its values before the first frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/GameHost.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

namespace kestrova {

namespace {

using test::GameHost;

constexpr const char* kTutorial = "Sistem.MenuEgitim";

bool Shown(GameHost& game, const std::string& path) {
    return game.Object(path)["activeInHierarchy"].get<bool>();
}

std::string Sentence(GameHost& game, const char* box) {
    return game.Get(std::string("MenuUI/Komutan/") + box + "/Cumle.Text.text").get<std::string>();
}

// The menu on its first frame with "ilkBaslama" (and the language) stored as given.
struct MenuGame {
    GameHost game{"1"};
    explicit MenuGame(int ilkBaslama, int dil = 1) {
        EXPECT_TRUE(game.Started()) << game.StartError();
        game.SetPref("ilkBaslama", ilkBaslama);
        game.SetPref("dil", dil);
        game.Step(1);
    }
    void Next() { game.Call(std::string(kTutorial) + ".NextTusu"); }
    // Comes back to the menu, as after leaving the game in the middle of the tutorial.
    void Reopen() {
        // A failed assertion leaves only this function; the calling test runs on.
        ASSERT_TRUE(game.GetEngine().Scenes().LoadScene(1));
        game.Step(1);
    }
};

TEST(MenuEgitim, FirstRunGreetsFourTenthsOfASecondAfterTheMenuOpensWithTheCharacterHidden) {
    MenuGame m(0);
    m.game.Step(20);  // 0.35 s
    EXPECT_FALSE(Shown(m.game, "MenuUI/Komutan"));
    // That makes 27 frames since the menu opened, or 0.45 s, just past the 0.4 s delay (24
    // frames).
    m.game.Step(6);
    EXPECT_TRUE(Shown(m.game, "MenuUI/Komutan"));
    EXPECT_TRUE(Shown(m.game, "KomutanSesi"));
    EXPECT_TRUE(Shown(m.game, "MenuUI/Komutan/Diyalog1"));
    EXPECT_FALSE(Shown(m.game, "MenuUI/Komutan/Diyalog2"));
    EXPECT_FALSE(Shown(m.game, "MenuKarakter"));
    m.game.Step(180);
    EXPECT_EQ(Sentence(m.game, "Diyalog1"), "Hello Airsoft lover, welcome to Kestrova.");
}

TEST(MenuEgitim, NextWhileTheGreetingIsTypedStartsTheSecondSentenceThenOpensTheTraining) {
    MenuGame m(0, 0);
    m.game.Step(30);
    // The press below has to come while the greeting is still incomplete, or the test would not
    // cover an interruption.
    ASSERT_NE(Sentence(m.game, "Diyalog1"), "Merhaba Airsoft sever, Kestrova'a hoşgeldin.");
    m.Next();
    m.game.Step(1);
    // A single letter shows that the label was cleared and the second sentence begun in the same
    // box.
    EXPECT_EQ(Sentence(m.game, "Diyalog1"), "A");
    m.game.Step(400);
    EXPECT_EQ(Sentence(m.game, "Diyalog1"), "Adrenaline hazır mısın?\nHadi seni hazırlayalım.");
    m.Next();
    EXPECT_FALSE(Shown(m.game, "MenuUI/Komutan"));
    EXPECT_TRUE(Shown(m.game, "MenuUI/LevelLoaderMenu"));
    m.Next();  // a third press changes nothing
    m.game.Step(3);
    EXPECT_EQ(m.game.GetEngine().Scenes().CurrentIndex(), 11);
}

TEST(MenuEgitim, SetUpByStoredProgress) {
    struct Case {
        int ilkBaslama;
        bool komutan;  // after the greeting's delay
        bool karakter;
        bool komutanObj;
    };
    // 2 is the value stored when the tutorial is finished; 3 and -1 check that values outside 0 to
    // 2 are treated like it.
    for (const Case& c : {Case{0, true, false, true}, Case{1, true, false, true}, Case{2, false, true, false},
                          Case{3, false, true, true}, Case{-1, false, true, true}}) {
        SCOPED_TRACE(c.ilkBaslama);
        MenuGame m(c.ilkBaslama);
        m.game.Step(30);
        EXPECT_EQ(Shown(m.game, "MenuUI/Komutan"), c.komutan);
        EXPECT_EQ(Shown(m.game, "MenuKarakter"), c.karakter);
        EXPECT_EQ(Shown(m.game, "KomutanFigur"), c.komutanObj);
        // Other values leave the tutorial out: its button does nothing.
        m.Next();
        EXPECT_EQ(m.game.Get(std::string(kTutorial) + ".asama"),
                  c.ilkBaslama == 0 || c.ilkBaslama == 1 ? 1 : 0);
    }
}

TEST(MenuEgitim, SecondConversationPointsAtTheSectionsAndHandsOverTheStarterKitOnce) {
    MenuGame m(1);
    m.game.Step(30);
    EXPECT_TRUE(Shown(m.game, "MenuUI/Komutan/Diyalog2"));
    EXPECT_FALSE(Shown(m.game, "MenuUI/Komutan/Diyalog1"));
    struct Step {
        bool komutan;
        const char* marker;  // shown after the press, or null
        bool infoPage;
    };
    // Row i is the state after press i + 1. A marker is up exactly while the commander's panel is
    // hidden, and only the first press opens the info page.
    const Step steps[] = {
        {false, "AirsoftBlm", true}, {true, nullptr, false}, {true, nullptr, false},
        {false, "SonsuzBlm", false}, {true, nullptr, false}, {false, "KlasikBlm", false},
        {true, nullptr, false},
    };
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        m.Next();
        m.game.Step(90);
        EXPECT_EQ(Shown(m.game, "MenuUI/Komutan"), steps[i].komutan);
        for (const char* marker : {"AirsoftBlm", "SonsuzBlm", "KlasikBlm"}) {
            // Testing the pointer first keeps null out of std::string. A null row expects all
            // three markers hidden, which catches one left over from the press before.
            bool expected = steps[i].marker && std::string(steps[i].marker) == marker;
            EXPECT_EQ(Shown(m.game, std::string("MenuUI/EgitimIsaretleri/") + marker), expected) << marker;
        }
        EXPECT_EQ(Shown(m.game, "MenuUI/InfoMenu"), steps[i].infoPage);
    }
    EXPECT_EQ(Sentence(m.game, "Diyalog2").rfind("You're ready now.", 0), 0u);
    // A balance unlike the kit's tells replacing from adding: the result has to be 200, not 5200.
    m.game.SetPref("para", 5000);
    m.Next();  // step 7: the kit replaces what was stored
    for (const auto& [key, value] : {std::pair<const char*, int>{"para", 200},
                                     {"boncukAdeti", 500},
                                     {"pilAdeti", 650},
                                     {"kSilah", 23},
                                     {"silah23", 1}}) {
        EXPECT_EQ(m.game.Pref(key), value) << key;
    }
    EXPECT_EQ(m.game.Get("MenuUI/Para/ParaT.Text.text"), " :200");
    // Handing over the kit does not finish the tutorial; the ninth press does.
    EXPECT_EQ(m.game.Pref("ilkBaslama"), 1);

    // Leaving now and coming back repeats the conversation and the kit.
    m.game.SetPref("para", 5000);
    m.Reopen();
    m.game.Step(30);
    EXPECT_EQ(m.game.Get(std::string(kTutorial) + ".asama"), 0);
    // The eighth of these presses is made at step 7 and hands over the kit again, with no frames
    // needed in between.
    for (int i = 0; i < 8; ++i) {
        m.Next();
    }
    EXPECT_EQ(m.game.Pref("para"), 200);
    // Stores the 2 that keeps the conversation away after the next reload.
    m.Next();
    EXPECT_EQ(m.game.Pref("ilkBaslama"), 2);
    EXPECT_FALSE(Shown(m.game, "MenuUI/Komutan"));
    EXPECT_TRUE(Shown(m.game, "MenuKarakter"));
    m.Reopen();
    m.game.Step(30);
    EXPECT_FALSE(Shown(m.game, "MenuUI/Komutan"));
}

}  // namespace
}  // namespace kestrova
