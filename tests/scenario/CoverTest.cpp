/*
 * Measures what cover is worth in the skirmish yard by letting three soldiers shoot at the player
 * and comparing the health lost crouched, standing behind the wall, in the open and while peeking
 * out. SetUp brings the player to the start position and removes the four other soldiers. A test
 * then moves him and crouches if it needs to, and calls Engage last, because from then on the
 * soldiers perceive him from anywhere in the yard. Times are counted in frames, 60 to the second.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "enemies/DusmanKursun.h"
#include "game/GameHost.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

using namespace kestrova;

namespace {

const std::string kScene = "scenes/skirmish.json";
const std::string kPlayer = "KarakterHepsi/Karakter";
const std::string kFire = "KarakterHepsi/KarakterTuslar/AtesTusu";
// The three simple soldiers fight; the smart ones are taken out of the yard so that only these
// three decide how a fight goes.
const std::vector<std::string> kFighters = {"Basit1", "Basit2", "Basit3"};
const std::vector<std::string> kOthers = {"Zeki1", "Zeki2", "Zeki3", "Zeki4"};

// The skirmish yard with three soldiers who know where the player is, fighting from the level's
// cover slots in front of the player's cover line.
class Cover : public ::testing::Test {
protected:
    Cover() : game(kScene) {}

    void SetUp() override {
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.Step(1);
        std::string error;
        // Loading the scene again replaces its objects, so pointers must be looked up after this
        // line, as the code below does by name.
        ASSERT_TRUE(game.GetEngine().Scenes().LoadNowFromFile(kScene, error)) << error;
        ASSERT_TRUE(ArriveAt("Yerler/Baslangic"));
        for (const std::string& name : kOthers) {
            game.GetEngine().Destroy(*game.GetEngine().Find(Soldier(name)));
        }
        // Lets the destroyed soldiers leave the scene before a test starts.
        game.Step(1);
    }

    static std::string Soldier(const std::string& name) { return "Dusmanlar/" + name; }
    float Health() { return game.Get(kPlayer + ".KarakterCan.can").get<float>(); }
    bool Lost() { return !game.Get(kPlayer + ".KarakterCan.oyun").get<bool>(); }

    // Tests the condition before each step and once more after the last one, so a condition that
    // already holds costs no frame and one met in the final frame still counts.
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
        // Starts as null, which equals no position, so the first check cannot succeed. Arrival
        // takes the same position in two checks in a row as well as the right `yerim`, which keeps
        // a player who is still moving from counting as arrived.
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
    void GoTo(const std::string& position) {
        game.Ok({{"cmd", "tapObject"}, {"path", position}});
        ASSERT_TRUE(ArriveAt(position));
    }
    void Crouch() {
        // The button toggles, so this expects a standing player; for one already crouched the
        // click would make him stand and the assertion would fail.
        game.Ok({{"cmd", "click"}, {"path", "KarakterHepsi/OyunIciTuslar/EgilTus"}});
        ASSERT_EQ(game.Get(kPlayer + ".Karakter.egilme"), true);
    }
    // The three fighters perceive the player anywhere in the yard and stay engaged.
    void Engage() {
        for (const std::string& name : kFighters) {
            game.Set(Soldier(name) + ".DusmanAI.sightRange", 100);
            game.Set(Soldier(name) + ".DusmanAI.attackRange", 100);
        }
    }
    // Steps `seconds` and gives the health lost over them.
    float LossOver(float seconds) {
        float before = Health();
        game.Step(static_cast<int>(seconds * 60));
        return before - Health();
    }
    int Bullets() {
        int n = 0;
        // Bullets are found among the untagged objects by their component. Those already being
        // destroyed are left out, since they can still be listed.
        for (GameObject* object : game.GetEngine().FindAllWithTag("Untagged")) {
            n += object->GetComponent<DusmanKursun>() && !object->IsBeingDestroyed() ? 1 : 0;
        }
        return n;
    }
    std::string Nearest() {
        std::string nearest;
        float best = 1e9f;
        Vec3 me = game.GetEngine().Find(kPlayer)->GetTransform().Position();
        for (const std::string& name : kFighters) {
            // A soldier who is down is no longer found and is passed over. With none left the
            // result is an empty string, and at equal distance the earlier name in kFighters
            // stays.
            if (GameObject* soldier = game.GetEngine().Find(Soldier(name))) {
                float d = Vec3::Distance(soldier->GetTransform().Position(), me);
                if (d < best) {
                    best = d;
                    nearest = name;
                }
            }
        }
        return nearest;
    }
    int Alive() {
        int n = 0;
        for (const std::string& name : kFighters) {
            n += game.GetEngine().Find(Soldier(name)) ? 1 : 0;
        }
        return n;
    }

    test::GameHost game;
};

TEST_F(Cover, CrouchedBehindTheWallThePlayerIsSafeAndStandingUpThereCostsHealth) {
    GoTo("Yerler/DuvarSag");
    Crouch();
    Engage();
    game.Step(60 * 4);  // the soldiers run to their slots
    float before = Health();
    int bulletFrames = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        game.Step(1);
        // Counts frames with a bullet in the air and not bullets: three at once still add 1.
        bulletFrames += Bullets() > 0 ? 1 : 0;
    }
    float crouched = before - Health();
    for (const std::string& name : kFighters) {
        EXPECT_TRUE(game.Get(Soldier(name) + ".DusmanAI.gorme").get<bool>()) << name;
    }
    // 300 of the 1200 frames, a quarter of the time. Without this check a low loss could also mean
    // that nobody fired.
    EXPECT_GT(bulletFrames, 60 * 5) << "the soldiers keep firing at him";
    EXPECT_LE(crouched, 10.0f) << "crouched behind a wall the player is hardly ever hit";

    // The same button makes him stand up, and the next 20 seconds are as long as the crouched
    // stretch, so the two losses can be compared.
    game.Ok({{"cmd", "click"}, {"path", "KarakterHepsi/OyunIciTuslar/EgilTus"}});
    float standing = LossOver(20);
    EXPECT_GE(standing, 20.0f) << "standing, head and chest show above the wall";
    EXPECT_FALSE(Lost()) << "but the wall still covers most of him";
}

TEST_F(Cover, StandingInTheOpenThePlayerIsShotDownWithinHalfAMinute) {
    Engage();
    int frames = 0;
    // The comma operator counts each check and then gives the result of Lost(). The limit of 3600
    // frames is one minute.
    ASSERT_TRUE(StepUntil([&] { return ++frames, Lost(); }, 60 * 60));
    float seconds = frames / 60.0f;
    EXPECT_GE(seconds, 10.0f) << "long enough to run for cover";
    EXPECT_LE(seconds, 40.0f);
    EXPECT_EQ(game.Object("KarakterHepsi/OyunSonuEkrani/KaybetmeMenu")["activeInHierarchy"], true);
}

// Fires at the nearest soldier for at most 1.5 s, then ducks for 1.5 s, until two are down.
TEST_F(Cover, APlayerWhoPeeksOutToFireAndDucksBackPutsTwoSoldiersDown) {
    GoTo("Yerler/DuvarSag");
    Crouch();
    Engage();
    game.Step(60 * 4);
    // Ends with one soldier left, after 20 peeks or when the player falls, whichever comes first.
    for (int peek = 0; peek < 20 && Alive() > 1 && !Lost(); ++peek) {
        const std::string target = Nearest();
        game.Ok({{"cmd", "tapObject"}, {"path", Soldier(target) + "/Dusman"}});
        game.Ok({{"cmd", "press"}, {"path", kFire}});
        // A Ref becomes empty when its object is destroyed, which the wait below relies on to end
        // the burst early; a plain pointer would be left dangling.
        Ref<GameObject> soldier = game.GetEngine().Find(Soldier(target));
        StepUntil([&] { return !soldier; }, 90);
        game.Ok({{"cmd", "release"}, {"path", kFire}});
        // There is no second click on the crouch button: letting go of the trigger is enough, and
        // these 90 frames are the 1.5 s spent behind the wall.
        game.Step(90);
    }
    // Exactly one, so the two counted kills are the two soldiers missing from the yard.
    EXPECT_EQ(Alive(), 1);
    EXPECT_FALSE(Lost());
    EXPECT_GE(Health(), 50.0f) << "each peek costs a little";
    EXPECT_EQ(game.Pref("killSayi"), 2);
}

}  // namespace
