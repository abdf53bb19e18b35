/*
 * Checks the view cone: whom it finds, the fan mesh it draws, when that mesh is rebuilt and how a
 * sighting reaches the soldier's AI. WatchScene supplies a bare watcher, the player, a camera and
 * an optional wall; the tests then move these, step the host and read the component directly or by
 * name. Finding and drawing are checked apart because they run on different beats, the search
 * every 0.2 s and the drawing according to change and cameras. Rebuilds show in the mesh's
 * version, and the tests hold one reference to the mesh across redraws, so they rely on its being
 * updated in place.
 */
#include <cmath>
#include <string>
#include <vector>

#include "enemies/FieldOfView.h"
#include "enemies/KitFixture.h"
#include "platform/core/MeshData.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

constexpr int kWallLayer = 9;
constexpr uint32_t kWallMask = uint32_t{1} << kWallLayer;

// The defaults give 90 * 0.5 = 45 steps, so 46 rays 2 degrees apart. The count of 47 points used
// further down, rays and apex, rests on these values.
struct Cone {
    float viewAngle = 90;
    float meshResolution = 0.5f;
    uint32_t obstacleMask = kWallMask;
};

// A watcher at the origin facing +z with its eye "Dusman" at its feet (so distances and angles are
// exact), the cone drawn into "Dusman/Koni", the player at `player`, and optionally a wall on the
// wall layer across +z at z = 5.
Json Watcher(const Cone& cone) {
    return {{"name", "Gozcu"},
            {"components", Json::array({{{"type", "FieldOfView"},
                                         {"viewRadius", 10},
                                         {"viewAngle", cone.viewAngle},
                                         {"obstacleMask", cone.obstacleMask},
                                         {"meshResolution", cone.meshResolution},
                                         {"edgeResolveIterations", 4},
                                         {"edgeDstThreshold", 0.5},
                                         {"viewMeshFilter", "Gozcu/Dusman/Koni"}}})},
            {"children",
             Json::array({{{"name", "Dusman"},
                           {"children",
                            Json::array({{{"name", "Koni"},
                                          {"components", Json::array({{{"type", "MeshRenderer"},
                                                                       {"material", "view_cone"}}})}}})}}})}};
}

// The box is 0.2 thick around z = 5, so its near face is at 4.9, the distance the tests expect. It
// reaches 2 to each side, about 22 degrees as seen from the origin, so both ends lie inside the
// default cone, which opens 45 degrees to each side.
Json Wall() {
    return {{"name", "Duvar"},
            {"layer", kWallLayer},
            {"position", {0, 0, 5}},
            {"components", Json::array({{{"type", "BoxCollider"}, {"size", {4, 4, 0.2}}}})}};
}

// A camera high above the watcher, looking down on the cone: a cone no camera sees is not redrawn.
Json Overlooker() {
    return {{"name", "Gozlemci"},
            {"position", {0, 25, 0}},
            {"rotation", {90, 0, 0}},
            {"components", Json::array({{{"type", "Camera"}, {"isMain", true}}})}};
}

std::string WatchScene(const Cone& cone, Json player, bool wall) {
    Json objects =
        Json::array({Watcher(cone), {{"name", "Karakter"}, {"position", std::move(player)}}, Overlooker()});
    if (wall) {
        objects.push_back(Wall());
    }
    return PlainScene(objects);
}

FieldOfView& Fov(GameHost& game) {
    return *game.GetEngine().Find("Gozcu")->GetComponent<FieldOfView>();
}

