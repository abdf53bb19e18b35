#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/GameHost.h"
#include "platform/core/SceneManager.h"

using namespace kestrova;

namespace {

const std::string kPlayer = "KarakterHepsi/Karakter";
const std::string kUi = "KarakterHepsi/KarakterTuslar";
const std::string kWeapon = kPlayer + "/SilahMerkezi.KarakterSilah";
const std::string kStart = "Yerler/Baslangic";
const std::string kDummy = "Mankenler/Manken1";

// The practice yard in the real game, headless, with stored keys of its own.
class Range : public ::testing::Test {
protected:
    Range() : game("scenes/range.json") {}
    // The money display makes the first-run grant in its set-up, after the gun has read its
    // counts; in the game the main menu has always run first. One frame, then the level anew.
    void SetUp() override {
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.Step(1);
        Reload();
        game.Ok({{"cmd", "log"}});
    }

    // Steps one frame at a time until `done` holds; false when `frames` ran out first.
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
    Json Position() { return game.Object(kPlayer)["position"]; }
    bool Shown(const std::string& path) { return game.Object(path)["activeInHierarchy"] == true; }
    // Waits until the character stands still at `position`.
    bool ArriveAt(const std::string& position, int frames = 600) {
        Json last;
        return StepUntil(
            [&] {
                Json now = Position();
                bool still = now == last;
                last = now;
                return still && Player("yerim") == position;
            },
            frames);
    }
    // The first walk is done and taps are accepted again.
    void Ready() {
        ASSERT_TRUE(ArriveAt(kStart));
        game.Step(30);
    }
    void TapObject(const std::string& path) { game.Ok({{"cmd", "tapObject"}, {"path", path}}); }
    void SelectDummy() {
        TapObject(kDummy + "/Dusman");
        game.Step(2);
    }
    void Press(bool down) { game.Ok({{"cmd", down ? "press" : "release"}, {"path", kUi + "/AtesTusu"}}); }
    void Reload() {
        std::string error;
        ASSERT_TRUE(game.GetEngine().Scenes().LoadNowFromFile("scenes/range.json", error)) << error;
    }

