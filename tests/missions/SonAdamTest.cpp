/*
 * Plays a squad-by-squad mission on small generated levels and checks the controller's stage,
 * flags, labels and saved progress. Squad and Controller build the JSON that SquadScene turns into
 * scene text; Start launches it and runs the first frame, and PassStartScreen carries the game to
 * the frame the start screen closes. A test then removes soldiers and steps on, since a removal
 * shows only in a later frame. The fixture holds one GameHost, which the tests that loop over
 * cases replace for each case.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "missions/SquadScene.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

const std::string kSon = kController + "SonAdam.";

// A squad group; the level places the squads after the first hidden, as they enter later.
Json Squad(const std::string& name, const std::vector<std::string>& soldiers, float z, bool shown = true) {
    Json children = Json::array();
    // The first soldier stands at x -3 and each next one 3 further, so two stand at -3 and 0. The
    // squad's name goes along as the parent because the view cone is wired by its full path, such
    // as Takim0/A1/Dusman/Koni.
    float x = -3;
    for (const std::string& soldier : soldiers) {
        children.push_back(SquadScene::Soldier(soldier, {x, 0, z}, name));
        x += 3;
    }
    return {{"name", name}, {"active", shown}, {"children", children}};
}

Json Controller(const Json& squads) {
    return {{"type", "SonAdam"},
            {"asamaAskerler", squads},
            {"bilgiT", "Ekran/OyunSonuMenu/Baslik"},
            {"altbilgiT", "Ekran/OyunSonuMenu/Aciklama"},
            {"dusmanSayiT", "Ekran/Sayac"},
            {"grvBilgiTxt", "Ekran/Gorev/Bilgi"},
            {"baslamaBilgiT", "Ekran/Baslama/Baslik"},
            {"baslamaAltBilgiT", "Ekran/Baslama/Panel/AltBilgi"},
            {"sureT", "Ekran/Baslama/Sure"},
            {"baslama", "Ekran/Baslama"},
            {"oyunSonuMenu", "Ekran/OyunSonuMenu"},
            {"baslamaAltBilgiObj", "Ekran/Baslama/Panel"}};
}

// Squad 0 of two soldiers, squad 1 of two, squad 2 of two, each further away.
std::string ThreeSquads() {
    SquadScene scene;
    scene.Add(Squad("Takim0", {"A1", "A2"}, 12))
        .Add(Squad("Takim1", {"B1", "B2"}, 16, false))
        .Add(Squad("Takim2", {"C1", "C2"}, 20, false));
    return scene.Text(Controller({"Takim0", "Takim1", "Takim2"}));
}

class SonAdamTest : public ::testing::Test {
protected:
    void Start(const std::string& scene) {
        game = std::make_unique<GameHost>(scene);
        ASSERT_TRUE(game->Started()) << game->StartError();
        game->Step(1);
    }
    int Asama() { return game->Get(kSon + "asama").get<int>(); }
    bool Oyun() { return game->Get(kSon + "oyun").get<bool>(); }
    bool Bitme() { return game->Get(kSon + "bitme").get<bool>(); }
    size_t Routines() { return game->GetEngine().Routines().RunningCount(); }
    // Steps through the start screen, checking that no squad enters while it shows; the number of
    // running routines before its last frame.
    size_t PassStartScreen() {
        // Overwritten before each step, so what remains is the count from just before the closing
        // frame. At 60 frames a second the limit of 400 gives 6.7 s, more than the 5 s countdown;
        // if it runs out, the check after the loop fails.
        size_t routines = 0;
        for (int frame = 0; frame < 400 && Oyun(); ++frame) {
            EXPECT_EQ(Asama(), 0) << "a squad entered during the start screen";
            EXPECT_FALSE(Bitme());
            routines = Routines();
            game->Step(1);
        }
        EXPECT_FALSE(Oyun());
        return routines;
    }

    std::unique_ptr<GameHost> game;
};

TEST_F(SonAdamTest, SquadsEnterAtOneLeftAfterTheStartScreenAndTheLastOneWipedOutWins) {
    Start(ThreeSquads());
    EXPECT_EQ(Asama(), 0);
    EXPECT_TRUE(Shown(*game, "Takim0/A1"));
    EXPECT_FALSE(Shown(*game, "Takim1"));
    EXPECT_FALSE(Shown(*game, "Takim2"));
    EXPECT_EQ(Label(*game, "Ekran/Sayac"), " :2");

    // Leaves only A2, which would already call the next squad if the start screen did not hold it
    // back.
    Remove(*game, "Takim0/A1");
    size_t routines = PassStartScreen();
    // The frame the screen closes, one soldier is left: squad 1 comes in at once.
    EXPECT_EQ(Asama(), 1);
    EXPECT_TRUE(Shown(*game, "Takim1/B1"));
    game->Step(1);
    EXPECT_EQ(Label(*game, "Ekran/Sayac"), " :3") << "the survivor fights on beside the newcomers";
    // One more view-cone routine on each of the three, and the newcomers' cones start their own.
    EXPECT_EQ(Routines(), routines + 3 + 2);

    Remove(*game, "Takim1/B1");
    game->Step(2);
    EXPECT_EQ(Asama(), 1) << "two left is not yet the last one";

    // Two fall in one frame, leaving none: the next squad comes all the same.
    Remove(*game, "Takim0/A2");
    // The count drops from two to zero without passing one, so a squad has to enter on one or
    // fewer left, not on exactly one.
    Remove(*game, "Takim1/B2");
    game->Step(2);
    EXPECT_EQ(Asama(), 2);
    EXPECT_TRUE(Shown(*game, "Takim2/C1"));

    // Only C2 is left now. A lone survivor brings in a following squad, but with no squad to
    // follow, the mission waits until nobody is left.
    Remove(*game, "Takim2/C1");
    game->Step(3);
    EXPECT_FALSE(Bitme()) << "the last squad's last soldier still stands";
    EXPECT_EQ(game->Pref("seviye"), 0);

    // Won between 25 and 30 s: three stars against the par time of 30.
    while (game->Get(kController + "OyunSonu.sure").get<float>() < 27) {
        // Half a second per turn, so the clock passes 27 by no more than about that and the win
        // stays below 30.
        game->Step(30);
    }
    Remove(*game, "Takim2/C2");
    game->Step(2);
    EXPECT_TRUE(Bitme());
    EXPECT_EQ(game->Pref("seviye"), 1);
    EXPECT_TRUE(Shown(*game, kWinPanel));
    EXPECT_TRUE(Shown(*game, kWinPanel + "/Panel/Yildiz3"));
    int timeMoney = static_cast<int>(game->Get(kController + "OyunSonu.surePara").get<float>());
    EXPECT_EQ(Label(*game, kWinTotal), std::to_string(1500 + timeMoney));
    game->Step(30);
    EXPECT_EQ(game->Pref("seviye"), 1) << "the victory is handed over once";
}

// Both soldiers fall about half a second into the start screen, and PassStartScreen checks in each
// later frame that the win has not come yet. With no second squad to call, the stage stays 0 and
// the win follows in the closing frame.
TEST_F(SonAdamTest, ASingleSquadIsWonWhenWipedOutButNotDuringTheStartScreen) {
    SquadScene scene;
    scene.Add(Squad("Takim0", {"A1", "A2"}, 12));
    Start(scene.Text(Controller({"Takim0"})));
    game->Step(30);
    Remove(*game, "Takim0/A1");
    Remove(*game, "Takim0/A2");
    PassStartScreen();
    EXPECT_EQ(Asama(), 0);
    EXPECT_TRUE(Bitme()) << "won in the frame the start screen closed";
    EXPECT_EQ(game->Pref("seviye"), 1);
}

TEST_F(SonAdamTest, StartScreenAndObjectiveTextsFollowTheLanguage) {
    // Language 7 has no texts here, so the labels keep the word sahne that the scene gave them.
    struct Case {
        int dil;
        const char* title;
        const char* subtitle;
        const char* objective;
    } cases[] = {
        {0, "SON ADAM!", "Sona kaldın herkesi öldür.", "Herkesi vur."},
        {1, "THE LAST MAN!", "You're in the end, kill everybody.", "Shoot them all."},
        {7, "sahne", "sahne", "sahne"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dil);
        game = std::make_unique<GameHost>(ThreeSquads());
        ASSERT_TRUE(game->Started()) << game->StartError();
        game->SetPref("dil", c.dil);
        game->Step(1);
        EXPECT_TRUE(Shown(*game, "Ekran/Baslama/Panel"));
        EXPECT_EQ(Label(*game, "Ekran/Baslama/Baslik"), c.title);
        EXPECT_EQ(Label(*game, "Ekran/Baslama/Panel/AltBilgi"), c.subtitle);
        EXPECT_EQ(Label(*game, "Ekran/Gorev/Bilgi"), c.objective);
        EXPECT_EQ(Label(*game, "Ekran/Baslama/Sure"), "5") << "the countdown shows whole seconds";
    }
}

TEST_F(SonAdamTest, FailuresShowThePanelInTurkishAndOtherValuesNothing) {
    struct Case {
        int a;
        bool shown;
        const char* reason;
    } cases[] = {{0, true, "Düşman alarma geçti, rehine öldü."}, {1, true, "Vuruldun."}, {3, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        game = std::make_unique<GameHost>(ThreeSquads());
        ASSERT_TRUE(game->Started()) << game->StartError();
        game->SetPref("dil", 1);
        game->Step(1);
        // The scene builds this panel active, so finding it hidden shows that the controller
        // closed it in the first frame.
        EXPECT_FALSE(Shown(*game, "Ekran/OyunSonuMenu")) << "hidden at set-up";
        // No frame is stepped after the call, so the panel and both texts must change within it.
        // Value 3 opens nothing and leaves the labels empty, as the scene made them. The language
        // is 1 here, yet the reasons stay Turkish.
        game->Call(kSon + "OyunuBitir", {c.a});
        EXPECT_EQ(Shown(*game, "Ekran/OyunSonuMenu"), c.shown);
        EXPECT_EQ(Label(*game, "Ekran/OyunSonuMenu/Baslik"), c.shown ? "Görev Başarısız." : "");
        EXPECT_EQ(Label(*game, "Ekran/OyunSonuMenu/Aciklama"), c.reason);
        EXPECT_EQ(game->Pref("seviye"), 0);
    }
}

}  // namespace