// Both limits are exclusive. With a cone of 180 degrees the half angle is 90, exactly where (5, 0,
// 0) lies, while (5, 0, 0.1) is at about 88.9. The last case shifts the mask to layer 10, so the
// wall on layer 9 no longer blocks.
TEST(FieldOfViewTest, SeesOnlyInsideTheRadiusAndTheAngleAndNotThroughMaskedWalls) {
    struct Case {
        const char* what;
        Cone cone;
        Json player;
        bool wall;
        bool seen;
    } cases[] = {
        {"exactly at viewRadius", {}, {0, 0, 10}, false, false},
        {"just inside viewRadius", {}, {0, 0, 9.99}, false, true},
        {"exactly at half the angle", {180, 0.5f, kWallMask}, {5, 0, 0}, false, false},
        {"just inside half the angle", {180, 0.5f, kWallMask}, {5, 0, 0.1}, false, true},
        {"behind a wall on a masked layer", {}, {0, 0, 8}, true, false},
        {"behind a wall on a layer outside the mask", {90, 0.5f, kWallMask << 1}, {0, 0, 8}, true, true},
    };
    for (const Case& c : cases) {
        GameHost game(WatchScene(c.cone, c.player, c.wall));
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.Step(1);
        // Called directly, because the periodic check is not yet due after a single frame.
        game.Call("Gozcu.FieldOfView.FindVisibleTargets");
        EXPECT_EQ(game.Get("Gozcu.FieldOfView.globalTarget"), c.seen ? Json("Karakter") : Json()) << c.what;
        EXPECT_EQ(game.Get("Gozcu.FieldOfView.visibleTarget").size(), c.seen ? 1u : 0u) << c.what;
    }
}

// The 2.5 case tells the rounding rules apart: halves to even give 2, halves upwards would give 3.
// There is no wall, so no edge points disturb the counts.
TEST(FieldOfViewTest, TheDrawnConeHasOneRayPerStepAndStepsRoundHalvesToEven) {
    struct Case {
        float viewAngle;
        int steps;
    } cases[] = {{90, 45}, {5, 2}, {7, 4}};  // 45, 2.5 and 3.5 steps at half a ray per degree
    for (const Case& c : cases) {
        GameHost game(WatchScene({c.viewAngle, 0.5f, kWallMask}, {0, 0, 30}, false));
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.Step(1);
        const MeshData& mesh = *Fov(game).viewMesh.Get();
        EXPECT_EQ(mesh.positions.size(), static_cast<size_t>(c.steps) + 2) << "apex and steps + 1 rays";
        EXPECT_EQ(mesh.TriangleCount(), static_cast<size_t>(c.steps)) << c.viewAngle;
    }
}

