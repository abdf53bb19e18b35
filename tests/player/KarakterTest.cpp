/*
 * Checks how the player character moves between cover positions and how camera, animation,
 * collider and interface follow. Most tests start a game scene, let the character arrive at a
 * position, then act through drags, taps or direct method calls and step frames until the result
 * can be read. Arrival is the turning point in most of them: it sets the current position and the
 * cover side and allows input again. Saved counters show whether a swipe or tap was accepted, even
 * where nothing moves.
 */
#include <cmath>

#include "platform/core/Reflector.h"
#include "player/PlayerGame.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// Stand-ins that record the calls the character makes by name into subsystems built elsewhere.
class Sniper final : public Component {
    KESTROVA_COMPONENT(Sniper)
public:
    // The string is the name callers use to reach the method. If it no longer matched, the counter
    // would stay at 0 and the sniper test would fail.
    void Reflect(Reflector& r) override { r.Method("SniperBaslat", &Sniper::SniperBaslat); }
    void SniperBaslat() { ++calls; }
    int calls = 0;
};

class Egitim final : public Component {
    KESTROVA_COMPONENT(Egitim)
public:
    void Reflect(Reflector& r) override { r.Method("SniperAc", &Egitim::SniperAc); }
    void SniperAc() { ++calls; }
    int calls = 0;
};

Json Vec(float x, float y, float z) {
    return Json::array({x, y, z});
}

void ExpectNear(const Json& actual, const Json& expected, float tolerance = 1e-3f) {
    // The size is asserted first so that the loop cannot index past the end of a shorter array. A
    // failed assertion leaves only this helper; the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size()) << actual.dump();
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].get<float>(), expected[i].get<float>(), tolerance) << actual.dump();
    }
}

// Returns the standard scene with another start position for the character. Passing null gives a
// character with no position to walk to.
Json WithStart(const Json& start) {
    Json scene = PlayerSceneJson();
    SceneComponent(SceneObject(scene, "Karakter"), "Karakter")["baslangicSiper"] = start;
    return scene;
}

TEST(KarakterTest, RunsToItsStartPositionAndTheFirstArrivalStartsTheNormalView) {
    PlayerGame game;
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(5);
    // While the character is on its way there is no current position, movement input is locked and
    // the camera has not started. The arrival below reverses all three.
    EXPECT_EQ(game.K("yerim"), nullptr);
    EXPECT_EQ(game.K("hareketEdebilme"), false);
    EXPECT_EQ(game.Get("Karakter.CameraControl.kameraBaslat"), false);
    EXPECT_TRUE(game.Anim("kos"));
    EXPECT_FALSE(game.Shown("Canvas/Durus")) << "the posture area is hidden while walking";

    ASSERT_TRUE(game.ArriveAt("Sag1"));
    EXPECT_EQ(game.Get("Karakter.CameraControl.kameraBaslat"), true);
    EXPECT_EQ(game.K("hareketEdebilme"), true);
    // durmaYeri is 0 at a right-hand position, 1 at a left-hand one and 2 at a middle one, as the
    // arrivals in the later tests show. yanObje names the neighbour that can be reached without
    // leaving cover.
    EXPECT_EQ(game.K("durmaYeri"), 0);
    EXPECT_EQ(game.K("yanObje"), "Sol1");
    EXPECT_EQ(game.Get("Kamera.Follow.camMerkezi"), "Sag1/Odak");
    EXPECT_TRUE(game.Anim("durma"));
    EXPECT_TRUE(game.Anim("siperGecSag"));
    EXPECT_FALSE(game.Anim("kos"));
    EXPECT_TRUE(game.Shown("Canvas/Durus"));
    EXPECT_EQ(game.Get("Main Camera.Camera.fieldOfView"), 70);
    ExpectNear(game.Get("Karakter/Silah.localEulerAngles"), Vec(10, 20, 0));
    EXPECT_FALSE(game.Shown("Sag1/ok1")) << "the current position's arrow is hidden";
    EXPECT_TRUE(game.Shown("Sol1/ok1")) << "a nearby position's arrow is shown";
    EXPECT_FALSE(game.Shown("Uzak/ok1")) << "a far position's arrow stays hidden";
}

