#include <string>

#include "enemies/DusmanKursun.h"
#include "enemies/KitFixture.h"
#include "platform/core/TemplateStore.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// Something across the bullet's path, 3 units ahead, with the tag under test.
std::string TargetScene(const std::string& tag) {
    Json target = {{"name", "Engel"},
                   {"tag", tag},
                   {"position", {0, 1, 3}},
                   {"components", Json::array({{{"type", "BoxCollider"}, {"size", {2, 2, 0.5}}}})}};
    return PlainScene(Json::array({target}));
}

// The content's bullet at (0, 1, 0) facing +z, made not to aim, as an AI makes one.
DusmanKursun& Shoot(GameHost& game) {
    std::string error;
    GameObject* original = game.GetEngine().Templates().Get("enemies/DusmanMermi", error);
    EXPECT_TRUE(original) << error;
    GameObject& copy = game.GetEngine().Instantiate(*original, Vec3{0, 1, 0}, Quat::Identity());
    DusmanKursun& bullet = *copy.GetComponent<DusmanKursun>();
    bullet.dusmana = nullptr;
    return bullet;
}

TEST(DusmanKursunTest, ABulletEndsOnWhateverItTouchesLeavingOnePelletAndOnePuffForASecond) {
    // A wall, the ground, another soldier, a player volume without the player's health.
    for (const char* tag : {"Untagged", "yer", "dusman", "Player"}) {
        GameHost game(TargetScene(tag));
        ASSERT_TRUE(game.Started()) << game.StartError();
        Ref<GameObject> bullet = &Shoot(game).Owner();
        int frames = StepUntil(game, 30, [&] { return !bullet; });
        EXPECT_GT(frames, 0) << tag;
        EXPECT_EQ(CountNamed(game, "DusenMermi"), 1u) << tag;
        EXPECT_EQ(CountNamed(game, "MermiDumani"), 1u) << tag;
        GameObject* pellet = game.GetEngine().Find("DusenMermi");
        ASSERT_TRUE(pellet);
        EXPECT_NEAR(pellet->GetTransform().Position().z, 2.75, 0.7) << "where the bullet met the near face";
        EXPECT_EQ(pellet->GetTransform().Rotation(), Quat::Identity());
        EXPECT_FALSE(LogHas(game, "vurdumm")) << tag;
        game.Step(61);
        EXPECT_EQ(CountNamed(game, "DusenMermi"), 0u) << tag;
        EXPECT_EQ(CountNamed(game, "MermiDumani"), 0u) << tag;
    }
}

TEST(DusmanKursunTest, ABulletWithoutSpeedStaysAndAsksForOne) {
    GameHost game(TargetScene("Untagged"));
    ASSERT_TRUE(game.Started()) << game.StartError();
    DusmanKursun& bullet = Shoot(game);
    bullet.hiz = 0;
    game.Step(10);
    EXPECT_EQ(bullet.GetTransform().Position(), Vec3(0, 1, 0));
    EXPECT_TRUE(LogHas(game, "Hız ver"));
}

}  // namespace
