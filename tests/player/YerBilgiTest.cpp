/*
 * Edits the player scene as JSON, starts a game from it and checks what the positions make of
 * their settings. The first test compares the side number, the camera focus and the arrow of
 * several positions after one frame. The second takes objects and references out of the level,
 * plays on, and searches the log for one report per fault. The edits must be finished before
 * PlayerGame is constructed, because the scene is handed over there.
 */
#include "player/PlayerGame.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

Json Vec(float x, float y, float z) {
    return Json::array({x, y, z});
}

// Allows 0.001 on each of the three coordinates, since positions and angles computed in floats
// need not match exactly.
void ExpectNear(const Json& actual, const Json& expected, const std::string& what) {
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual[i].get<float>(), expected[i].get<float>(), 1e-3) << what << " " << actual.dump();
    }
}

TEST(YerBilgiTest, SetUpPlacesTheFocusAndTheArrowByTheSide) {
    Json scene = PlayerSceneJson();
    // The helper returns a reference into `scene`, so the assignment changes the level itself. Its
    // effect shows in the table: Ara has side 0 like Sag1, yet its focus is at (0, 1.5, 0) and not
    // at (-1.6, -0.5, 0.6).
    SceneComponent(SceneObject(scene, "Ara"), "YerBilgi")["odakOlay"] = true;
    SceneComponent(SceneObject(scene, "Uzak"), "YerBilgi")["durmaTipi"] = "comel";
    PlayerGame game(scene);
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(1);
    struct Case {
        const char* position;
        int yerTipin;
        Json focus, arrow, arrowAngles;
    };
    // Sides 0 and 1 mirror each other: the focus x changes its sign and the arrow is turned by 180
    // or 0 degrees. Side 2 has the focus and the arrow both at height 1.5.
    for (const Case& c : {Case{"Sag1", 0, Vec(-1.6f, -0.5f, 0.6f), Vec(0, 0.25f, 0), Vec(0, 0, 180)},
                          Case{"Sol1", 1, Vec(1.6f, -0.5f, 0.6f), Vec(0, 0.25f, 0), Vec(0, 0, 0)},
                          Case{"Orta1", 2, Vec(0, 1.5f, 0), Vec(0, 1.5f, 0), Vec(0, 0, 0)},
                          Case{"Ara", 0, Vec(0, 1.5f, 0), Vec(0, 0.25f, 0), Vec(0, 0, 180)}}) {
        std::string p = c.position;
        EXPECT_EQ(game.Get(p + ".YerBilgi.yerTipin"), c.yerTipin) << p;
        ExpectNear(game.Get(p + "/Odak.localPosition"), c.focus, p + " focus");
        ExpectNear(game.Get(p + "/ok1.localPosition"), c.arrow, p + " arrow");
        ExpectNear(game.Get(p + "/ok1.localEulerAngles"), c.arrowAngles, p + " arrow turn");
    }
    EXPECT_EQ(game.Get("Orta1.YerBilgi.yerTipii"), "orta");
    EXPECT_EQ(game.Get("Uzak.YerBilgi.durmaYerin"), 1);
    EXPECT_EQ(game.Get("Sag1.YerBilgi.durmaYerin"), 0);
    // This position's arrow reference leads to another child, and its child named "ok1" stays
    // hidden.
    EXPECT_EQ(game.Get("Sniper1.YerBilgi.ok1"), "Sniper1/DÜRBÜN");
    EXPECT_FALSE(game.Shown("Sniper1/ok1"));
}

// Bad content is reported once at set-up, naming the object, and the level runs on.
TEST(YerBilgiTest, FaultsOfTheLevelAreReportedByNameAndSkipped) {
    Json scene = PlayerSceneJson();
    Json& objects = scene["objects"];
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]["name"] == "Kamera") {
            objects.erase(i);
            // Erasing shifts the later elements down, so the loop stops here; `player` is looked
            // up afterwards for the same reason.
            break;
        }
    }
    Json& player = SceneObject(scene, "Karakter");
    Json kept = Json::array();
    for (Json& child : player["children"]) {
        if (child["name"] != "karakterModel" && child["name"] != "KarkakterIzle") {
            kept.push_back(child);
        }
    }
    player["children"] = kept;
    SceneComponent(player, "Karakter")["baslangicSiper"] = "Bos";
    SceneComponent(player, "CameraControl")["follow"] = nullptr;
    SceneComponent(player, "CameraControl")["SniperKamera"] = nullptr;
    // A trigger with the tag `git` but no YerBilgi, named above as the starting cover. Adding to
    // the array may move its elements, so `player` must not be used from here on.
    objects.push_back({{"name", "Bos"},
                       {"tag", "git"},
                       {"position", Vec(0, 1, -3)},
                       {"components", Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}}})}});
    Json orta = player_scene::Position("Orta2", Vec(8, 1, 8), "orta");
    objects.push_back(orta);

    PlayerGame game(scene);
    ASSERT_TRUE(game.Started()) << game.StartError();
    // Many frames, so that a fault reported on each frame would be in the log more than once.
    game.Step(120);
    game.Drag("Canvas/KameraAlani", 5, 5, 3);
    game.Call("Karakter.Karakter.ObjeyeGit", Json::array({"Orta2"}));
    ASSERT_TRUE(game.ArriveAt("Orta2"));
    game.Drag("Canvas/Durus", -5, 0, 3);
    EXPECT_EQ(game.K("bakis"), 1);

    std::string log = game.LogText();
    for (const char* named :
         {"\"Kamera\"", "follow is not set", "\"karakterModel\"", "\"KarkakterIzle\"", "\"Bos\"",
          "\"Orta2\" has no child \"KameraOdagiSol\"", "\"Orta2\" has no child \"KameraOdagiSag\""}) {
        // The quotes belong to the search text: they keep "Kamera" from matching inside
        // "KameraOdagiSol".
        size_t first = log.find(named);
        EXPECT_NE(first, std::string::npos) << named << " in\n" << log;
        // The search resumes one character past the first hit. With no first hit, npos + 1 wraps
        // to 0 and the search again finds nothing, so a missing report fails just the check above.
        EXPECT_EQ(log.find(named, first + 1), std::string::npos) << named << " reported once";
    }
    EXPECT_NE(game.K("yerim"), "Bos") << "a position without a descriptor never becomes current";
}

}  // namespace