TEST(FieldOfViewTest, TheConeIsCutAtWallsWithEdgePointsAndKeptInTheEyesSpace) {
    GameHost game(WatchScene({}, {0, 0, 30}, true));
    ASSERT_TRUE(game.Started()) << game.StartError();
    GameObject& watcher = *game.GetEngine().Find("Gozcu");
    // Watcher and wall are turned and moved together, so in the watcher's own space the wall is
    // still 5 ahead and square to it. The expected numbers stay those of the unturned scene, and a
    // mesh left in world space would miss them.
    watcher.GetTransform().SetEulerAngles({0, 30, 0});
    watcher.GetTransform().SetPosition({2, 0, 0});
    game.GetEngine().Find("Duvar")->GetTransform().SetPosition(
        watcher.GetTransform().TransformPoint({0, 0, 5}));
    game.GetEngine().Find("Duvar")->GetTransform().SetEulerAngles({0, 30, 0});
    game.Step(2);

    FieldOfView& fov = Fov(game);
    EXPECT_EQ(game.Get("Gozcu/Dusman/Koni.MeshRenderer.mesh"), "View Mesh");
    const MeshData& mesh = *fov.viewMesh.Get();
    // Two edges, each found from both sides: up to four points more than the 46 rays.
    EXPECT_GT(mesh.positions.size(), 47u);
    EXPECT_LE(mesh.positions.size(), 51u);
    // The first ray, 45 degrees left of the eye's forward, is not blocked: its end is in the eye's space.
    Vec3 first = mesh.positions[1];
    EXPECT_NEAR(first.x, -10 * std::sin(0.7853982f), 1e-3);
    EXPECT_NEAR(first.z, 10 * std::cos(0.7853982f), 1e-3);
    float nearest = 10;
    for (Vec3 p : mesh.positions) {
        // The apex lies at the origin and would win as the nearest point, so it is skipped. Points
        // on the wall's face share z = 4.9, while unblocked rays end at z = 7.07 or more.
        if (p.LengthSquared() > 0) {
            nearest = std::min(nearest, p.z);
        }
    }
    EXPECT_NEAR(nearest, 4.9f, 1e-3) << "straight ahead the fan ends on the wall's face";
    // Lit as a flat fan: every corner has the normal smoothing over its triangles would give.
    auto expectSmoothedNormals = [&mesh](const char* placement) {
        // The reference is rebuilt from the mesh's own corners and triangles, so it fits whatever
        // shape is drawn at the time of the call. The lambda holds the mesh by reference, so later
        // calls see later redraws.
        MeshData smoothed("smoothed");
        smoothed.positions = mesh.positions;
        smoothed.indices = mesh.indices;
        smoothed.RecalculateNormals();
        ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
        for (size_t i = 0; i < mesh.normals.size(); ++i) {
            EXPECT_LT(Vec3::Distance(mesh.normals[i], smoothed.normals[i]), 1e-4f)
                << placement << ", corner " << i;
        }
    };
    expectSmoothedNormals("level");

    // The fan's operations answer by name too.
    Json ahead = game.Call("Gozcu.FieldOfView.ViewCast", {30})["value"];
    // Angles are in world space: the watcher is turned by 30 degrees, so 30 is straight ahead onto
    // the wall, and -10 is 40 degrees to its left, well past the wall's end at about 22.
    EXPECT_EQ(ahead["hit"], true);
    EXPECT_NEAR(ahead["dst"].get<float>(), 4.9f, 1e-3);
    Json aside = game.Call("Gozcu.FieldOfView.ViewCast", {-10})["value"];
    EXPECT_EQ(aside["hit"], false);
    // The free cast goes in first and the blocked one second; pointA stays on the free side and
    // pointB on the blocked one. The points come back in world space, so they are converted before
    // being measured.
    Json edge = game.Call("Gozcu.FieldOfView.FindEdge", {aside, ahead})["value"];
    Vec3 a = watcher.GetTransform().InverseTransformPoint(
        {edge["pointA"][0].get<float>(), 0, edge["pointA"][2].get<float>()});
    Vec3 b = watcher.GetTransform().InverseTransformPoint(
        {edge["pointB"][0].get<float>(), 0, edge["pointB"][2].get<float>()});
    EXPECT_NEAR(a.Length(), 10, 1e-3) << "the last ray past the wall's end";
    EXPECT_NEAR(b.z, 4.9f, 1e-3) << "the last ray on the wall";
    EXPECT_LE(Vec3::Angle(a, b), 40.0f / 16 + 1e-3f) << "four halvings of the 40 degrees between the rays";

    // The normals must also agree with the triangles in the eye's space under a tilt, an uneven
    // scale and a mirrored axis, where one fixed direction might not do.
    watcher.GetTransform().SetEulerAngles({20, 30, 10});
    watcher.GetTransform().SetLocalScale({1, 2, -1});
    game.Step(2);
    expectSmoothedNormals("tilted, stretched and mirrored");

    // Fewer points once the wall is gone: the triangles follow the count, a fan round the eye.
    game.GetEngine().Find("Duvar")->GetTransform().SetPosition({200, 0, 200});
    game.Step(3);
    // Without edge points, 46 rays and the apex leave 47 points and 45 triangles. The last
    // triangle, number 44, joins points 45 and 46 to the apex, so no index of the larger fan may
    // linger.
    ASSERT_EQ(mesh.positions.size(), 47u);
    ASSERT_EQ(mesh.indices.size(), 3u * 45);
    EXPECT_EQ(mesh.indices[3 * 44 + 1], 45u);
    EXPECT_EQ(mesh.indices[3 * 44 + 2], 46u);
    expectSmoothedNormals("without the wall");

    // More points again once it is back: the added triangles carry on the fan.
    game.GetEngine().Find("Duvar")->GetTransform().SetPosition({4.5f, 0, 4.330127f});  // 5 ahead again
    game.Step(3);
    ASSERT_GT(mesh.positions.size(), 47u);
    // A fan of n points has n - 2 triangles. Each one is checked, so those kept from the smaller
    // fan and those added for the new edge points must follow the same pattern.
    ASSERT_EQ(mesh.indices.size(), 3 * (mesh.positions.size() - 2));
    for (uint32_t k = 0; k + 2 < mesh.positions.size(); ++k) {
        EXPECT_EQ(mesh.indices[3 * k], 0u);
        EXPECT_EQ(mesh.indices[3 * k + 1], k + 1) << "triangle " << k;
        EXPECT_EQ(mesh.indices[3 * k + 2], k + 2) << "triangle " << k;
    }
    expectSmoothedNormals("with the wall back");
}

