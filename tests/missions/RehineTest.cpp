/*
 * Runs the hostage mission inside a game host and checks its stages, texts, rewards and end panels
 * from the outside. HostageScene builds the level as JSON text, and each test or case starts a
 * fresh host from it. Tests then change a preference or the player's position, step frames, and
 * read component fields, labels and panel visibility back by path. The order matters: the mission
 * reacts to a moved player while frames are stepped, so reading before stepping would show the
 * earlier state.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/GameHost.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace kestrova {
namespace {

using test::GameHost;

// The player starts at the origin, so these are also the starting distances, 10 to the entry and
// 20 to the hostage. Both lie well outside the two units at which the entry counts, so the first
// stage lasts until a test moves the player.
constexpr float kEntryZ = 10;
constexpr float kHostageZ = 20;

// The mission screens as levels place them, a player "Karakter" at the origin, the entry and the
// hostage ahead of it on +z, and one stage-2 watcher between them looking back at the player.
// `screenFields` overrides fields of the placed screens.
std::string HostageScene(Json screenFields = Json::object()) {
    // From z 15, a radius of 30 covers the stretch of z 0 to 20 that the tests move the player
    // along. The half turn makes the watcher face -z, toward the origin.
    Json watcher = {
        {"name", "Gozcu"},
        {"tag", "dusman"},
        {"position", {0, 0, 15}},
        {"rotation", {0, 180, 0}},
        {"components",
         Json::array(
             {{{"type", "FieldOfView"}, {"viewRadius", 30}, {"viewAngle", 60}, {"obstacleMask", 0}}})},
        {"children", Json::array({{{"name", "Dusman"}, {"position", {0, 1.6, 0}}}})}};
    Json rehine = {{"type", "Rehine"},
                   {"asama1Obje", "Giris"},
                   {"asama2Obje", "Rehine"},
                   {"asama2Dusmanlar", Json::array({"Gozcu"})},
                   {"baslama", "GorevEkrani/Baslama"},
                   {"baslamaBilgiT", "GorevEkrani/Baslama/Baslik"},
                   {"baslamaAltBilgiT", "GorevEkrani/Baslama/Panel/AltBilgi"},
                   {"sureT", "GorevEkrani/Baslama/Sure"},
                   {"bilgiTTx", "GorevEkrani/GorevBilgi"},
                   {"grvBilgiTxt", "GorevEkrani/GorevBilgi/Bilgi"},
                   {"dusmanSayiT", "GorevEkrani/DusmanSayac/Text"},
                   {"oyunSonuMenu", "GorevEkrani/OyunSonuMenu"},
                   {"bilgiT", "GorevEkrani/OyunSonuMenu/Panel/Baslik"},
                   {"altbilgiT", "GorevEkrani/OyunSonuMenu/Panel/Aciklama"}};
    Json oyunSonu = {{"type", "OyunSonu"},
                     {"oyunSonuKazanmaMenu", "OyunSonuEkrani/KazanmaMenu"},
                     {"oyunSonuKaybetmeMenu", "OyunSonuEkrani/KaybetmeMenu"},
                     {"kazanlianParaT", "OyunSonuEkrani/KazanmaMenu/Panel/KazanilanPara"}};
    Json objects = Json::array(
        {{{"name", "Karakter"}},
         {{"name", "Giris"}, {"position", {0, 0, kEntryZ}}},
         {{"name", "Rehine"}, {"position", {0, 0, kHostageZ}}},
         watcher,
         {{"template", "level/GorevEkrani"}, {"name", "GorevEkrani"}, {"fields", screenFields}},
         {{"template", "level/OyunSonuEkrani"}, {"name", "OyunSonuEkrani"}},
         {{"name", "KarakterHepsi"},
          {"children",
           Json::array({{{"name", "SistemKontrol"},
                         {"components", Json::array({{{"type", "ParaKontrol"}}, oyunSonu, rehine})}}})}}});
    return Json{{"name", "hostageTest"}, {"objects", objects}}.dump();
}

// Overwrites the whole position with x and y at 0, which reduces the distance to an objective to
// the difference in z: at z 8.5 the entry is 1.5 away.
void PlaceAt(GameHost& game, float z) {
    game.Set("Karakter.position", Json::array({0, 0, z}));
}

const char* const kRehine = "KarakterHepsi/SistemKontrol.Rehine.";

Json Field(GameHost& game, const std::string& name) {
    return game.Get(kRehine + name);
}

bool LogHas(GameHost& game, const std::string& text) {
    for (const std::string& line : game.GetEngine().GetLog().Pending()) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool Shown(GameHost& game, const std::string& path) {
    return game.Object(path)["activeInHierarchy"].get<bool>();
}

TEST(RehineTest, TheEntryCountsOnlyNearerThanTwoUnitsAlsoDuringTheStartScreen) {
    struct Case {
        float distance;
        bool reached;
    };
    // The limit is strict. At distance 2 the player stands at z 8, a value floats hold exactly,
    // and stage 1 goes on; at 1.99 it stands at about z 8.01 and stage 2 begins.
    for (const Case& c : {Case{2.0f, false}, Case{1.99f, true}, Case{0.0f, true}}) {
        SCOPED_TRACE(c.distance);
        GameHost game(HostageScene());
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.Step(1);
        PlaceAt(game, kEntryZ - c.distance);
        game.Step(1);
        // The start screen is still up, which shows that the distance check does not wait for it
        // to close.
        EXPECT_EQ(Field(game, "oyun"), true);
        EXPECT_TRUE(Shown(game, "GorevEkrani/Baslama"));
        EXPECT_EQ(Field(game, "asama1"), !c.reached);
        EXPECT_EQ(Field(game, "asama2"), c.reached);
        EXPECT_EQ(game.Get("GorevEkrani/GorevBilgi/Bilgi.Text.text"),
                  c.reached ? "Rehineyi güvene al." : "Girişi bul.\nAlarma geçirme.");
    }
}

TEST(RehineTest, TheStartScreenClosesAfterAboutFiveSecondsWithItsDigitsBlank) {
    GameHost game(HostageScene());
    ASSERT_TRUE(game.Started()) << game.StartError();
    // At 60 frames a second this stops at frame 294, or 4.9 s, and the later 12 frames lead to
    // 306, or 5.1 s. The closing may thus drift by a few frames around 5 s without failing the
    // test.
    game.Step(60 * 5 - 6);
    EXPECT_TRUE(Shown(game, "GorevEkrani/Baslama"));
    EXPECT_EQ(game.Get("GorevEkrani/Baslama/Sure.Text.text"), "");
    EXPECT_TRUE(Shown(game, "GorevEkrani/GorevBilgi"));
    EXPECT_FALSE(Shown(game, "GorevEkrani/OyunSonuMenu"));
    game.Step(12);
    EXPECT_FALSE(Shown(game, "GorevEkrani/Baslama"));
    EXPECT_EQ(Field(game, "oyun"), false);
    EXPECT_EQ(game.Get("GorevEkrani/DusmanSayac/Text.Text.text"), "");
}

TEST(RehineTest, StageTwoSoldiersStayHiddenUntilTheEntryThenWatchWithTheirCones) {
    GameHost game(HostageScene());
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(30);
    EXPECT_FALSE(Shown(game, "Gozcu"));
    // A hidden soldier must be missing from tag searches and from the mission's own list, not
    // merely invisible.
    EXPECT_TRUE(game.Ok({{"cmd", "find"}, {"tag", "dusman"}})["objects"].empty());
    EXPECT_TRUE(Field(game, "dusman").empty());

    PlaceAt(game, kEntryZ - 1.5f);
    game.Step(1);
    EXPECT_TRUE(Shown(game, "Gozcu"));
    game.Step(30);
    EXPECT_EQ(game.Ok({{"cmd", "find"}, {"tag", "dusman"}})["objects"].size(), 1u);
    EXPECT_EQ(Field(game, "dusman").size(), 1u);
    EXPECT_EQ(game.Get("Gozcu.FieldOfView.globalTarget"), "Karakter");
}

TEST(RehineTest, TheHostageWinsOnceWithTheRewardShownAndOnlyKillAndTimeMoneyPaid) {
    GameHost game(HostageScene());
    ASSERT_TRUE(game.Started()) << game.StartError();
    // A starting level of 3 makes the win visible as exactly 4, and the check after 30 more frames
    // shows that staying by the hostage does not win again.
    game.SetPref("seviye", 3);
    game.Step(1);
    PlaceAt(game, kHostageZ);  // the hostage before the entry does not count
    game.Step(5);
    EXPECT_EQ(Field(game, "asama1"), true);
    PlaceAt(game, kEntryZ);
    game.Step(1);
    game.SetPref("killSayi", 2);
    int para = game.Pref("para");
    PlaceAt(game, kHostageZ - 1);
    game.Step(1);
    EXPECT_EQ(Field(game, "asama1"), false);
    EXPECT_EQ(Field(game, "asama2"), false);
    EXPECT_EQ(game.Pref("seviye"), 4);
    EXPECT_TRUE(Shown(game, "OyunSonuEkrani/KazanmaMenu"));
    int timeMoney =
        static_cast<int>(game.Get("KarakterHepsi/SistemKontrol.OyunSonu.sure").get<float>() * 0.5f);
    // Two kills at 5 each pay 10, plus half the elapsed seconds cut to a whole number: 3 s would
    // give 1, so 11. The panel adds 1500 on top and would show 1511, but that part does not reach
    // the stored money.
    EXPECT_EQ(game.Pref("para") - para, 2 * 5 + timeMoney);
    EXPECT_EQ(game.Get("OyunSonuEkrani/KazanmaMenu/Panel/KazanilanPara.Text.text"),
              std::to_string(2 * 5 + 1500 + timeMoney));
    EXPECT_TRUE(LogHas(game, "Bitti Kankaaaa"));
    game.Step(30);
    EXPECT_EQ(game.Pref("seviye"), 4);
}

TEST(RehineTest, FinishingShowsTheFailurePanelForZeroAndOneAndIgnoresOtherValues) {
    struct Case {
        int a;
        bool panel;
        const char* reason;
    };
    // 0 and 1 each have their own reason text; 3 and -1 lie outside the failure cases and must
    // leave the panel closed.
    for (const Case& c : {Case{0, true, "Düşman alarma geçti, rehine öldü."}, Case{1, true, "Vuruldun."},
                          Case{3, false, ""}, Case{-1, false, ""}}) {
        SCOPED_TRACE(c.a);
        GameHost game(HostageScene());
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.SetPref("dil", 1);
        game.Step(2);
        game.Call(std::string(kRehine) + "OyunuBitir", {c.a});
        game.Step(1);
        EXPECT_EQ(Shown(game, "GorevEkrani/OyunSonuMenu"), c.panel);
        EXPECT_FALSE(Shown(game, "OyunSonuEkrani/KazanmaMenu"));
        EXPECT_EQ(game.Pref("seviye"), 0);
        if (c.panel) {
            EXPECT_EQ(game.Get("GorevEkrani/OyunSonuMenu/Panel/Baslik.Text.text"), "Görev Başarısız.");
            EXPECT_EQ(game.Get("GorevEkrani/OyunSonuMenu/Panel/Aciklama.Text.text"), c.reason);
        }
    }
}

TEST(RehineTest, TheTextsFollowTheStoredLanguageAndAnyOtherLeavesTheScenesOwn) {
    struct Case {
        int dil;
        const char* title;
        const char* subtitle;
        const char* objective;
    };
    // The last row repeats the texts placed into the scene, since language 2 must leave them
    // untouched.
    const Case cases[] = {
        {0, "Rehineyi Kurtar!", "Rehine öldürülmeden kurtar.", "Girişi bul.\nAlarma geçirme."},
        {1, "Rescue the Hostage!", "Save the hostage from being killed.",
         "Find the entry.\nDo not alarming."},
        {2, "sahne başlık", "sahne alt", "sahne görev"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dil);
        // The overrides are keyed by path relative to the GorevEkrani template. They give the
        // labels known contents, so the rows for 0 and 1 also show that these are replaced.
        GameHost game(HostageScene({{"Baslama/Baslik.Text.text", "sahne başlık"},
                                    {"Baslama/Panel/AltBilgi.Text.text", "sahne alt"},
                                    {"GorevBilgi/Bilgi.Text.text", "sahne görev"}}));
        ASSERT_TRUE(game.Started()) << game.StartError();
        // Stored before the first step, so the mission's first frame already finds the language.
        game.SetPref("dil", c.dil);
        game.Step(2);
        EXPECT_EQ(game.Get("GorevEkrani/Baslama/Baslik.Text.text"), c.title);
        EXPECT_EQ(game.Get("GorevEkrani/Baslama/Panel/AltBilgi.Text.text"), c.subtitle);
        EXPECT_EQ(game.Get("GorevEkrani/GorevBilgi/Bilgi.Text.text"), c.objective);
    }
}

}  // namespace
}  // namespace kestrova
