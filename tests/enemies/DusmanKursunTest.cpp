#include <string>
#include <string_view>
#include <vector>

#include "enemies/DusmanKursun.h"
#include "enemies/KitFixture.h"
#include "platform/core/Reflector.h"
#include "platform/core/TemplateStore.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// Stands in for the player's health, which the bullet finds by its type name: records the damage.
class KarakterCanYerine final : public Component {
public:
    std::string_view TypeName() const override { return "KarakterCan"; }
    void Reflect(Reflector& r) override { r.Method("Hasar", &KarakterCanYerine::Hasar); }
    void Hasar(float hasar) { hits.push_back(hasar); }

    // One entry for each call, so a test can check the amount and the number of hits in a single
    // comparison.
    std::vector<float> hits;
};

// Stands in for the player component, whose centre object the bullet aims at (read by name).
class KarakterYerine final : public Component {
public:
    std::string_view TypeName() const override { return "Karakter"; }
    void Reflect(Reflector& r) override { r.Field("KarakterMerkezi", KarakterMerkezi); }

    Ref<GameObject> KarakterMerkezi;
};

// Something across the bullet's path, 3 units ahead, with the tag under test.
std::string TargetScene(const std::string& tag) {
    // Centred at z = 3 and 0.5 deep, so the face towards the bullet is at 3 - 0.25 = 2.75, the
    // value the pellet's position is compared with.
    Json target = {{"name", "Engel"},
                   {"tag", tag},
                   {"position", {0, 1, 3}},
                   {"components", Json::array({{{"type", "BoxCollider"}, {"size", {2, 2, 0.5}}}})}};
    return PlainScene(Json::array({target}));
}

// The content's bullet at (0, 1, 0) facing +z, as an AI makes one; unless `aims`, made to fly
// along that direction.
DusmanKursun& Shoot(GameHost& game, bool aims = false) {
    std::string error;
    GameObject* original = game.GetEngine().Templates().Get("enemies/DusmanMermi", error);
    EXPECT_TRUE(original) << error;
    GameObject& copy = game.GetEngine().Instantiate(*original, Vec3{0, 1, 0}, Quat::Identity());
    DusmanKursun& bullet = *copy.GetComponent<DusmanKursun>();
    // No frame has run since the copy was made, so the target is gone before the bullet can aim at
    // it. Callers use the same gap to set sapma or hiz on the returned reference.
    if (!aims) {
        bullet.dusmana = nullptr;
    }
    return bullet;
}

TEST(DusmanKursunTest, ABulletEndsOnWhateverItTouchesLeavingOnePelletAndOnePuffForASecond) {
    // A wall, the ground, another soldier, a player volume without the player's health.
    for (const char* tag : {"Untagged", "yer", "dusman", "Player"}) {
        // A fresh host for each tag keeps the counts below from including leftovers of the
        // previous bullet.
        GameHost game(TargetScene(tag));
        ASSERT_TRUE(game.Started()) << game.StartError();
        // The Ref turns empty when the bullet is destroyed, which a plain reference could not
        // tell; the reference from Shoot must not be used after that.
        Ref<GameObject> bullet = &Shoot(game).Owner();
        int frames = StepUntil(game, 30, [&] { return !bullet; });
        // StepUntil returns -1 when the frames run out, so a positive number means the bullet
        // really ended.
        EXPECT_GT(frames, 0) << tag;
        EXPECT_EQ(CountNamed(game, "DusenMermi"), 1u) << tag;
        EXPECT_EQ(CountNamed(game, "MermiDumani"), 1u) << tag;
        GameObject* pellet = game.GetEngine().Find("DusenMermi");
        ASSERT_TRUE(pellet);
        EXPECT_NEAR(pellet->GetTransform().Position().z, 2.75, 0.7) << "where the bullet met the near face";
        EXPECT_EQ(pellet->GetTransform().Rotation(), Quat::Identity());
        // This line is logged when the player's health takes a hit. The "Player" case has the tag
        // but no health component, so it stays silent too.
        EXPECT_FALSE(LogHas(game, "vurdumm")) << tag;
        // 61 frames of 1/60 s are about 1.017 s, just past the second that the pellet and the puff
        // last.
        game.Step(61);
        EXPECT_EQ(CountNamed(game, "DusenMermi"), 0u) << tag;
        EXPECT_EQ(CountNamed(game, "MermiDumani"), 0u) << tag;
    }
}

TEST(DusmanKursunTest, ABulletPassesTriggerVolumesThatAreNotThePlayersAndEndsOnTheWallBehind) {
    // A position marker, the player's proximity sphere, a corpse: trigger volumes on the way.
    Json scene = Json::parse(TargetScene("Untagged"));
    // The three spheres share one centre and span z = 0.9 to 2.1. A bullet ended on entering them
    // would leave its pellet near 0.9, well short of 2.05, the lowest position accepted below.
    for (const char* tag : {"git", "Untagged", "oluDusman"}) {
        scene["objects"].push_back(
            {{"name", std::string("Hacim_") + tag},
             {"tag", tag},
             {"position", {0, 1, 1.5}},
             {"components",
              Json::array({{{"type", "SphereCollider"}, {"radius", 0.6}, {"isTrigger", true}}})}});
    }
    GameHost game(scene.dump());
    ASSERT_TRUE(game.Started()) << game.StartError();
    Ref<GameObject> bullet = &Shoot(game).Owner();
    ASSERT_GT(StepUntil(game, 30, [&] { return !bullet; }), 0);
    GameObject* pellet = game.GetEngine().Find("DusenMermi");
    ASSERT_TRUE(pellet);
    EXPECT_NEAR(pellet->GetTransform().Position().z, 2.75, 0.7) << "ended on the wall, not on a volume";
}

