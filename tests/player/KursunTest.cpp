/*
 * Fires single BBs in a small hosted level and checks how they steer, spread, fall and react to
 * what they touch. A test hides or tags the wall, calls Fire for a configured copy of the
 * template, then steps the game in frames of 1/60 s and reads the outcome from the BB's body, the
 * log and the scene. The fixture tracks one BB at a time, so a survivor is destroyed before the
 * next shot.
 */
#include "platform/physics/RigidBody.h"
#include "player/Kursun.h"
#include "player/WeaponFixture.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// An aim point far ahead, a wall of the tag under test across the BB's path, a player to face.
const char* const kScene = R"({"name": "bb", "objects": [
  {"name": "Karakter", "position": [0, 0, -5]},
  {"name": "Nokta", "position": [0, 0, 20]},
  {"name": "Engel", "position": [0, 0, 3], "components": [{"type": "BoxCollider", "size": [4, 4, 0.5]}]}
]})";

class KursunTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests use game and
    // bbTemplate without checking them again.
    void SetUp() override {
        ASSERT_TRUE(game.Started()) << game.StartError();
        bbTemplate = MakeTemplate(game.GetEngine(), Json::parse(kBbTemplate));
        ASSERT_TRUE(bbTemplate);
    }
    // A BB at the origin facing +z, configured as the gun does before its set-up.
    Kursun& Fire(float uzaklik, GameObject* aim) {
        // No frame runs in here, so the caller can still change the returned component before the
        // BB's first step, as the spread test does with sapma.
        GameObject& copy = game.GetEngine().Instantiate(*bbTemplate, Vec3{0, 0, 0}, Quat::Identity());
        bb = &copy;
        Kursun& k = *copy.GetComponent<Kursun>();
        k.dusmana = aim;
        k.sapma = 0;
        k.uzaklik = uzaklik;
        return k;
    }
    GameObject& Find(const char* name) { return *game.GetEngine().Find(name); }
    RigidBody& Body() { return *bb.Get()->GetComponent<RigidBody>(); }

    // Declared first and therefore destroyed last: the engine is still there when bb lets go of
    // its object.
    GameHost game{kScene};
    GameObject* bbTemplate = nullptr;
    Ref<GameObject> bb;
};

TEST_F(KursunTest, SteersOntoTheAimPointForItsHomingTimeThenFalls) {
    Find("Engel").SetActive(false);
    GameObject& aim = Find("Nokta");
    Fire(0.5f, &aim);
    game.Step(1);
    Vec3 v = Body().Velocity();
    EXPECT_NEAR(v.x, 0, 1e-4) << "spread 0 aims straight";
    EXPECT_NEAR(v.z, 20, 1e-3);

    aim.GetTransform().SetPosition({20, 0, 20});
    game.Step(2);
    Vec3 toAim = (aim.GetTransform().Position() - bb->GetTransform().Position()).Normalized();
    EXPECT_NEAR(Vec3::Angle(Body().Velocity(), toAim), 0, 1) << "steers onto the moved aim point";
    EXPECT_NEAR(Body().Velocity().Length(), 20, 1e-2);

    // 1 + 2 + 24 = 27 frames, just short of the 0.5 s homing time; the next six make 33, just past
    // it.
    game.Step(24);  // 0.45 s
    EXPECT_FALSE(Body().UseGravity());
    game.Step(6);  // 0.55 s
    EXPECT_TRUE(Body().UseGravity());
    Vec3 before = Body().Velocity();
    // The aim point jumps to the other side, so steering that was still on would drag the sideways
    // speed towards negative x.
    aim.GetTransform().SetPosition({-20, 0, 20});
    game.Step(10);
    EXPECT_LT(Body().Velocity().y, before.y - 1) << "falls";
    EXPECT_NEAR(Body().Velocity().x, before.x, 1e-3) << "no more steering";
}