// Before the first arrival the posture field is never reset, so every frame of a fast drag
// counts; a drag of exactly 2 pixels a frame is no swipe.
TEST(KarakterTest, SwipeThresholdAndItsCountBeforeTheFirstArrival) {
    // Without a start position the character never arrives anywhere, which keeps the field in its
    // state before the first arrival for the whole test. The last check confirms that.
    PlayerGame game(WithStart(nullptr));
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(2);
    struct Case {
        float dx;
        int counted;
    };
    // The saved counter is not cleared between cases, so the expected value is a running total: 0,
    // 0, 3 and then 6. Each counted drag adds one for each of its three frames.
    int total = 0;
    for (Case c : {Case{2, 0}, Case{-2, 0}, Case{2.01f, 3}, Case{-2.01f, 3}}) {
        game.Drag("Canvas/Durus", c.dx, 0, 3);
        total += c.counted;
        EXPECT_EQ(game.Pref("bakisDegisti"), total) << "drag of " << c.dx;
    }
    EXPECT_EQ(game.K("yerim"), nullptr);
}

TEST(KarakterTest, SwipeAtASidePositionWithoutNeighbourCountsOnceAndStays) {
    PlayerGame game;
    ASSERT_TRUE(game.ArriveAt("Sag1"));
    Json before = game.Position("Karakter");
    // From this position a positive drag leads to the neighbour Sol1, so the negative one points
    // to the side that has none. It lasts four frames but may count only once.
    game.Drag("Canvas/Durus", -5, 0, 4);
    // The extra frames give a walk started by mistake time to move the character before the
    // positions are compared.
    game.Step(20);
    EXPECT_EQ(game.Pref("bakisDegisti"), 1) << "the field is reset after the swipe acts";
    EXPECT_EQ(game.Position("Karakter"), before);
    EXPECT_EQ(game.K("yerim"), "Sag1");
}

TEST(KarakterTest, SwipeAtAMiddlePositionTurnsTheLookNotTheCharacter) {
    PlayerGame game(WithStart("Orta1"));
    ASSERT_TRUE(game.ArriveAt("Orta1"));
    // A middle position has two camera points, and bakis chooses between them: 0 looks right and 1
    // looks left. The character arrives looking right.
    EXPECT_EQ(game.K("durmaYeri"), 2);
    EXPECT_EQ(game.Get("Kamera.Follow.camMerkezi"), "Orta1/KameraOdagiSag");
    Json before = game.Position("Karakter");

    // Each drag lasts two frames but changes the look once, so the counter ends at 2 for the two
    // drags. The character must end exactly where it stood before.
    game.Drag("Canvas/Durus", -5, 0, 2);
    EXPECT_EQ(game.K("bakis"), 1);
    EXPECT_EQ(game.Get("Kamera.Follow.camMerkezi"), "Orta1/KameraOdagiSol");
    EXPECT_TRUE(game.Anim("siperGecSol"));
    EXPECT_FALSE(game.Anim("siperGecSag"));

    game.Drag("Canvas/Durus", 5, 0, 2);
    EXPECT_EQ(game.K("bakis"), 0);
    EXPECT_TRUE(game.Anim("siperGecSag"));
    EXPECT_EQ(game.Position("Karakter"), before);
    EXPECT_EQ(game.Pref("bakisDegisti"), 2);
}