// The player 10 units ahead with his centre 1.2 above his feet, nothing in between.
std::string PlayerScene() {
    Json player = {{"name", "Karakter"},
                   {"position", {0, 0, 10}},
                   {"children", Json::array({{{"name", "Merkez"}, {"position", {0, 1.2, 0}}}})}};
    return PlainScene(Json::array({player}));
}

TEST(DusmanKursunTest, ABulletAimsAtThePlayersCentreAsItWasAndEachDrawsItsOwnDeviation) {
    GameHost game(PlayerScene());
    ASSERT_TRUE(game.Started()) << game.StartError();
    GameObject& player = *game.GetEngine().Find("Karakter");
    // Added after the start but before the shot, so the bullet finds the component when it takes
    // its aim on the first step.
    player.AddComponent<KarakterYerine>().KarakterMerkezi = game.GetEngine().Find("Karakter/Merkez");

    DusmanKursun& straight = Shoot(game, /*aims=*/true);
    straight.sapma = 0;
    game.Step(1);
    // From (0, 1, 0) to (0, 1.2, 10) the aim rises by about 1.1 degrees, so a bullet aimed at the
    // player's feet or flying level would fail the 0.01 degree limit.
    Vec3 aim = (Vec3{0, 1.2f, 10} - Vec3{0, 1, 0}).Normalized();
    EXPECT_LT(Vec3::Angle(straight.GetTransform().Forward(), aim), 1e-2f);
    // The "@" form addresses the bullet by its id, and the field reads back as the path of the
    // object aimed at.
    EXPECT_EQ(game.Get(std::string("@") + std::to_string(straight.Owner().Id()) + ".DusmanKursun.dusmana"),
              "Karakter/Merkez");
    // Seen from the muzzle, this moves the player about 17 degrees to the side, so a bullet that
    // followed him would turn far beyond the limit.
    player.GetTransform().SetPosition({3, 0, 10});
    game.Step(6);
    EXPECT_LT(Vec3::Angle(straight.GetTransform().Forward(), aim), 1e-2f) << "it does not follow him";

    std::vector<Vec3> directions;
    for (int i = 0; i < 3; ++i) {
        DusmanKursun& spread = Shoot(game, true);
        spread.sapma = 0.05f;
        game.Step(1);
        // Copied by value after one frame, so the comparison does not depend on the bullet living
        // on.
        directions.push_back(spread.GetTransform().Forward());
    }
    // The centre is a child of the player and moved along with him, so these bullets aim at x = 3.
    Vec3 toCentre = (Vec3{3, 1.2f, 10} - Vec3{0, 1, 0}).Normalized();
    for (size_t i = 0; i < directions.size(); ++i) {
        EXPECT_GT(Vec3::Angle(directions[i], toCentre), 1e-3f);
        EXPECT_LT(Vec3::Angle(directions[i], toCentre), 20.0f);
        // The wrap-around index compares 0 with 1, 1 with 2 and 2 with 0, which covers every pair
        // of the three.
        EXPECT_GT(Vec3::Angle(directions[i], directions[(i + 1) % 3]), 1e-3f) << "a draw of its own";
    }
}

TEST(DusmanKursunTest, ABulletHurtsThePlayerOnceAndEndsOnHisHitVolume) {
    GameHost game(TargetScene("Player"));
    ASSERT_TRUE(game.Started()) << game.StartError();
    // Added to the object that carries the collider, which makes this target differ from the
    // "Player" volume without health in the first test.
    KarakterCanYerine& health = game.GetEngine().Find("Engel")->AddComponent<KarakterCanYerine>();
    Ref<GameObject> bullet = &Shoot(game).Owner();
    EXPECT_GT(StepUntil(game, 30, [&] { return !bullet; }), 0);
    // Extra frames after the bullet has gone give a second hit the chance to show up in the list.
    game.Step(5);
    EXPECT_EQ(health.hits, std::vector<float>{5}) << "the template's damage, once";
    size_t vurdumm = 0;
    // LogHas tells only whether a text occurs, so the lines are counted here, each compared as a
    // whole.
    for (const std::string& line : game.GetEngine().GetLog().Pending()) {
        vurdumm += line == "vurdumm" ? 1 : 0;
    }
    EXPECT_EQ(vurdumm, 1u);
    EXPECT_EQ(CountNamed(game, "DusenMermi"), 1u);
    EXPECT_EQ(CountNamed(game, "MermiDumani"), 1u);
}

TEST(DusmanKursunTest, ABulletWithoutSpeedStaysAndAsksForOne) {
    GameHost game(TargetScene("Untagged"));
    ASSERT_TRUE(game.Started()) << game.StartError();
    DusmanKursun& bullet = Shoot(game);
    // Set before the first step, so the bullet never moves and its position can be compared
    // exactly.
    bullet.hiz = 0;
    game.Step(10);
    EXPECT_EQ(bullet.GetTransform().Position(), Vec3(0, 1, 0));
    EXPECT_TRUE(LogHas(game, "Hız ver"));
}

}  // namespace
