/*
 * Runs soldiers in small scenes and checks how they notice the player, engage, hunt, patrol, fire
 * and pose. A test builds its scene with EnemyScene, starts a GameHost from the text, steps it at
 * 60 frames per second and reads or sets the soldier's fields through AI(). These soldiers carry
 * no view cone component, so a smart soldier's sight is supplied by writing zekiModGorme, either
 * through SeeFor or in the scene's fields. Durations are checked as frame counts, with a small
 * tolerance where rounding could shift them.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "enemies/EnemyFixture.h"
#include "platform/audio/AudioModule.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// Steps one frame at a time with the view cone's answer forced to `sees`; returns the frame in
// which the soldier engaged (gorme set), or -1 when it did not within `frames`.
int SeeFor(GameHost& game, const std::string& name, bool sees, int frames) {
    // Frames count from 1, so a result of 1 means a single glimpse was enough. The loop stops in
    // the very frame of engagement and leaves the forced answer in place, so plain steps
    // afterwards go on with it until a test changes it.
    for (int frame = 1; frame <= frames; ++frame) {
        AI(game, name).zekiModGorme = sees;
        game.Step(1);
        if (AI(game, name).gorme) {
            return frame;
        }
    }
    return -1;
}

// The frame of notice itself does not count towards the delay, so the first glimpse of 36 frames
// uses up about 35 of its 60. A pause of 600 frames stays inside the 25 s memory and leaves about
// 25 to go, hence 26. A pause of 1560 frames is past the memory, so one frame of notice and the
// full 60 are needed, hence 61.
TEST(DusmanAINoticeTest, GlimpsesAddUpWithinTheMemoryAndStartAgainAfterIt) {
    struct Case {
        int pauseFrames;         // unseen between the two glimpses
        int engagesAfterFrames;  // into the second glimpse
        bool noticeSoundAgain;   // the memory ran out: the notice sound plays anew
    } cases[] = {
        {600, 26, false},  // 10 s later: 0.4 s of the 1 s delay is left
        {1560, 61, true},  // 26 s later: the whole delay again, counted from the first frame after notice
    };
    for (const Case& c : cases) {
        GameHost game(EnemyScene().Soldier("Asker", {0, 0, 0}, {{"zekiMi", true}}).Text());
        ASSERT_TRUE(game.Started()) << game.StartError();
        EXPECT_EQ(SeeFor(game, "Asker", true, 36), -1) << "0.6 s of view is not enough";
        EXPECT_TRUE(AI(game, "Asker").sesFarketme);
        EXPECT_EQ(SeeFor(game, "Asker", false, c.pauseFrames), -1);
        // sesFarketme marks the notice sound as already played. It survives the short pause and is
        // cleared by the long one, which is what lets the sound play anew.
        EXPECT_EQ(AI(game, "Asker").sesFarketme, !c.noticeSoundAgain);
        int engaged = SeeFor(game, "Asker", true, 120);
        EXPECT_NEAR(engaged, c.engagesAfterFrames, 1) << "pause " << c.pauseFrames;
        DusmanAI& ai = AI(game, "Asker");
        EXPECT_TRUE(ai.playerInSightRange && ai.playerInAttackRange && ai.sesGorme);
        // Engaging fills both countdowns, and they still read as whole values because SeeFor stops
        // in the frame that set them.
        EXPECT_FLOAT_EQ(ai.gormeSuresi, 15);
        EXPECT_FLOAT_EQ(ai.farketmeSuresi, 25);
    }
}

TEST(DusmanAINoticeTest, NoticeAndSightingSoundsPlayOnceEach) {
    GameHost game(EnemyScene()
                      .Soldier("Asker", {0, 0, 0},
                               {{"zekiMi", true},
                                {"farketmeSes", {"ShoutNotice"}},
                                {"gormeSes", {"ShoutSight"}},
                                {"saldiriSesler", {"ShoutAttack1"}}})
                      .Text());
    ASSERT_TRUE(game.Started()) << game.StartError();
    auto* audio = game.GetEngine().GetModule<AudioModule>();
    ASSERT_NE(audio, nullptr);
    // Live voices are counted, so each check has to fall at the right moment: right after the
    // first seen frame for the notice, and in the engaging frame itself for the sighting.
    auto voices = [&] { return audio->Mixer().VoiceCount(); };
    game.Step(1);
    EXPECT_EQ(voices(), 0u) << "nothing seen, nothing said";
    EXPECT_EQ(SeeFor(game, "Asker", true, 1), -1);
    EXPECT_EQ(voices(), 1u) << "the notice";
    int engaged = SeeFor(game, "Asker", true, 70);
    ASSERT_GT(engaged, 0);
    EXPECT_EQ(voices(), 1u) << "the sighting, the notice long over";
    // zekiModGorme is still true here, so the player stays in view for this whole second; a sound
    // started on each seen frame would leave a voice playing.
    game.Step(60);
    EXPECT_EQ(voices(), 0u) << "no sound repeats while the episode lasts";
}

TEST(DusmanAINoticeTest, AnAlarmedSmartSoldierConfirmsInTheFirstFrameItSeesThePlayer) {
    GameHost game(EnemyScene().Soldier("Asker", {0, 0, 0}, {{"zekiMi", true}}).Text());
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(1);
    AI(game, "Asker").oluFarketme = 0.001f;  // the alarm countdown has run out
    // One call is enough, since it takes off a frame's time, about 0.017 s, and only 0.001 s is
    // left. The checks below follow without a step, so the call itself must set the flags and the
    // player's position.
    game.Call("Asker.DusmanAI.DusmaniGor");
    DusmanAI& ai = AI(game, "Asker");
    EXPECT_TRUE(ai.gorme && ai.playerInSightRange && ai.sesFarketme && ai.sesGorme);
    // At -5 the notice delay is already spent, which is what makes the one-frame engagement at the
    // end of this test possible.
    EXPECT_FLOAT_EQ(ai.yFarketmeSuresi, -5);
    EXPECT_EQ(ai.playerKonumu, Vec3(0, 0, 30));

    // Engaged and then out of it: a glimpse of one frame is enough to engage again.
    ai.gorme = false;
    ai.gormeSuresi = -1;
    EXPECT_EQ(SeeFor(game, "Asker", true, 1), 1);
}

TEST(DusmanAINoticeTest, AfterTheLastSightingASmartSoldierAttacksThenHuntsThenPatrolsReArmed) {
    // Engaged for 1 s and remembering for 2 s, so the whole episode fits in a short run.
    GameHost game(EnemyScene()
                      .Soldier("Asker", {0, 0, 0},
                               {{"zekiMi", true}, {"gormeSuresiDepo", 1}, {"farketmeSuresiDepo", 2}})
                      .Text());
    ASSERT_TRUE(game.Started()) << game.StartError();
    ASSERT_GT(SeeFor(game, "Asker", true, 70), 0);
    // Joins both flags into one text, so a comparison also catches an engaged flag that outlives
    // the sight flag, which would read "-+engaged".
    auto state = [&] {
        DusmanAI& ai = AI(game, "Asker");
        return std::string(ai.playerInSightRange ? "sight" : "-") + (ai.gorme ? "+engaged" : "");
    };
    EXPECT_EQ(state(), "sight+engaged");
    AI(game, "Asker").zekiModGorme = false;  // the player is out of view from here on
    // 50 frames out of view are 0.83 s, inside the 1 s of engagement. Twenty more make 1.17 s,
    // past it but inside the 2 s of memory, and the last 60 make 2.17 s, past both. The checks
    // keep clear of frames 60 and 120, so a frame of rounding cannot tip them.
    game.Step(50);
    EXPECT_EQ(state(), "sight+engaged");
    game.Step(20);
    EXPECT_EQ(state(), "sight") << "hunts the last known position";
    game.Step(60);
    EXPECT_EQ(state(), "-") << "back on patrol";
    DusmanAI& ai = AI(game, "Asker");
    // Both sounds may play again and both countdowns are full, so the next episode starts with the
    // whole delay.
    EXPECT_FALSE(ai.sesFarketme || ai.sesGorme);
    EXPECT_FLOAT_EQ(ai.yFarketmeSuresi, 1);
    EXPECT_FLOAT_EQ(ai.oluFarketme, 5);
}

// Smart callers that confirm a sighting every frame, a simple soldier beside them.
EnemyScene AlarmScene(int callers, Json receiver) {
    EnemyScene scene;
    // A yFarketmeSuresiDepo of -5 starts the callers with their delay already spent. With one or
    // two of them, each stands about 2.2 units from the receiver at (1, 0, 0), well inside the
    // yakinGorme of 6.
    for (int i = 0; i < callers; ++i) {
        scene.Soldier("Gozcu" + std::to_string(i), {2.0 * i, 0, -2},
                      {{"zekiMi", true}, {"zekiModGorme", true}, {"yFarketmeSuresiDepo", -5}});
    }
    // With both ranges at 0 the receiver cannot pick up the player, 30 units off, by itself, so
    // what engages it must be the alarm. A case's own fields are merged in last and win.
    Json fields = {{"sightRange", 0}, {"attackRange", 0}};
    fields.update(receiver);
    return scene.Soldier("Alici", {1, 0, 0}, fields);
}

// Each call takes one frame's time off oluFarketme. Two callers take off 1/30 s per frame, so 3 s
// last 90 frames instead of 180. With arama set, the first call is used up clearing it and the
// next one, a frame later, engages.
TEST(DusmanAIAlarmTest, CountdownRunsOncePerCallAndAramaHoldsOffOneCall) {
    struct Case {
        int callers;
        Json receiver;
        int engagesInFrame;  // 0: counted in seconds of calls below
    } cases[] = {
        {1, Json::object(), 180},                           // 3 s of one call per frame
        {2, Json::object(), 90},                            // two calls per frame halve it
        {1, {{"oluFarketme", 0.001}, {"arama", true}}, 2},  // the first call only clears arama
        {1, {{"oluFarketme", 0.001}}, 1},
    };
    for (const Case& c : cases) {
        GameHost game(AlarmScene(c.callers, c.receiver).Text());
        ASSERT_TRUE(game.Started()) << game.StartError();
        // Running out of frames gives -1, which misses even the smallest expected value, 1, by
        // more than the tolerance.
        int engaged = StepUntil(game, 400, [&] { return AI(game, "Alici").gorme; });
        EXPECT_NEAR(engaged, c.engagesInFrame, 1) << c.callers << " " << c.receiver.dump();
        DusmanAI& alici = AI(game, "Alici");
        EXPECT_TRUE(alici.sesFarketme && alici.sesGorme && alici.playerInSightRange &&
                    alici.playerInAttackRange);
        EXPECT_FALSE(alici.arama);
        EXPECT_FLOAT_EQ(alici.yFarketmeSuresi, -5);
    }
}

TEST(DusmanAIPatrolTest, WaypointsAreVisitedInOrderWithAThreeSecondStandAtEach) {
    EnemyScene scene;
    scene.Object({{"name", "P0"}, {"position", {5, 0, 0}}})
        .Object({{"name", "P1"}, {"position", {5, 0, 5}}})
        .Object({{"name", "P2"}, {"position", {0, 0, 5}}})
        .Soldier("Devriye", {0, 0, 0}, {{"wayPointer", true}, {"waypoint", {"P0", "P1", "P2"}}});
    GameHost game(scene.Text());
    ASSERT_TRUE(game.Started()) << game.StartError();

    const Vec3 points[] = {{5, 0, 0}, {5, 0, 5}, {0, 0, 5}};
    std::vector<int> visits;
    std::vector<int> arrivals;
    int lastIndex = 0;
    // The fourth visit is due after about 18 s: 2 s to P0, then about 5, 5 and 6 s of standing and
    // walking, which fits the 24 s allowed.
    for (int frame = 1; frame <= 60 * 24 && visits.size() < 4; ++frame) {
        game.Step(1);
        DusmanAI& ai = AI(game, "Devriye");
        if (ai.windex == lastIndex) {
            continue;
        }
        // The index moves on at arrival, not at departure, so the point just reached is the
        // previous index.
        int reached = lastIndex;
        EXPECT_TRUE(ai.bekleme);
        EXPECT_LT(
            Vec3::Distance(game.GetEngine().Find("Devriye")->GetTransform().Position(), points[reached]), 1);
        visits.push_back(reached);
        arrivals.push_back(frame);
        // 170 frames are 2.83 s, just short of the 3 s stand, so the soldier must still be there,
        // now closer than on arrival. The loop counter is advanced by the same 170 below, or the
        // arrival times would come out too early.
        game.Step(170);
        Vec3 standing = game.GetEngine().Find("Devriye")->GetTransform().Position();
        EXPECT_LT(Vec3::Distance(standing, points[reached]), 0.3f) << "stands at waypoint " << reached;
        frame += 170;
        lastIndex = ai.windex;
    }
    EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 0}));
    for (size_t i = 1; i < arrivals.size(); ++i) {
        // A 3 s stand, then on at 2 units per second until within 1 of the next point.
        float walk = (Vec3::Distance(points[visits[i - 1]], points[visits[i]]) - 1) / 2;
        // P0 to P1 is 5 units, so (5 - 1) / 2 = 2 s of walking and 5 s in all. P2 back to P0 is
        // about 7.07 units, so about 6.04 s.
        EXPECT_NEAR((arrivals[i] - arrivals[i - 1]) * kFrame, 3 + walk, 0.3f) << "to waypoint " << visits[i];
    }
}

TEST(DusmanAIPatrolTest, RandomWalkPointsNeedGroundBelow) {
    // yerdeMi is a layer mask: 1 takes in the floor on layer 0, while 0 takes in nothing, so no
    // random point is accepted in that run.
    for (uint32_t ground : {1u, 0u}) {
        GameHost game(
            EnemyScene().Soldier("Gezgin", {0, 0, 0}, {{"walkPointRange", 5}, {"yerdeMi", ground}}).Text());
        ASSERT_TRUE(game.Started()) << game.StartError();
        float farthest = 0;
        for (int i = 0; i < 10; ++i) {
            game.Step(60);
            Vec3 p = game.GetEngine().Find("Gezgin")->GetTransform().Position();
            // The largest of ten samples is kept, because a single one could catch a wandering
            // soldier back near its start.
            farthest = std::max(farthest, std::sqrt(p.x * p.x + p.z * p.z));
        }
        if (ground) {
            EXPECT_GT(farthest, 1) << "walks to points on the ground";
        } else {
            EXPECT_LT(farthest, 1e-3f) << "no ground layer below any point: it stays";
            EXPECT_FALSE(AI(game, "Gezgin").walkPoinSet);
        }
    }
}

TEST(DusmanAIContentTest, BrokenPatrolMissingEyePointEmptySoundListsAndNoBulletAreReported) {
    EnemyScene scene;
    scene.Soldier("Yolsuz", {0, 0, 0}, {{"wayPointer", true}, {"waypoint", Json::array()}})
        .Soldier("Gozsuz", {6, 0, 0}, {{"zekiMi", true}, {"zekiModGorme", true}}, Json::object(),
                 Json::array(), false);
    GameHost game(scene.Text());
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(1);
    Vec3 start = game.GetEngine().Find("Yolsuz")->GetTransform().Position();
    // Two seconds are more than the 61 frames a smart soldier needs to notice and engage, so the
    // eyeless one must have engaged by the checks below.
    game.Step(120);
    EXPECT_TRUE(LogHas(game, "\"Yolsuz\" DusmanAI: patrols by waypoints but its waypoint list is empty"));
    EXPECT_TRUE(LogHas(game, "\"Gozsuz\" DusmanAI: no child \"Dusman\""));
    EXPECT_TRUE(LogHas(game, "\"Gozsuz\" DusmanAI: no clips in farketmeSes, gormeSes, saldiriSesler"))
        << "it notices and engages silently";
    EXPECT_TRUE(LogHas(game, "\"Gozsuz\" DusmanAI: no bullet template (mermi); it never fires"));
    EXPECT_LT(Vec3::Distance(game.GetEngine().Find("Yolsuz")->GetTransform().Position(), start), 0.01f);
    EXPECT_TRUE(AI(game, "Gozsuz").gorme) << "still sees through its cone";
}

// The frames in which the soldier fired, and the bullets of its first shot.
struct Firing {
    std::vector<int> shotFrames;
    size_t firstShotBullets = 0;
    float firstShotSapma = 0;
    bool crouchedAfterBurst = false;
};

// A range of 100 takes in the player, 30 units away, from the start. The three muzzles are given
// whatever the weapon type, so the bullet count depends on the type alone.
Firing FireInPlace(float silahTuru, float beklemeSuresi, int burst, int frames) {
    Json muzzles = Json::array({{{"name", "SilahUcu"}, {"position", {0.2, 1.4, 0.6}}},
                                {{"name", "SilahUcu2"}, {"position", {0.1, 1.4, 0.6}}},
                                {{"name", "SilahUcu3"}, {"position", {0.3, 1.4, 0.6}}}});
    GameHost game(EnemyScene()
                      .Soldier("Nisanci", {0, 0, 0},
                               {{"sightRange", 100},
                                {"attackRange", 100},
                                {"silahTuru", silahTuru},
                                {"beklemeSuresi", beklemeSuresi},
                                {"mermi", {{"template", "enemies/TestBullet"}}},
                                {"kursunYeri", "Nisanci/SilahUcu"},
                                {"kursunYeri2", "Nisanci/SilahUcu2"},
                                {"kursunYeri3", "Nisanci/SilahUcu3"}},
                               Json::object(), muzzles)
                      .Text());
    Firing out;
    EXPECT_TRUE(game.Started()) << game.StartError();
    int left = burst;  // the weapon table fills the burst in the first frame
    for (int frame = 1; frame <= frames; ++frame) {
        game.Step(1);
        DusmanAI& ai = AI(game, "Nisanci");
        // A shot shows as a drop in atisSayisi. Starting from the full burst catches one fired in
        // frame 1, such as 6 to 5, and storing the value after each frame lets a refill from 0 to
        // 6 pass without counting as a shot.
        if (ai.atisSayisi < left) {
            out.shotFrames.push_back(frame);
            if (out.shotFrames.size() == 1) {
                // Counted in the frame of the first shot, before a later one can add bullets.
                out.firstShotBullets = game.Ok({{"cmd", "find"}, {"name", "TestBullet"}})["objects"].size();
                out.firstShotSapma = ai.kursunSapma;
            }
            out.crouchedAfterBurst = out.crouchedAfterBurst || (ai.atisSayisi == 0 && ai.comel);
        }
        left = ai.atisSayisi;
    }
    return out;
}

TEST(DusmanAIFiringTest, BurstsPausesAndReloadsFollowTheWeaponType) {
    struct Case {
        float type;
        float reload;
        int burst;
        float pause;
        size_t bullets;
        float sapma;
        int frames;
    } cases[] = {
        {0, 1, 6, 0.3f, 1, 0.04f, 60 * 6},  // AR
        {1, 1, 4, 0.5f, 1, 0.01f, 60 * 7},  // SR
        {2, 7, 3, 6, 3, 0.04f, 60 * 20},    // shotgun: two extra bullets per shot
        {3, 2, 1, 6, 1, 0.04f, 60 * 9},     // sniper: the reload, not the pause, sets the pace
    };
    for (const Case& c : cases) {
        Firing f = FireInPlace(c.type, c.reload, c.burst, c.frames);
        // Without a shot from the second burst the reload would go unmeasured. The shotgun is the
        // tightest case: two pauses of 6 s and a reload of 7 s put its fourth shot near 19 s of a
        // 20 s run.
        ASSERT_GE(f.shotFrames.size(), static_cast<size_t>(c.burst + 1)) << "type " << c.type;
        EXPECT_EQ(f.firstShotBullets, c.bullets) << "type " << c.type;
        EXPECT_FLOAT_EQ(f.firstShotSapma, c.sapma) << "type " << c.type;
        EXPECT_TRUE(f.crouchedAfterBurst) << "type " << c.type;
        for (size_t i = 1; i < f.shotFrames.size(); ++i) {
            // With a burst of 6, gaps 1 to 5 are pauses and gap 6 is the reload. With a burst of 1
            // each gap is a reload.
            float expected = i % static_cast<size_t>(c.burst) == 0 ? c.reload : c.pause;
            EXPECT_NEAR((f.shotFrames[i] - f.shotFrames[i - 1]) * kFrame, expected, 2 * kFrame)
                << "type " << c.type << " shot " << i;
        }
    }
    EXPECT_TRUE(FireInPlace(7, 1, 0, 120).shotFrames.empty()) << "an unknown weapon type never fires";
}

}  // namespace

namespace {

TEST(DusmanAIPoseTest, PosesFollowMotionFiringAndReload) {
    GameHost game(
        EnemyScene()
            .Object({{"name", "P0"}, {"position", {6, 0, 0}}})
            .Soldier("Yuruyen", {0, 0, -6}, {{"wayPointer", true}, {"waypoint", {"P0"}}})
            .Soldier("Atan", {0, 0, 6}, {{"sightRange", 100}, {"attackRange", 100}, {"beklemeSuresi", 1}})
            .Text());
    ASSERT_TRUE(game.Started()) << game.StartError();
    // Lists the lit parameters in a fixed order, so equality with a single name also proves that
    // the other three are off.
    auto pose = [&](const std::string& soldier) {
        std::string lit;
        for (const char* name : {"yuru", "kos", "ates", "comel"}) {
            if (game.Call(soldier + ".Animator.GetBool", {name})["value"] == true) {
                lit += lit.empty() ? name : std::string("+") + name;
            }
        }
        return lit;
    };
    // Shots every 19 frames from frame 1 (the frame after each pause ends stands in the "Dur"
    // pose); the sixth at frame 96 starts a 1 s reload.
    game.Step(25);
    EXPECT_EQ(pose("Yuruyen"), "yuru");
    EXPECT_EQ(pose("Atan"), "ates") << "fires standing";
    // This reaches frame 120, in the middle of the 60-frame reload that began at 96.
    game.Step(95);
    EXPECT_EQ(pose("Atan"), "comel") << "crouches to reload after the burst";
    // By frame 170 the reload, over near frame 156, has given way to a new burst. The walker has
    // about 7.5 units to cover at 2 per second, some 225 frames, so it is still walking for the
    // checks that follow.
    game.Step(50);
    EXPECT_EQ(pose("Atan"), "ates");

    // A parameter set from outside is put back by the next frame's pose, though the pose is the same.
    game.Call("Yuruyen.Animator.SetBool", {"kos", true});
    game.Step(1);
    EXPECT_EQ(pose("Yuruyen"), "yuru");
}

}  // namespace

namespace {

TEST(DusmanAIHuntTest, ASimpleSoldierInSightButOutOfRangeRunsAtThePlayerAndOnlyAJuggernautFires) {
    for (bool juggernoat : {false, true}) {
        // The player at 30 lies inside sightRange 40 but outside attackRange 5, which is the zone
        // between seeing and engaging.
        GameHost game(EnemyScene()
                          .Soldier("Avci", {0, 0, 0},
                                   {{"sightRange", 40}, {"attackRange", 5}, {"juggernoat", juggernoat}})
                          .Text());
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.Step(60);
        DusmanAI& ai = AI(game, "Avci");
        EXPECT_TRUE(ai.playerInSightRange);
        EXPECT_FALSE(ai.gorme);
        EXPECT_EQ(ai.playerKonumu, Vec3(0, 0, 30));
        Vec3 position = game.GetEngine().Find("Avci")->GetTransform().Position();
        // The agent's speed of 2 would cover no more than 2 units in this second, so getting past
        // z = 2 takes running.
        EXPECT_GT(position.z, 2) << "runs towards the player";
        // A full burst is 6, so a smaller count means that shots were fired during the run.
        EXPECT_EQ(ai.atisSayisi < 6, juggernoat) << "juggernoat " << juggernoat;
    }
}

}  // namespace