    test::GameHost game;
};

TEST_F(Range, LoadsCleanAndTheFirstWalkStartsTheCamera) {
    EXPECT_EQ(game.Get(kPlayer + ".CameraControl.kameraBaslat"), false);
    EXPECT_EQ(Player("hareketEdebilme"), false);
    game.Step(120);
    EXPECT_EQ(game.Ok({{"cmd", "log"}})["lines"], Json::array());

    ASSERT_TRUE(ArriveAt(kStart));
    EXPECT_EQ(game.Get(kPlayer + ".CameraControl.kameraBaslat"), true);
    EXPECT_EQ(Player("hareketEdebilme"), true);
    EXPECT_EQ(Player("durmaYeri"), 2);
    EXPECT_EQ(game.Get(kUi + "/BoncukSayac/Text.Text.text"), "125: ");
    EXPECT_EQ(game.Get(kUi + "/PilSayac/Text.Text.text"), "250: ");
    EXPECT_EQ(game.Get(kUi + "/ParaSayac/Text.Text.text"), " :100");
    EXPECT_TRUE(Shown(kUi + "/joystik")) << "the posture area shows at a position";
}

TEST_F(Range, ATapOnAPositionWalksThereThroughThePositionsOnTheWay) {
    Ready();
    TapObject("Yerler/BetonSol");
    std::vector<Json> passed;
    ASSERT_TRUE(StepUntil(
        [&] {
            Json now = Player("yerim");
            if (passed.empty() || passed.back() != now) {
                passed.push_back(now);
            }
            return now == "Yerler/BetonSol";
        },
        600));
    EXPECT_EQ(passed, (std::vector<Json>{kStart, "Yerler/Orta", "Yerler/BetonSol"}));
    ASSERT_TRUE(ArriveAt("Yerler/BetonSol"));
    EXPECT_EQ(Player("durmaYeri"), 1);
    EXPECT_EQ(Player("yandaki"), "Yerler/BetonSag");
}

TEST_F(Range, ASwipeAtAMiddlePositionTurnsTheLookWithoutMoving) {
    Ready();
    Json before = Position();
    const std::pair<float, const char*> swipes[] = {{-10, "KameraOdagiSol"}, {10, "KameraOdagiSag"}};
    for (const auto& [dx, focus] : swipes) {
        game.Ok({{"cmd", "drag"}, {"path", kUi + "/joystik"}, {"dx", dx}, {"dy", 0}, {"frames", 1}});
        game.Step(2);
        EXPECT_EQ(Player("bakis"), dx < 0 ? 1 : 0) << dx;
        EXPECT_EQ(game.Get("KarakterHepsi/Kamera.Follow.camMerkezi"), kStart + "/" + focus) << dx;
    }
    EXPECT_EQ(Position(), before);
    EXPECT_EQ(Player("yerim"), kStart);
}

TEST_F(Range, HoldingFireSpendsBBsAfterTheWindUpAndTheyFlyThenDrop) {
    Ready();
    EXPECT_FALSE(Shown(kUi + "/AtesTusu"));
    SelectDummy();
    EXPECT_EQ(game.Get(kWeapon + ".dusmanObj"), kDummy);
    EXPECT_TRUE(Shown(kDummy + "/SecilmeObj"));
    EXPECT_TRUE(Shown(kUi + "/AtesTusu"));

    Press(true);
    game.Step(6);
    EXPECT_EQ(Player("ates"), true) << "the wind-up has started";
    EXPECT_EQ(game.Pref("boncukAdeti"), 125) << "nothing is spent during the wind-up";
    ASSERT_TRUE(StepUntil([&] { return game.Pref("boncukAdeti") < 120; }, 120));
    EXPECT_LT(game.Pref("pilAdeti"), 250);
    int left = game.Pref("boncukAdeti");
    EXPECT_EQ(game.Get(kUi + "/BoncukSayac/Text.Text.text"), std::to_string(left) + ": ");
    Press(false);
    game.Step(1);

    Json flying = game.Ok({{"cmd", "find"}, {"name", "Kursun"}})["objects"];
    ASSERT_FALSE(flying.empty());
    // Past the homing time every BB still in the air falls.
    game.Step(80);
    bool falling = false;
    Json later = game.Ok({{"cmd", "find"}, {"name", "Kursun"}})["objects"];
    for (const Json& bb : later) {
        std::string path = bb["path"].get<std::string>();
        falling = falling || (game.Get(path + ".RigidBody.useGravity") == true &&
                              game.Get(path + ".RigidBody.velocity")[1].get<float>() < 0);
    }
    EXPECT_TRUE(falling);
}

// A tap right after the camera was turned, or after firing, is not a walk order.
TEST_F(Range, TapsRightAfterADragOrFiringDoNotMove) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"camera drag",
         [&] {
             game.Ok({{"cmd", "drag"}, {"path", kUi + "/KameraAlani"}, {"dx", 6}, {"dy", 0}, {"frames", 5}});
         }},
        {"firing",
         [&] {
             SelectDummy();
             Press(true);
             game.Step(30);
             Press(false);
         }},
    };
    for (const auto& [what, action] : cases) {
        SCOPED_TRACE(what);
        Reload();
        Ready();
        action();
        game.Step(3);
        TapObject("Yerler/Orta");
        game.Step(30);
        EXPECT_EQ(Player("yerim"), kStart);
        game.Step(10);
        TapObject("Yerler/Orta");
        EXPECT_TRUE(ArriveAt("Yerler/Orta")) << "a tap later on walks";
    }
}

TEST_F(Range, OutOfBBsOpensTheBBPanelInTheLanguage) {
    struct Case {
        int dil;
        const char* title;
        const char* advert;
        const char* refusal;
    };
    const Case cases[] = {
        {0, "BONCUK BİTTİ", "Reklam İzle\n500 BB", "Bu pozisyondan ateş edemem."},
        {1, "BB DONE", "Watch Ad\n500 BB", "I can't shoot from this position."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dil);
        game.SetPref("dil", c.dil);
        Reload();
        Ready();
        EXPECT_EQ(game.Get(kWeapon + ".atesMetni"), c.refusal);
        game.SetPref("boncukAdeti", 0);
        SelectDummy();
        Press(true);
        game.Step(3);
        Press(false);
        game.Step(1);
        EXPECT_TRUE(Shown(kUi + "/BoncukMenu"));
        EXPECT_FALSE(Shown(kUi + "/PilMenu"));
        EXPECT_EQ(game.Get(kUi + "/BoncukMenu/Baslik.Text.text"), c.title);
        EXPECT_EQ(game.Get(kUi + "/BoncukMenu/ReklamTus/Text.Text.text"), c.advert);
        EXPECT_EQ(game.Get(kUi + "/BoncukMenu/Para/Text.Text.text"), "100");
        EXPECT_EQ(game.Pref("boncukAdeti"), 0);
    }
}

}  // namespace