TEST(KarakterTest, TapsWaitUntilTheCameraAreaAndTheTriggerHaveBeenStillFor0_3Seconds) {
    PlayerGame game;
    ASSERT_TRUE(game.ArriveAt("Sag1"));
    // One frame of camera movement starts the waiting time. At 0.3 degrees per pixel, 10 pixels
    // give the 3 degrees checked below.
    game.Drag("Canvas/KameraAlani", 10, 0, 1);
    EXPECT_NEAR(game.Get("Karakter.CameraControl.CameraAngle").get<float>(), 3, 1e-4)
        << "10 pixels turn the orbit by 3 degrees";
    EXPECT_EQ(game.Pref("donmeDegisti"), 1);

    game.Step(10);
    game.Tap("Orta1");
    EXPECT_EQ(game.Pref("collidereGidili"), 0) << "a tap 0.2 s after the camera drag is held back";

    // Firing for a single frame is enough to start the wait again. It is measured from the last
    // frame with the trigger active, so clearing the flag does not permit a tap at once.
    game.Set("Karakter.Karakter.ates", true);
    game.Step(1);
    game.Set("Karakter.Karakter.ates", false);
    game.Step(10);
    game.Tap("Orta1");
    EXPECT_EQ(game.Pref("collidereGidili"), 0) << "a tap 0.2 s after firing is held back";

    // Ten more frames take the time since both the drag and the firing past 0.3 seconds, and the
    // same tap is now accepted and counted.
    game.Step(10);
    game.Tap("Orta1");
    EXPECT_EQ(game.Pref("collidereGidili"), 1);
    EXPECT_EQ(game.K("yanindakiMi"), false);
    EXPECT_EQ(game.K("hareketEdebilme"), true) << "an ordinary walk may be redirected";
    EXPECT_TRUE(game.ArriveAt("Orta1"));
}

TEST(KarakterTest, EveryPositionPassedOnTheWayBecomesCurrentInTurn) {
    PlayerGame game;
    ASSERT_TRUE(game.ArriveAt("Sag1"));
    game.Tap("Uzak");
    // Holds the current position each time it changes, not once per frame, so the list is the
    // route in order. Ara was never tapped; it appears because the character passes it on the way
    // to Uzak.
    std::vector<Json> visited;
    game.StepUntil([&] {
        Json now = game.K("yerim");
        if (visited.empty() || visited.back() != now) {
            visited.push_back(now);
        }
        return now == "Uzak";
    });
    EXPECT_EQ(visited, (std::vector<Json>{"Sag1", "Ara", "Uzak"}));
}

TEST(KarakterTest, TapOnTheAdjacentPositionWalksInCoverAndBlocksTapsUntilArrival) {
    PlayerGame game;
    ASSERT_TRUE(game.ArriveAt("Sag1"));
    game.Tap("Sol1");
    // A walk to the neighbour is marked as such and locks further movement input, unlike the
    // ordinary walk in the previous tap test, which left it open.
    EXPECT_EQ(game.K("yanindakiMi"), true);
    EXPECT_EQ(game.K("hareketEdebilme"), false);
    EXPECT_EQ(game.Pref("collidereGidili"), 1);
    game.Step(2);
    // The in-cover walk replaces the standing cover pose and both ordinary movement animations.
    // Sol belongs to the direction, from Sag1 towards Sol1.
    EXPECT_TRUE(game.Anim("siperdeYuruSol"));
    EXPECT_FALSE(game.Anim("siperGecSag"));
    EXPECT_FALSE(game.Anim("yuru"));
    EXPECT_FALSE(game.Anim("kos"));

    // This tap comes while input is locked. If it were accepted, the character would be sent to
    // Orta1 instead of finishing its walk to Sol1.
    game.Tap("Orta1");
    ASSERT_TRUE(game.ArriveAt("Sol1")) << "the tap on another position during the walk was refused";
    EXPECT_EQ(game.K("hareketEdebilme"), true);
    EXPECT_EQ(game.K("durmaYeri"), 1);
    EXPECT_TRUE(game.Anim("siperGecSol"));
    EXPECT_FALSE(game.Anim("siperdeYuruSol"));
}

TEST(KarakterTest, SwipeTowardTheAdjacentNeighbourIsAWalkInCover) {
    PlayerGame game;
    ASSERT_TRUE(game.ArriveAt("Sag1"));
    // The swipe ends in the same in-cover walk as a tap on Sol1. During the walk the camera
    // follows a point on the character, not the focus of a position.
    game.Drag("Canvas/Durus", 5, 0, 2);
    EXPECT_EQ(game.K("yanindakiMi"), true);
    EXPECT_EQ(game.Get("Kamera.Follow.camMerkezi"), "Karakter/KarkakterIzle");
    game.Step(2);
    EXPECT_TRUE(game.Anim("siperdeYuruSol"));
    ASSERT_TRUE(game.ArriveAt("Sol1"));
    EXPECT_EQ(game.Pref("collidereGidili"), 0) << "swipes do not count as a tap walk";
}