TEST(FieldOfViewTest, TheConeIsRebuiltOnlyWhenItsShapeOrPlaceChanges) {
    GameHost game(WatchScene({}, {0, 0, 30}, true));
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(2);
    const MeshData& mesh = *Fov(game).viewMesh.Get();
    // The version is compared rather than the points, because a needless rebuild could give the
    // same points and go unnoticed.
    uint64_t version = mesh.version;
    game.Step(5);
    EXPECT_EQ(mesh.version, version) << "nothing moved";
    Transform& watcher = game.GetEngine().Find("Gozcu")->GetTransform();
    watcher.SetPosition({0.003f, 0, 0});
    watcher.SetEulerAngles({0, 0.05f, 0});
    game.Step(3);
    EXPECT_EQ(mesh.version, version) << "a sway of 3 mm and 0.05 degrees is not seen";
    watcher.SetPosition({0, 0, 0});

    watcher.SetEulerAngles({0, 10, 0});
    game.Step(1);
    EXPECT_NE(mesh.version, version) << "turned";
    // Read again after each rebuild, or the next check would pass on the strength of the earlier
    // change.
    version = mesh.version;
    game.Set("Gozcu.FieldOfView.viewRadius", 6);
    game.Step(1);
    EXPECT_NE(mesh.version, version) << "shorter reach";
    version = mesh.version;
    game.GetEngine().Find("Duvar")->GetTransform().SetPosition({1, 0, 4});
    game.Step(3);
    EXPECT_NE(mesh.version, version) << "the wall moved";
    // The moved wall's face is at z = 3.9 and spans x from -1 to 3, so the shortest way to it runs
    // along world +z. A ray passes within 1 degree of that line and ends at about 3.9006. Length
    // is used here instead of z because the fan is in the eye's space, now turned 10 degrees
    // against the wall.
    float nearest = 10;
    for (Vec3 p : mesh.positions) {
        if (p.LengthSquared() > 0) {
            nearest = std::min(nearest, p.Length());
        }
    }
    EXPECT_NEAR(nearest, 3.9f, 0.05f) << "the cone ends where the wall is now";
}

// Far from every camera a changing cone redraws on every second or third frame only, and still
// ends drawn where it stopped.
TEST(FieldOfViewTest, FarConesRedrawLessOftenAndCatchUpWhenTheyStop) {
    struct Case {
        float cameraHeight;
        int redraws;  // over six frames of turning
    };
    // Over six frames of turning, a redraw in each frame gives 6, in every second frame 3 and in
    // every third 2.
    for (Case c : {Case{25, 6}, Case{45, 3}, Case{70, 2}}) {
        SCOPED_TRACE(c.cameraHeight);
        GameHost game(WatchScene({}, {0, 0, 30}, true));
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.GetEngine().Find("Gozlemci")->GetTransform().SetPosition({0, c.cameraHeight, 0});
        game.Step(2);
        FieldOfView& fov = Fov(game);
        const MeshData& mesh = *fov.viewMesh.Get();
        Transform& watcher = game.GetEngine().Find("Gozcu")->GetTransform();
        int redraws = 0;
        for (int frame = 1; frame <= 6; ++frame) {
            uint64_t version = mesh.version;
            // The heading changes in each of the six frames, so a frame without a redraw is one
            // that was put off, not one with nothing new to draw.
            watcher.SetEulerAngles({0, 2.0f * static_cast<float>(frame), 0});
            game.Step(1);
            redraws += mesh.version != version;
        }
        EXPECT_EQ(redraws, c.redraws);
        // Three frames make a full round even at the slowest pace, so a turn still waiting has
        // been drawn by then.
        game.Step(3);
        // This has to be a copy: the forced draw below writes into the same mesh, and comparing it
        // with itself would prove nothing.
        std::vector<Vec3> drawn = mesh.positions;
        fov.DrawFieldOfView();
        EXPECT_EQ(mesh.positions, drawn) << "the last turn is drawn";
    }
}