TEST_F(KursunTest, ASpreadOffsetsTheFirstDirectionByAtMostItsSizeOnEachAxis) {
    // No homing time, so the first direction is kept rather than steered straight next frame.
    Find("Engel").SetActive(false);
    GameObject& aim = Find("Nokta");
    for (float sapma : {0.0f, 1.0f, 1.0f, 1.0f, 1.0f}) {
        Fire(-1, &aim).sapma = sapma;
        game.Step(1);
        Vec3 v = Body().Velocity();
        // Where the first direction crosses the aim point's plane.
        Vec3 hit = v * (20 / v.z);
        // The BB starts at the origin, so scaling by 20 / v.z carries its direction to z = 20: a
        // velocity of (0.5, 0, 10) lands at (1, 0, 20), which is an offset of 1 on x.
        EXPECT_LE(std::abs(hit.x), sapma + 1e-4f);
        EXPECT_LE(std::abs(hit.y), sapma + 1e-4f);
        if (sapma > 0) {
            EXPECT_GT(std::abs(hit.x) + std::abs(hit.y), 0) << "the spread applies";
        }
        game.GetEngine().Destroy(*bb);
        game.Step(1);
    }
}

TEST_F(KursunTest, ContactsByTagOfTheOtherObject) {
    struct Case {
        const char* tag;
        bool withHealth;
        bool removed;
        const char* line;  // logged besides the other object's name
    };
    const Case cases[] = {
        {"dusman", true, true, "vurdumm"},
        {"dusman", false, false, "yokk"},
        {"Untagged", false, true, nullptr},
        {"git", false, false, nullptr},
    };
    GameObject* effect = MakeTemplate(game.GetEngine(), Json::parse(R"({"name": "Puf"})"));
    GameObject* sound = MakeTemplate(game.GetEngine(), Json::parse(R"({"name": "VurulmaSes"})"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.withHealth ? " with health" : ""));
        GameObject& wall = Find("Engel");
        wall.SetTag(c.tag);
        DusmanCan* health = c.withHealth ? &wall.AddComponent<DusmanCan>() : nullptr;
        Kursun& k = Fire(1, nullptr);
        k.duman = effect;
        k.vurulmaSes = sound;
        // The result is dropped on purpose: the lines read after the steps must come from this
        // shot alone.
        TakeLog(game);
        game.Step(20);  // 0.33 s: 6.6 units at 20 per second, through the wall at 3
        std::vector<std::string> log = TakeLog(game);
        EXPECT_TRUE(Contains(log, "Engel"));
        if (c.line) {
            EXPECT_TRUE(Contains(log, c.line));
        }
        EXPECT_EQ(!bb, c.removed);
        if (bb) {
            EXPECT_EQ(bb->Tag(), "Untagged");
            EXPECT_GT(bb->GetTransform().Position().z, 4) << "flies on through";
            game.GetEngine().Destroy(*bb);
        }
        if (health) {
            // The braces make a vector with the single element 25, so this demands exactly one hit
            // of 25, not just a total.
            EXPECT_EQ(health->hits, std::vector<float>{25});
            GameObject* hitSound = game.GetEngine().Find("VurulmaSes");
            ASSERT_TRUE(hitSound);
            Vec3 toPlayer = Find("Karakter").GetTransform().Position() - hitSound->GetTransform().Position();
            EXPECT_NEAR(Vec3::Angle(hitSound->GetTransform().Forward(), toPlayer), 0, 0.5);
            // The same wall serves each row, so its health component has to go before a row that
            // expects none.
            game.GetEngine().Destroy(*health);
        }
        EXPECT_EQ(game.GetEngine().Find("Puf") != nullptr, c.removed) << "the puff marks a removal";
        // 65 frames are about 1.08 s, enough for both effects to expire; a leftover copy would
        // also be found by the next row.
        game.Step(65);
        EXPECT_FALSE(game.GetEngine().Find("Puf")) << "effects last one second";
        EXPECT_FALSE(game.GetEngine().Find("VurulmaSes"));
    }
}

}  // namespace