TEST(KarakterTest, ScriptedWalksRunAt7AndWalkAt5) {
    struct Case {
        bool kosma;
        float speed, acceleration;
        const char* animation;
    };
    for (Case c : {Case{true, 7, 50, "kos"}, Case{false, 5, 35, "yuru"}}) {
        PlayerGame game;
        ASSERT_TRUE(game.ArriveAt("Sag1"));
        // The flag must be set before the walk is ordered, as it decides speed, acceleration and
        // animation: 7, 50 and kos when true, or 5, 35 and yuru when false.
        game.Set("Karakter.Karakter.kosma", c.kosma);
        game.Call("Karakter.Karakter.ObjeyeGit", Json::array({"Orta1"}));
        game.Step(3);
        EXPECT_EQ(game.Get("Karakter.NavMeshAgent.speed"), c.speed);
        EXPECT_EQ(game.Get("Karakter.NavMeshAgent.acceleration"), c.acceleration);
        EXPECT_TRUE(game.Anim(c.animation));
        EXPECT_FALSE(game.Anim("durma"));
        EXPECT_TRUE(game.ArriveAt("Orta1"));
        // ObjeyeGit is called directly here, so the walk must not be counted as one the player
        // tapped.
        EXPECT_EQ(game.Pref("collidereGidili"), 0);
    }
}

TEST(KarakterTest, CrouchShortensTheCapsuleUnlessFiring) {
    PlayerGame game;
    ASSERT_TRUE(game.ArriveAt("Sag1"));
    // Crouching lowers the capsule's height from 4 to 3 and its centre from 1.9 to 1.7. Its top
    // therefore drops from 1.9 + 2 = 3.9 to 1.7 + 1.5 = 3.2.
    game.Set("Karakter.Karakter.egilme", true);
    game.Call("Karakter.Karakter.EgilmeKontrol");
    EXPECT_TRUE(game.Anim("comelme"));
    game.Step(3);
    EXPECT_EQ(game.Get("Karakter.CapsuleCollider.height"), 3);
    ExpectNear(game.Get("Karakter.CapsuleCollider.center"), Vec(0, 1.7f, 0));

    // egilme stays true, so this shows that firing takes priority over crouching. The height is
    // checked again after a frame because the regular update must not shrink the capsule while the
    // shot lasts.
    game.Set("Karakter.Karakter.ates", true);
    game.Call("Karakter.Karakter.EgilmeKontrol");
    EXPECT_FALSE(game.Anim("comelme"));
    EXPECT_EQ(game.Get("Karakter.CapsuleCollider.height"), 4);
    game.Step(1);
    EXPECT_EQ(game.Get("Karakter.CapsuleCollider.height"), 4) << "standing while firing";
    ExpectNear(game.Get("Karakter.CapsuleCollider.center"), Vec(0, 1.9f, 0));
}

