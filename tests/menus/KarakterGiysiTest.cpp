#include <gtest/gtest.h>

#include <string>

#include "game/GameHost.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace kestrova {
namespace {

using test::GameHost;

// The player's model alone, as the levels place it.
const char* const kModelScene =
    R"({"name": "giysi", "objects": [{"template": "KarakterModel", "name": "karakterModel"}]})";
constexpr const char* kHead = "karakterModel/hips/spine/chest/neck/head/";

bool Active(GameHost& game, const std::string& path) {
    return game.Object(path)["active"].get<bool>();
}

TEST(KarakterGiysiTest, ALevelCharacterWearsTheStoredOutfitAndBagsWithThePatternOnWornItemsOnly) {
    GameHost game(kModelScene);
    ASSERT_TRUE(game.Started()) << game.StartError();
    for (auto [key, value] : {std::pair{"kBas", 23},
                              {"kBeden", 4},
                              {"kBacak", 2},
                              {"kOnCanta", 2},
                              {"kArkaCanta", 3},
                              {"kMaterial", 2}}) {
        game.SetPref(key, value);
    }
    game.Step(1);
    EXPECT_TRUE(Active(game, std::string(kHead) + "Bas23"));
    EXPECT_FALSE(Active(game, std::string(kHead) + "Bas00"));
    EXPECT_TRUE(Active(game, "karakterModel/Beden04"));
    EXPECT_FALSE(Active(game, "karakterModel/Beden06"));
    EXPECT_TRUE(Active(game, "karakterModel/Bacak02"));
    EXPECT_TRUE(Active(game, "karakterModel/hips/OnCanta2"));
    EXPECT_FALSE(Active(game, "karakterModel/hips/OnCanta0"));
    EXPECT_TRUE(Active(game, "karakterModel/hips/spine/chest/ArkaCanta3"));

    EXPECT_EQ(game.Get("karakterModel/Beden04/m_hips/m_spine/karin.MeshRenderer.material"), "kamu_02");
    EXPECT_EQ(game.Get("karakterModel/Bacak02/m_hips/kalca.MeshRenderer.material"), "kamu_02");
    EXPECT_EQ(game.Get("karakterModel/hips/spine/chest/ArkaCanta3/canta.MeshRenderer.material"), "kamu_02");
    EXPECT_EQ(game.Get("karakterModel/Beden01/m_hips/m_spine/karin.MeshRenderer.material"), "kamu_00")
        << "unlike the menu character, items not worn keep their pattern";
    EXPECT_EQ(game.Get(std::string(kHead) + "Bas10/bere.MeshRenderer.material"), "kamu_00");
}

TEST(KarakterGiysiTest, AStoredNumberThatNamesNoItemWearsItemZeroAndIsReported) {
    GameHost game(kModelScene);
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.SetPref("kBeden", 99);
    game.SetPref("kMaterial", -1);
    game.Step(1);
    EXPECT_TRUE(Active(game, "karakterModel/Beden00")) << "a character without a body would show its bones";
    EXPECT_EQ(game.Get("karakterModel.KarakterGiysi._materiaL"), 0);
    std::string log = game.Ok({{"cmd", "log"}})["lines"].dump();
    EXPECT_NE(log.find("stored kBeden = 99 names none of its 8 items"), std::string::npos) << log;
}

// Sleeves and trousers carry their own copy of the rig's chain; it has to follow the animated joints.
TEST(KarakterGiysiTest, GarmentsOverSeveralJointsFollowTheWalkingRig) {
    GameHost game(kModelScene);
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(1);
    game.GetEngine().Find("karakterModel")->GetComponent<Animator>()->SetBool("yuru", true);
    game.Step(20);
    const std::string rig = "karakterModel/hips/";
    const std::string garment = "karakterModel/Bacak00/m_hips/";
    const std::string foot = "upperLegL/lowerLegL/footL";
    const std::string mirrored = "m_upperLegL/m_lowerLegL/m_footL";
    Json real = game.Object(rig + foot)["position"];
    Json worn = game.Object(garment + mirrored)["position"];
    Json rest = game.Object("karakterModel/Bacak01/m_hips/" + mirrored)["position"];
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(worn[i].get<float>(), real[i].get<float>(), 1e-4) << i;
    }
    EXPECT_GT(std::abs(real[2].get<float>() - rest[2].get<float>()), 0.02f)
        << "the walk moved the foot away from the rest pose that a hidden garment keeps";
}

}  // namespace
}  // namespace kestrova