TEST(FieldOfViewTest, AConeNoCameraSeesIsNotRedrawnButStillSeesAndCatchesUpWhenSeenAgain) {
    GameHost game(WatchScene({}, {0, 0, 8}, false));
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(2);
    const MeshData& mesh = *Fov(game).viewMesh.Get();
    uint64_t version = mesh.version;
    game.GetEngine().Find("Gozlemci")->GetTransform().SetEulerAngles({-90, 0, 0});  // at the sky
    game.GetEngine().Find("Gozcu")->GetTransform().SetEulerAngles({0, 10, 0});
    // The first check is due around frame 13, and these 15 frames bring the run to 17. The player
    // is therefore first found while the cone is off screen, which shows that the search does not
    // wait for a camera. The turn of 10 degrees keeps the player well inside the cone.
    game.Step(15);
    EXPECT_EQ(mesh.version, version) << "off screen: not redrawn";
    EXPECT_EQ(game.Get("Gozcu.FieldOfView.globalTarget"), "Karakter") << "perception goes on unseen";

    game.GetEngine().Find("Gozlemci")->GetTransform().SetEulerAngles({90, 0, 0});
    // A single frame has to be enough here, so the cone is not seen with its old heading for
    // several frames.
    game.Step(1);
    EXPECT_NE(mesh.version, version) << "back on screen, the turn is drawn";
}

TEST(FieldOfViewTest, TheCheckRunsEveryFifthOfASecondAndTheAIHearsItLateInTheSameFrame) {
    Json fov = {{"type", "FieldOfView"},   {"viewRadius", 20},
                {"viewAngle", 90},         {"obstacleMask", kWallMask},
                {"meshResolution", 0.5},   {"edgeResolveIterations", 2},
                {"edgeDstThreshold", 0.5}, {"viewMeshFilter", "Asker/Dusman/Koni"}};
    Json cone = {{"name", "Koni"}, {"components", Json::array({{{"type", "MeshRenderer"}}})}};
    // The distance of 12 is inside the viewRadius of 20, and the delay of 100 s is far longer than
    // this test runs, so the soldier does not engage on its own sighting.
    EnemyScene scene;
    // The player stands at (0, 0, 30): face him from 12 units away, with a long notice delay.
    scene.Object(KitSoldier("Asker", {0, 0, 18}, {{"zekiMi", true}, {"yFarketmeSuresiDepo", 100}},
                            Json::array({fov}), Json::array(), Json::array({cone})));
    GameHost game(scene.Text());
    ASSERT_TRUE(game.Started()) << game.StartError();

    int frame = StepUntil(game, 30, [&] { return AI(game, "Asker").zekiModGorme; });
    EXPECT_EQ(game.Get("Asker.FieldOfView.globalTarget"), "Karakter");
    // The first check is due 0.2 s after set-up (frame 1), so in frame 13.
    EXPECT_NEAR(frame, 13, 1);
    EXPECT_NEAR(game.Get("Asker.FieldOfView.distance").get<float>(), 12, 0.05);

    // Missions start the check again by name on the soldiers they bring in.
    game.Call("Asker.FieldOfView.FindTargetsWithDelay", {0.2});
    // The player is now 32 units away, beyond the viewRadius of 20. The loss shows at the next
    // check, no more than 12 frames of waiting and one of slack later, hence 13. If it never
    // shows, StepUntil gives -1, which fails the lower bound.
    game.GetEngine().Find("Karakter")->GetTransform().SetPosition({0, 0, 50});
    int lost = StepUntil(game, 30, [&] { return !AI(game, "Asker").zekiModGorme; });
    EXPECT_GE(lost, 1);
    EXPECT_LE(lost, 13);
}

TEST(FieldOfViewTest, BadContentIsReportedNamingTheSoldier) {
    // The player stands 5 units straight ahead, inside both the radius and the angle, so the
    // missing eye is what keeps it unseen. viewMeshFilter is left out as well, to draw the second
    // message.
    Json noEye = {
        {"name", "Korebe"},
        {"components", Json::array({{{"type", "FieldOfView"}, {"viewRadius", 10}, {"viewAngle", 90}}})}};
    GameHost game(PlainScene(Json::array({noEye, {{"name", "Karakter"}, {"position", {0, 0, 5}}}})));
    ASSERT_TRUE(game.Started()) << game.StartError();
    // 15 frames take in the first check, due around frame 13, so the empty target is read after a
    // search was due and not merely before it.
    game.Step(15);
    EXPECT_TRUE(LogHas(game, "FieldOfView on \"Korebe\": no eye point"));
    EXPECT_TRUE(LogHas(game, "FieldOfView on \"Korebe\": viewMeshFilter is empty"));
    EXPECT_EQ(game.Get("Korebe.FieldOfView.globalTarget"), Json()) << "an eyeless cone sees nothing";
}

}  // namespace