// The gun is switched off so that only the character's standing pose acts on the target.
TEST(KarakterTest, FiringAtATargetTurnsTheCharacterAndNarrowsTheView) {
    Json scene = PlayerSceneJson();
    // This reference points into the scene's object array. Its last use has to come before the
    // target is appended to that array below, because appending may move the elements.
    Json& player = SceneObject(scene, "Karakter");
    player["children"].push_back(
        {{"name", "SilahMerkezi"}, {"components", Json::array({{{"type", "KarakterSilah"}}})}});
    SceneComponent(player, "Karakter")["karakterSilahMerkezi"] = "Karakter/SilahMerkezi";
    scene["objects"].push_back({{"name", "Hedef"}, {"tag", "dusman"}, {"position", Vec(3, 0, 8)}});
    PlayerGame game(scene);
    ASSERT_TRUE(game.ArriveAt("Sag1"));
    EXPECT_EQ(game.K("ks"), "Karakter/SilahMerkezi");
    game.Set("Karakter/SilahMerkezi.KarakterSilah.enabled", false);
    // The target is written straight into the disabled gun, where the character looks it up
    // through its ks reference.
    game.Set("Karakter/SilahMerkezi.KarakterSilah.dusmanObj", "Hedef");
    game.Set("Karakter.Karakter.ates", true);
    game.Step(2);
    EXPECT_EQ(game.Get("Main Camera.Camera.fieldOfView"), 55);
    ExpectNear(game.Get("Karakter/Silah.localEulerAngles"), Vec(0, 90, 0));
    // Gives the heading from one object to another in degrees, with 0 along the z axis and
    // positive values towards x, hence x before z in atan2. An offset of 3 in x and 8 in z gives
    // about 20.6. Positions are read live, so the exact stopping point does not matter.
    auto yawToward = [&](const std::string& from, const std::string& to) {
        Json a = game.Object(from)["position"], b = game.Object(to)["position"];
        return std::atan2(b[0].get<float>() - a[0].get<float>(), b[2].get<float>() - a[2].get<float>()) *
               180 / 3.14159265f;
    };
    auto yawOf = [&](const std::string& path) { return game.Object(path)["eulerAngles"][1].get<float>(); };
    // Headings that differ by a full turn are equal. The remainder brings the difference into the
    // range from -180 to 180, so 359.95 becomes -0.05 and passes.
    EXPECT_NEAR(std::remainder(yawOf("Karakter") - yawToward("Karakter", "Hedef"), 360.0f), 0, 0.1);
    // Around cover (no direct fire) the model faces the back point.
    EXPECT_NEAR(std::remainder(yawOf("Karakter/karakterModel") -
                                   yawToward("Karakter/karakterModel", "Karakter/KarakterArka"),
                               360.0f),
                0, 0.1);

    // One frame after firing ends, the wide view, the gun's resting angles and the model's
    // orientation must all be back.
    game.Set("Karakter.Karakter.ates", false);
    game.Step(1);
    EXPECT_EQ(game.Get("Main Camera.Camera.fieldOfView"), 70);
    ExpectNear(game.Get("Karakter/Silah.localEulerAngles"), Vec(10, 20, 0));
    ExpectNear(game.Object("Karakter/karakterModel")["eulerAngles"], Vec(0, 0, 0));
}

TEST(KarakterTest, ReachingASniperPositionStartsTheSniperViewOncePerTap) {
    // The flag decides which subsystem is called on arrival: Sniper outside training, Egitim
    // during it. The other one must stay untouched.
    for (bool egitimci : {false, true}) {
        Json scene = PlayerSceneJson();
        SceneComponent(SceneObject(scene, "Karakter"), "Karakter")["egitimci"] = egitimci;
        scene["objects"].push_back({{"name", "SistemKontrol"}});
        PlayerGame game(scene);
        ASSERT_TRUE(game.Started()) << game.StartError();
        GameObject* sistem = game.GetEngine().Find("SistemKontrol");
        // The recorders are added to the running game before the walk to the sniper position, so
        // they are in place when the arrival makes its call.
        Sniper& sniper = sistem->AddComponent<Sniper>();
        Egitim& egitim = sistem->AddComponent<Egitim>();
        ASSERT_TRUE(game.ArriveAt("Sag1"));

        game.Call("Karakter.Karakter.ObjeyeGit", Json::array({"Sniper1"}));
        ASSERT_TRUE(game.ArriveAt("Sniper1"));
        EXPECT_EQ(game.Get("Karakter.CameraControl.sniper"), true);
        // birKez is the latch that prevents a second start. It is set by the first arrival and
        // stays set through the two scripted walks that follow.
        EXPECT_EQ(game.K("birKez"), true);
        ExpectNear(game.Object("Kamera")["eulerAngles"], Vec(0, 90, 0));
        EXPECT_EQ(sniper.calls, egitimci ? 0 : 1) << "training " << egitimci;
        EXPECT_EQ(egitim.calls, egitimci ? 1 : 0) << "training " << egitimci;

        // A scripted walk does not clear birKez: coming back does not start the view again.
        game.Call("Karakter.Karakter.ObjeyeGit", Json::array({"Sag1"}));
        ASSERT_TRUE(game.ArriveAt("Sag1"));
        game.Call("Karakter.Karakter.ObjeyeGit", Json::array({"Sniper1"}));
        ASSERT_TRUE(game.ArriveAt("Sniper1"));
        // The sum covers both modes: whichever recorder got the first call, the second arrival
        // must not add another.
        EXPECT_EQ(sniper.calls + egitim.calls, 1);
    }
}

}  // namespace
