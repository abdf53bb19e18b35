#include "player/PlayerGame.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// The character stays where it starts, so the camera waits for its start and drags set the
// sniper rates; "Kamera" pivots at (0, 1.6, -6) with its probe at local (0, 4, -5).
Json StandingScene() {
    Json scene = PlayerSceneJson();
    SceneComponent(SceneObject(scene, "Karakter"), "Karakter")["baslangicSiper"] = nullptr;
    scene["objects"].push_back(
        {{"name", "Duvar"},
         {"position", Json::array({100, 0, 100})},
         {"components", Json::array({{{"type", "BoxCollider"}, {"size", Json::array({4, 4, 0.2})}}})}});
    scene["objects"].push_back({{"name", "Tetik"},
                                {"position", Json::array({100, 0, 100})},
                                {"components", Json::array({{{"type", "BoxCollider"},
                                                             {"isTrigger", true},
                                                             {"size", Json::array({4, 4, 0.2})}}})}});
    return scene;
}

TEST(CameraRigTest, CollisionProbePullsTheOrbitInWhenTheLineIsBlocked) {
    PlayerGame game(StandingScene());
    ASSERT_TRUE(game.Started()) << game.StartError();
    struct Case {
        const char* object;
        float t;  // where along the pivot-probe line (length 6.4) the box stands
        float y, z;
    };
    // The box's near face is 0.1 before its centre along z. Blocked near 0.18 of the line:
    // 0.8 x 1.03 is below the minimum, so (0, 2, -2). Near 0.6: d = 0.8 x 3.714 = 2.971. A trigger
    // volume does not block.
    for (Case c : {Case{"Duvar", 0.18f, 2, -2}, Case{"Duvar", 0.6f, 2.971f, -2.971f},
                   Case{"Tetik", 0.18f, 4, -5}, Case{"Duvar", -1, 4, -5}}) {
        Json at = c.t < 0 ? Json::array({100, 0, 100}) : Json::array({0, 1.6f + 4 * c.t, -6 - 5 * c.t});
        game.Set(std::string(c.object) + ".position", at);
        game.Step(4);  // a physics step moves the box, the next one sees it
        Json offset = game.Get("Karakter.CameraControl.standartUzaklik");
        EXPECT_NEAR(offset[0].get<float>(), 0, 1e-4) << c.object << " at " << c.t;
        EXPECT_NEAR(offset[1].get<float>(), c.y, 0.01) << c.object << " at " << c.t;
        EXPECT_NEAR(offset[2].get<float>(), c.z, 0.01) << c.object << " at " << c.t;
        game.Set(std::string(c.object) + ".position", Json::array({100, 0, 100}));
    }
    EXPECT_NEAR(game.Get("Kamera/Prob.CameraCollision.distance").get<float>(), 6, 1e-4);
}

TEST(CameraRigTest, SniperDragsSetRatesThatPersistAndTheTiltStopsAt70) {
    PlayerGame game(StandingScene());
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(2);
    game.Drag("Canvas/KameraAlani", 0, 200, 30);
    EXPECT_EQ(game.Get("Karakter.CameraControl.cameraPx"), -70);
    EXPECT_NEAR(game.Get("Kamera/SniperKamera.localEulerAngles")[0].get<float>(), 290, 1e-3);
    game.Drag("Canvas/KameraAlani", 0, -400, 60);
    EXPECT_EQ(game.Get("Karakter.CameraControl.cameraPx"), 70);

    game.Drag("Canvas/KameraAlani", 6, 0, 1);
    float rate = game.Get("Karakter.CameraControl.CameraAnglex").get<float>();
    EXPECT_NEAR(rate, 6 * 0.05f / 60, 1e-6);
    float y0 = game.Object("Kamera")["eulerAngles"][1].get<float>();
    game.Step(10);
    EXPECT_NEAR(game.Object("Kamera")["eulerAngles"][1].get<float>() - y0, 10 * rate, 1e-3)
        << "the view keeps turning while the finger rests";

    game.Set("Karakter.CameraControl.animOynat", true);
    game.Drag("Canvas/KameraAlani", 50, 50, 5);
    EXPECT_EQ(game.Get("Karakter.CameraControl.CameraAnglex").get<float>(), rate)
        << "no change while a sniper shot is shown";
}

TEST(CameraRigTest, NormalViewOrbitsBehindTheFocusAndLooksAtIt) {
    PlayerGame game;
    ASSERT_TRUE(game.ArriveAt("Sag1"));
    game.Step(240);
    // The focus of a right position is (-1.6, -0.5, 0.6) from it: the pivot at (-1.6, 0.5, 0.6).
    Json pivot = game.Object("Kamera")["position"];
    Json camera = game.Object("Main Camera")["position"];
    EXPECT_NEAR(pivot[0].get<float>(), -1.6, 0.01);
    EXPECT_NEAR(pivot[1].get<float>(), 0.5, 0.01);
    EXPECT_NEAR(camera[0].get<float>(), -1.6, 0.05);
    EXPECT_NEAR(camera[1].get<float>(), 4.5, 0.05);
    EXPECT_NEAR(camera[2].get<float>(), -4.4, 0.05);
}

TEST(CameraRigTest, FiringAroundCoverSlidesTheCameraToTheFiringPointOfThatSide) {
    PlayerGame game;
    ASSERT_TRUE(game.ArriveAt("Sag1"));
    game.Step(120);
    Json settled = game.Object("Main Camera")["position"];
    game.Set("Karakter.Karakter.duzAtes", true);
    game.Set("Karakter.Karakter.ates", true);
    game.Step(30);
    EXPECT_EQ(game.Object("Main Camera")["position"], settled) << "direct fire leaves the camera alone";

    game.Set("Karakter.Karakter.duzAtes", false);
    Json rotation = game.Object("Main Camera")["eulerAngles"];
    game.Step(240);
    // At a right position the camera goes to "AtesSag", (1.5, 0, -1) from the character, raised by 1.5.
    Json camera = game.Object("Main Camera")["position"];
    Json point = game.Object("Karakter/AtesSag")["position"];
    EXPECT_NEAR(camera[0].get<float>(), point[0].get<float>(), 0.05);
    EXPECT_NEAR(camera[1].get<float>(), point[1].get<float>() + 1.5f, 0.05);
    EXPECT_NEAR(camera[2].get<float>(), point[2].get<float>(), 0.05);
    EXPECT_EQ(game.Object("Main Camera")["eulerAngles"], rotation);
}

}  // namespace
