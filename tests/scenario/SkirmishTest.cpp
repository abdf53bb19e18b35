/*
 * Runs firefights in the skirmish yard frame by frame and checks the enemy soldiers' patrol,
 * perception, alarms, cover and bullets, along with kills and the player's defeat. SetUp loads the
 * level and waits until the player stands at the start position. Tests then place or blind
 * soldiers by writing their fields, and advance the game with StepUntil until a condition holds or
 * a frame limit runs out. Times are counted in frames, at 60 to the second. Where a test depends
 * on the player surviving a fight, his health is raised to a million first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "enemies/DusmanAI.h"
#include "enemies/DusmanKursun.h"
#include "game/GameHost.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

using namespace kestrova;

namespace {

const std::string kScene = "scenes/skirmish.json";
const std::string kPlayer = "KarakterHepsi/Karakter";
const std::string kLoss = "KarakterHepsi/OyunSonuEkrani/KaybetmeMenu";
// Must name the soldiers of the scene in full: after one kill the number of living ones is
// compared with this list's size minus one. The patrol test also uses positions in it as indices.
const std::vector<std::string> kSoldiers = {"Zeki1", "Basit1", "Zeki2", "Basit2", "Zeki3", "Basit3", "Zeki4"};

// The skirmish yard in the real game, headless, with stored keys of its own.
class Skirmish : public ::testing::Test {
protected:
    Skirmish() : game(kScene) {}

    // The money display makes the first-run grant in its set-up; in the game the menu has always
    // run first. One frame, then the level anew, and the first walk to the start position.
    void SetUp() override {
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.Step(1);
        Reload();
    }
    void Reload() {
        std::string error;
        // ASSERT macros need a function returning void, which is why this reports through the test
        // framework and not through a return value.
        ASSERT_TRUE(game.GetEngine().Scenes().LoadNowFromFile(kScene, error)) << error;
        ASSERT_TRUE(ArriveAt("Yerler/Baslangic"));
        game.Step(30);
    }

    // The condition is tested before each step and once more after the last, so it can run frames
    // + 1 times, the first time with no step taken. Conditions that count their own calls are
    // therefore one ahead of the steps.
    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) {
                return true;
            }
            game.Step(1);
        }
        return done();
    }
    bool ArriveAt(const std::string& position) {
        Json last;
        return StepUntil(
            [&] {
                Json now = game.Object(kPlayer)["position"];
                bool still = now == last;
                last = now;
                return still && game.Get(kPlayer + ".Karakter.yerim") == position;
            },
            900);
    }
    // Walks from the start position to the right end of the wall on the front line.
    void GoToFrontLine() {
        game.Ok({{"cmd", "tapObject"}, {"path", "Yerler/DuvarSag"}});
        ASSERT_TRUE(ArriveAt("Yerler/DuvarSag"));
    }

    static std::string Soldier(const std::string& name) { return "Dusmanlar/" + name; }
    // Call this only for a soldier that still exists: a missing one is recorded as a failure, but
    // the pointer is used all the same.
    DusmanAI& AI(const std::string& name) {
        GameObject* object = game.GetEngine().Find(Soldier(name));
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<DusmanAI>();
    }
    // Puts a soldier at `position`, facing `yaw`, and keeps it standing there while it patrols.
    void Post(const std::string& name, Vec3 position, float yaw) {
        const std::string path = Soldier(name);
        game.Call(path + ".NavMeshAgent.Warp", {{position.x, position.y, position.z}});
        game.Set(path + ".eulerAngles", {0, yaw, 0});
        // Off the waypoint route, with its current goal dropped and a wander range of zero, the
        // soldier has no distance to cover.
        game.Set(path + ".DusmanAI.wayPointer", false);
        game.Set(path + ".DusmanAI.walkPoinSet", false);
        game.Set(path + ".DusmanAI.walkPointRange", 0);
    }
    // A simple soldier that perceives nothing by itself: only an alarm can engage it.
    void Blind(const std::string& name) {
        game.Set(Soldier(name) + ".DusmanAI.sightRange", 0);
        game.Set(Soldier(name) + ".DusmanAI.attackRange", 0);
    }
    // Bullets share the tag "Untagged" with other objects, so the component decides. Those already
    // being destroyed are left out, since a bullet that has just hit something may still be in the
    // scene. The pointers are good until the next step.
    std::vector<GameObject*> Bullets() {
        std::vector<GameObject*> out;
        for (GameObject* object : game.GetEngine().FindAllWithTag("Untagged")) {
            if (object->GetComponent<DusmanKursun>() && !object->IsBeingDestroyed()) {
                out.push_back(object);
            }
        }
        return out;
    }

    test::GameHost game;
};

TEST_F(Skirmish, LoadsCleanAndSoldiersPatrolTheirRoutesAndWanderWithoutNoticingAPlayerBehindCover) {
    std::vector<Vec3> start;
    std::vector<float> farthest(kSoldiers.size(), 0);
    std::vector<int> waypoints(kSoldiers.size(), 0);
    std::vector<int> lastIndex;
    for (const std::string& name : kSoldiers) {
        start.push_back(game.GetEngine().Find(Soldier(name))->GetTransform().Position());
        lastIndex.push_back(AI(name).windex);
    }
    // 1500 frames, or 25 seconds, long enough for the patrollers to pass at least two waypoints.
    for (int frame = 0; frame < 60 * 25; ++frame) {
        game.Step(1);
        for (size_t i = 0; i < kSoldiers.size(); ++i) {
            Vec3 now = game.GetEngine().Find(Soldier(kSoldiers[i]))->GetTransform().Position();
            // The greatest straight-line distance from the start, not the length of the path, so a
            // soldier that trembles on the spot scores next to nothing.
            farthest[i] = std::max(farthest[i], Vec3::Distance(now, start[i]));
            int index = AI(kSoldiers[i]).windex;
            // Counts changes of the waypoint index; the comparison has to come before lastIndex is
            // overwritten.
            waypoints[i] += index != lastIndex[i] ? 1 : 0;
            lastIndex[i] = index;
        }
    }
    // An empty log shows that neither loading nor the patrol reported anything.
    EXPECT_EQ(game.Ok({{"cmd", "log"}})["lines"], Json::array());
    for (size_t i = 0; i < kSoldiers.size(); ++i) {
        SCOPED_TRACE(kSoldiers[i]);
        DusmanAI& ai = AI(kSoldiers[i]);
        EXPECT_FALSE(ai.gorme);
        EXPECT_FALSE(ai.playerInSightRange);
        EXPECT_GT(farthest[i], 3.0f) << "every soldier moves on its patrol";
        if (ai.wayPointer) {
            EXPECT_GE(waypoints[i], 2) << "a waypoint patroller goes on from waypoint to waypoint";
        }
    }
}

TEST_F(Skirmish, ASmartSoldierNoticesThePlayerConfirmsAfterItsDelayAndAlarmsTheAllyBesideIt) {
    game.Set(kPlayer + ".KarakterCan.can", 1e6);
    Post("Zeki1", {3, 0, -19}, 0);
    game.Set(Soldier("Zeki1") + ".DusmanAI.siperBelirli", true);  // fires where it stands
    Post("Basit1", {6, 0, -19}, 0);
    // With its own senses off, any engagement of this soldier, three units from the other, has to
    // come from the alarm.
    Blind("Basit1");
    int noticed = -1;
    int confirmed = -1;
    int frame = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Counts checks, and the first of them comes before any step. The differences taken
            // below cancel that offset.
            ++frame;
            if (noticed < 0 && AI("Zeki1").sesFarketme) {
                noticed = frame;
            }
            if (confirmed < 0 && AI("Zeki1").gorme) {
                confirmed = frame;
            }
            return AI("Basit1").gorme;
        },
        60 * 8));
    ASSERT_GE(noticed, 0);
    ASSERT_GE(confirmed, 0);
    EXPECT_LE(noticed, 30) << "the first check comes 0.2 s after set-up; here within half a second";
    EXPECT_NEAR((confirmed - noticed) / 60.0f, 1.0f, 0.1f) << "a second of notice delay";
    EXPECT_NEAR((frame - confirmed) / 60.0f, 3.0f, 0.2f) << "the simple ally's alarm countdown of 3 s";
    // Its sight range is 0, so the alarm must have set this flag.
    EXPECT_TRUE(AI("Basit1").playerInSightRange);
}

TEST_F(Skirmish, AKillPaysTwentyAndItsCorpseAlarmsASmartSoldierNearby) {
    Post("Zeki3", {0, 0, 40}, 90);
    Post("Basit3", {2, 0, 40}, 270);
    game.Step(10);
    // Read just before the kill, so the reward is measured as a difference and does not depend on
    // the starting balance.
    int money = game.Pref("para");
    game.Call(Soldier("Basit3") + ".DusmanCan.DusmanHit", {100});
    game.Step(1);
    EXPECT_EQ(game.Pref("para"), money + 20);
    EXPECT_EQ(game.Pref("killSayi"), 1);
    EXPECT_EQ(game.GetEngine().CountWithTag("oluDusman"), 1u);
    EXPECT_TRUE(AI("Zeki3").sesFarketme) << "the corpse is noticed at once";
    EXPECT_FALSE(AI("Zeki3").gorme);
    // Its notice memory has long run out (countdown 5 s), but both volumes of the corpse call.
    int frames = 0;
    // The comma operator counts the check and then yields the condition.
    ASSERT_TRUE(StepUntil([&] { return ++frames, AI("Zeki3").gorme; }, 60 * 4));
    // Two calls per frame use up the 5 second countdown in half the time: 2.5 s, or 150 frames.
    // The tolerance is 6 frames, which absorbs the one check made before the first step.
    EXPECT_NEAR(frames / 60.0f, 2.5f, 0.1f);
    game.Step(60 * 2);
    EXPECT_TRUE(AI("Zeki3").siperim) << "the alarmed soldier runs for cover";
}

TEST_F(Skirmish, ThePlayerTapsASoldierAndHisBBsPutItDownForTwentyAndAFallenBody) {
    game.Set(kPlayer + ".KarakterCan.can", 1e6);
    GoToFrontLine();
    game.Step(120);
    int money = game.Pref("para");
    game.Ok({{"cmd", "tapObject"}, {"path", Soldier("Basit1") + "/Dusman"}});
    game.Step(2);
    EXPECT_EQ(game.Object(Soldier("Basit1") + "/SecilmeObj")["activeInHierarchy"], true);
    // The button stays down while the frames run and is released only after the target is gone, so
    // the fire is continuous.
    game.Ok({{"cmd", "press"}, {"path", "KarakterHepsi/KarakterTuslar/AtesTusu"}});
    // Taken while the soldier still exists. The reference turns empty when the object is
    // destroyed, whereas a plain pointer would be left dangling.
    Ref<GameObject> target = game.GetEngine().Find(Soldier("Basit1"));
    ASSERT_TRUE(StepUntil([&] { return !target; }, 60 * 5));
    game.Ok({{"cmd", "release"}, {"path", "KarakterHepsi/KarakterTuslar/AtesTusu"}});
    EXPECT_EQ(game.Pref("para"), money + 20);
    EXPECT_EQ(game.Pref("killSayi"), 1);
    EXPECT_EQ(game.GetEngine().CountWithTag("oluDusman"), 1u);
    EXPECT_EQ(game.GetEngine().CountWithTag("dusman"), kSoldiers.size() - 1);
}

TEST_F(Skirmish, InALongFightSoldiersStayOnTheMeshOutOfWallsAndUseCoverBurstsAndReloads) {
    game.Set(kPlayer + ".KarakterCan.can", 1e6);
    GoToFrontLine();
    auto* nav = game.GetEngine().GetModule<NavigationSystem>();
    auto* physics = game.GetEngine().GetModule<PhysicsWorld>();
    ASSERT_NE(nav, nullptr);
    ASSERT_NE(physics, nullptr);
    bool engaged = false, inCover = false, reloaded = false, fired = false;
    // 540 checks, 10 frames apart, cover 90 seconds of fighting.
    for (int check = 0; check < 6 * 90; ++check) {
        game.Step(10);
        fired = fired || !Bullets().empty();
        for (const std::string& name : kSoldiers) {
            GameObject* object = game.GetEngine().Find(Soldier(name));
            // The player never fires in this test, so a missing soldier is a failure and not a
            // casualty.
            ASSERT_NE(object, nullptr) << name;
            Vec3 p = object->GetTransform().Position();
            Vec3 onMesh;
            ASSERT_TRUE(nav->NearestPoint(p, onMesh)) << name;
            // Measures across the ground only; a difference in height between the soldier and the
            // mesh is ignored.
            ASSERT_LT(std::hypot(onMesh.x - p.x, onMesh.z - p.z), 0.3f) << name << " left the mesh";
            // A small sphere one unit above the soldier's position finds what it stands in.
            // Triggers and its own colliders are excepted, as it may overlap those.
            for (Collider* c : physics->OverlapSphere(p + Vec3{0, 1, 0}, 0.2f, 1)) {
                ASSERT_TRUE(c->IsTrigger() || &c->Owner() == object)
                    << name << " stands inside " << c->Owner().Name();
            }
            DusmanAI& ai = AI(name);
            // These flags stay set once any soldier has met the condition at any check; the test
            // asks that each behaviour occurs, not who shows it.
            engaged = engaged || ai.gorme;
            // Having chosen a cover is not enough: the soldier must also have come within one unit
            // of it.
            inCover = inCover || (ai.siperim && ai.uzaklik <= 1);
            reloaded = reloaded || ai.comel;
        }
    }
    EXPECT_TRUE(engaged);
    EXPECT_TRUE(inCover);
    EXPECT_TRUE(fired);
    EXPECT_TRUE(reloaded);
}

TEST_F(Skirmish, ThePlayerShotDownSeesTheLossPanelInHisLanguageAndTheSoldiersStop) {
    const struct {
        int dil;
        const char* title;
        const char* reason;
    } cases[] = {{0, "Görev Başarısız!", "• Vuruldun."}, {1, "Mission Failed!", "• You were shot."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dil);
        // Stored before Reload, so the level is set up in this language. The reload also brings
        // back a living player and active soldiers after the first case's defeat.
        game.SetPref("dil", c.dil);
        Reload();
        GoToFrontLine();
        game.Set(kPlayer + ".KarakterCan.can", 20);  // the wall covers most of him: a short wait
        ASSERT_TRUE(StepUntil([&] { return game.Object(kLoss)["activeInHierarchy"] == true; }, 60 * 90));
        EXPECT_EQ(game.Get(kLoss + "/Panel/Baslik.Text.text"), c.title);
        EXPECT_EQ(game.Get(kLoss + "/Panel/Aciklama.Text.text"), c.reason);
        EXPECT_LT(game.Get(kPlayer + ".KarakterCan.can").get<float>(), 1.5f);
        for (GameObject* soldier : game.GetEngine().FindAllWithTag("dusman")) {
            // The soldiers remain in the scene after the loss; it is their AI component that must
            // be switched off.
            EXPECT_FALSE(soldier->GetComponent<DusmanAI>()->Enabled()) << soldier->Name();
        }
    }
}

TEST_F(Skirmish, BulletsOfASoldierInsideAHouseEndOnItsWalls) {
    // Ev2 stands at (15, 0, 33), 7 by 6, its door on the far side.
    Post("Basit3", {15, 0, 33.5}, 180);
    game.Set(Soldier("Basit3") + ".DusmanAI.siperBelirli", true);  // fires where it stands
    // Ranges this wide let the soldier engage the player, who stays at the start position, from
    // inside the house.
    game.Set(Soldier("Basit3") + ".DusmanAI.sightRange", 100);
    game.Set(Soldier("Basit3") + ".DusmanAI.attackRange", 100);
    float health = game.Get(kPlayer + ".KarakterCan.can").get<float>();
    int seen = 0;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        // One frame at a time, so that a bullet passing through a wall is seen outside it before
        // it can vanish.
        game.Step(1);
        for (GameObject* bullet : Bullets()) {
            // Counts sightings rather than bullets: one that flies for three frames adds three. It
            // serves to show that the loop had something to check.
            ++seen;
            Vec3 p = bullet->GetTransform().Position();
            // The walls span x 11.5 to 18.5 and z 30 to 36 around the house's centre; the limits
            // allow 0.3 and 0.4 beyond that for a bullet ending on a wall.
            ASSERT_TRUE(p.x > 11.2f && p.x < 18.8f && p.z > 29.6f && p.z < 36.4f)
                << "a bullet left the house at " << p.x << ", " << p.z;
        }
    }
    EXPECT_GT(seen, 0) << "the soldier fired";
    // Engaged and firing, yet the player's health is exactly what it was: the walls stopped the
    // shots, not a lack of interest.
    EXPECT_TRUE(AI("Basit3").gorme);
    EXPECT_EQ(game.Get(kPlayer + ".KarakterCan.can").get<float>(), health);
}

}  // namespace
