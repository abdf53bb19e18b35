#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/GameHost.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/PhysicsWorld.h"

using namespace kestrova;

namespace {

const std::string kPlayer = "KarakterHepsi/Karakter";
const std::string kUi = "KarakterHepsi/KarakterTuslar";
const std::string kWeapon = kPlayer + "/SilahMerkezi.KarakterSilah";
const std::string kStart = "Yerler/Baslangic";
const std::string kDummy = "Mankenler/Manken1";
const std::string kHolder =
    kPlayer + "/karakterModel/hips/spine/chest/upperArmR/lowerArmR/handR/WeaponHolder/Rifle";
const std::string kRack = kHolder + "/WeaponRack/";
const std::string kButtons = "KarakterHepsi/OyunIciTuslar";
const std::string kHud = "KarakterHepsi/CanGostergesi/Can/Deger.Text.text";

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
    // A sideways swipe on the posture area, lifted where it ends. A lift counts as a tap on whatever
    // position shows under the finger, so the area sits low, below where the positions show.
    void Swipe(float dx) {
        game.Ok({{"cmd", "drag"}, {"path", kUi + "/joystik"}, {"dx", dx}, {"dy", 0}, {"frames", 1}});
        game.Step(1);
        EXPECT_EQ(game.Pref("collidereGidili"), 0) << "the swipe's lift walked to a position";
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
        Swipe(dx);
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
    EXPECT_FALSE(flying.empty());
    // The BBs that reach the dummy's board end there with a puff and a BB that falls.
    auto found = [&](const char* name) { return game.Ok({{"cmd", "find"}, {"name", name}})["objects"]; };
    ASSERT_TRUE(StepUntil([&] { return !found("DusenKursun").empty(); }, 60));
    EXPECT_FALSE(found("Duman").empty());
    std::string dropped = "@" + found("DusenKursun")[0]["id"].dump();
    float height = game.Object(dropped)["position"][1].get<float>();
    game.Step(10);
    EXPECT_LT(game.Object(dropped)["position"][1].get<float>(), height);
}

// Right swipes walk the front line from its left end through every neighbour, and the two spots
// off the line can be reached too: the navigation mesh and the neighbour links hold together.
TEST_F(Range, SwipesWalkTheFrontLineAndEveryPositionCanBeReached) {
    Ready();
    game.Call(kPlayer + ".Karakter.ObjeyeGit", Json::array({"Yerler/KumSol"}));
    ASSERT_TRUE(ArriveAt("Yerler/KumSol"));
    for (const char* next : {"KumSag", "BetonSol", "BetonSag", "DuvarSol", "DuvarSag"}) {
        // While the camera still swings over from the last spot, the lift can land on a position.
        game.Step(20);
        Swipe(10);
        EXPECT_TRUE(ArriveAt(std::string("Yerler/") + next)) << next;
    }
    for (const char* spot : {"Sniper", "Orta"}) {
        game.Call(kPlayer + ".Karakter.ObjeyeGit", Json::array({std::string("Yerler/") + spot}));
        EXPECT_TRUE(ArriveAt(std::string("Yerler/") + spot, 900)) << spot;
    }
}

// Below 10 BBs the BB counter's red backdrop blinks; the battery counter, still full, stays plain.
TEST_F(Range, TheBBCounterBlinksWhenBBsRunLow) {
    Ready();
    game.SetPref("boncukAdeti", 12);
    SelectDummy();
    Press(true);
    ASSERT_TRUE(StepUntil([&] { return game.Pref("boncukAdeti") < 10; }, 120));
    Press(false);
    std::set<float> bb, battery;
    for (int i = 0; i < 60; ++i) {
        game.Step(1);
        bb.insert(game.Get(kUi + "/BoncukSayac.Slider.value").get<float>());
        battery.insert(game.Get(kUi + "/PilSayac.Slider.value").get<float>());
    }
    EXPECT_EQ(bb, (std::set<float>{0, 1}));
    EXPECT_EQ(battery, std::set<float>{0});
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
        Json before = Position();
        TapObject("Yerler/Orta");
        game.Step(30);
        EXPECT_EQ(Position(), before);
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

// Every dummy can be fired at with a clear line from some position at the gun's height, and the
// one behind the long wall only from the sniper spot.
TEST_F(Range, EachDummyIsInSightOfSomePositionTheFarOneOnlyOfTheSniperSpot) {
    PhysicsWorld* physics = game.GetEngine().GetModule<PhysicsWorld>();
    ASSERT_TRUE(physics);
    game.Step(1);
    Json positions = game.Ok({{"cmd", "find"}, {"tag", "git"}})["objects"];
    ASSERT_GE(positions.size(), 8u);
    auto vec = [](const Json& v) { return Vec3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; };
    for (const char* dummy : {"Manken1", "Manken2", "Manken3", "Manken4", "Manken5"}) {
        SCOPED_TRACE(dummy);
        Vec3 eye = vec(game.Object(std::string("Mankenler/") + dummy + "/Dusman")["position"]);
        std::vector<std::string> seenFrom;
        for (const Json& position : positions) {
            std::string path = position["path"].get<std::string>();
            Vec3 from = vec(game.Object(path)["position"]);
            from.y = 1.5f;
            RaycastHit hit;
            if (physics->Raycast(from, eye - from, hit, PhysicsWorld::kUnlimited,
                                 LayerTable::kDefaultRaycastMask, TriggerQuery::kIgnore) &&
                hit.object->Name() == dummy) {
                seenFrom.push_back(path);
            }
        }
        if (std::string(dummy) == "Manken5") {
            EXPECT_EQ(seenFrom, std::vector<std::string>{"Yerler/Sniper"});
        } else {
            EXPECT_GE(seenFrom.size(), 2u);
        }
    }
}

// The weapon in the character's hands is the stored choice, and the gun fires from its muzzles
// with its type: the starter weapon on a new installation, a shotgun's three BBs per shot.
TEST_F(Range, TheStoredWeaponIsInHandAndTheGunFiresFromItsMuzzles) {
    struct Case {
        const char* what;
        int ilkMi;
        int kSilah;
        std::string model;
        float type;
        int bbsPerShot;
    };
    const Case cases[] = {
        {"new installation", 0, 0, "23_JV1410", 0, 1},
        {"stored shotgun", 1, 2, "02_Lodos", 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.SetPref("ilkMi", c.ilkMi);
        game.SetPref("kSilah", c.kSilah);
        Reload();
        game.Step(1);
        EXPECT_EQ(game.Get(kHolder + ".SilahObje.seciliSilah"), kRack + c.model);
        EXPECT_TRUE(Shown(kRack + c.model));
        EXPECT_FALSE(Shown(kRack + (c.kSilah == 2 ? "23_JV1410" : "02_Lodos")));
        EXPECT_EQ(game.Get(kWeapon + ".silahTuru"), c.type);
        EXPECT_EQ(game.Get(kWeapon + ".kursunYeri"), kRack + c.model + "/SilahUcu");
        EXPECT_EQ(game.Get(kWeapon + ".kursunYeri3"),
                  c.bbsPerShot == 3 ? Json(kRack + c.model + "/SilahUcu3") : Json());

        // The gun read its BB count before the first-run grant; the level anew, as after the menu.
        Reload();
        Ready();
        int before = game.Pref("boncukAdeti");
        SelectDummy();
        Press(true);
        ASSERT_TRUE(StepUntil([&] { return game.Pref("boncukAdeti") < before; }, 120));
        Press(false);
        EXPECT_EQ(before - game.Pref("boncukAdeti"), c.bbsPerShot);
        EXPECT_EQ(game.Ok({{"cmd", "find"}, {"name", "Kursun"}})["objects"].size(), size_t(c.bbsPerShot));
        Json log = game.Ok({{"cmd", "log"}});
        for (const Json& line : log["lines"]) {
            EXPECT_EQ(line.get<std::string>().find("Silah"), std::string::npos) << line;
        }
    }
}

// The kit's health display reads the player's health, and being shot down opens the end screen's
// loss panel; the sniper pieces stay hidden outside the sniper view.
TEST_F(Range, TheHealthShowsAndBeingShotDownShowsTheLossPanel) {
    game.Step(1);
    EXPECT_EQ(game.Get(kHud), "100");
    EXPECT_FALSE(Shown("KarakterHepsi/SniperDurbun"));
    EXPECT_FALSE(Shown("KarakterHepsi/SniperTuslar"));
    EXPECT_FALSE(Shown("KarakterHepsi/OyunSonuEkrani/KaybetmeMenu"));

    game.Call(kPlayer + ".KarakterCan.Hasar", Json::array({30}));
    EXPECT_EQ(game.Get(kHud), "70");
    EXPECT_FALSE(Shown("KarakterHepsi/OyunSonuEkrani/KaybetmeMenu"));
    game.Call(kPlayer + ".KarakterCan.Hasar", Json::array({80}));
    EXPECT_TRUE(Shown("KarakterHepsi/OyunSonuEkrani/KaybetmeMenu"));
    EXPECT_FALSE(Shown("KarakterHepsi/OyunSonuEkrani/KazanmaMenu"));
    EXPECT_EQ(game.Get("KarakterHepsi/OyunSonuEkrani/KaybetmeMenu/Panel/Aciklama.Text.text"), "• Vuruldun.");

    // The loss panel's menu button leaves the level for the main menu.
    game.Ok({{"cmd", "click"}, {"path", "KarakterHepsi/OyunSonuEkrani/KaybetmeMenu/Panel/MenuTus"}});
    int scene = -1;
    for (int i = 0; i < 10 && scene != 1; ++i) {
        scene = game.Ok({{"cmd", "step"}})["scene"].get<int>();
    }
    EXPECT_EQ(scene, 1);
}

// The kit binds the sniper view's fire button and zoom slider to the player's rifle.
TEST_F(Range, TheSniperControlsFireAndZoomThePlayersRifle) {
    const std::string controls = "KarakterHepsi/SniperTuslar";
    game.Step(1);
    game.Set(controls + ".active", true);
    game.Set("KarakterHepsi/SniperDurbun.active", true);
    game.Ok({{"cmd", "click"}, {"path", controls + "/AtesTus"}});
    game.Step(1);
    EXPECT_EQ(game.Get(kPlayer + ".CameraControl.animOynat"), true) << "the shot display runs";
    game.Ok({{"cmd", "drag"}, {"path", controls + "/Zoom"}, {"dx", 0}, {"dy", 60}, {"frames", 3}});
    game.Step(1);
    EXPECT_LT(game.Get("KarakterHepsi/Kamera/SniperKamera.Camera.fieldOfView").get<float>(), 25);
    EXPECT_EQ(game.Ok({{"cmd", "log"}})["lines"], Json::array());
}

// The kit's pause button stops game time and hides the controls; the pause menu's resume button
// runs it on.
TEST_F(Range, ThePauseButtonStopsTheGameAndResumeRunsItOn) {
    Ready();
    auto time = [&](int frames) {
        return game.Ok({{"cmd", "step"}, {"frames", frames}})["time"].get<double>();
    };
    game.Ok({{"cmd", "click"}, {"path", kButtons + "/PauseTus"}});
    double paused = time(1);
    EXPECT_TRUE(Shown(kButtons + "/PauseMenu"));
    EXPECT_FALSE(Shown(kUi));
    EXPECT_EQ(time(30), paused);

    game.Ok({{"cmd", "click"}, {"path", kButtons + "/PauseMenu/Panel/DevamTus"}});
    EXPECT_GT(time(30), paused);
    EXPECT_FALSE(Shown(kButtons + "/PauseMenu"));
    EXPECT_TRUE(Shown(kUi + "/BoncukSayac"));
    EXPECT_EQ(game.Ok({{"cmd", "log"}})["lines"], Json::array());
}

// Out of BBs with 1501 money, the BB panel's buy button takes 1500 and gives 250 BBs.
TEST_F(Range, TheBBPanelsBuyButtonBuys250BBs) {
    game.SetPref("para", 1501);
    game.SetPref("boncukAdeti", 0);
    Reload();
    Ready();
    SelectDummy();
    Press(true);
    game.Step(3);
    Press(false);
    game.Step(1);
    ASSERT_TRUE(Shown(kUi + "/BoncukMenu"));
    game.Ok({{"cmd", "click"}, {"path", kUi + "/BoncukMenu/SatinAlTus"}});
    game.Step(1);
    EXPECT_EQ(game.Pref("para"), 1);
    EXPECT_EQ(game.Pref("boncukAdeti"), 250);
    EXPECT_EQ(game.Get(kUi + "/BoncukSayac/Text.Text.text"), "250: ");
    EXPECT_FALSE(Shown(kUi + "/BoncukMenu"));
    EXPECT_EQ(game.GetEngine().GetTime().TimeScale(), 1);
}

TEST_F(Range, TheCrouchButtonTogglesCrouching) {
    Ready();
    for (bool crouched : {true, false}) {
        game.Ok({{"cmd", "click"}, {"path", kButtons + "/EgilTus"}});
        game.Step(1);
        EXPECT_EQ(Player("egilme"), crouched);
    }
}

}  // namespace
