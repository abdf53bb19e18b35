/*
 * Loads a character on its own, without the shop, and checks that it dresses itself from the
 * stored numbers. The tests write the outfit's keys after the host has started but before the
 * first Step, then look at which models are active, which material they carry and what was logged.
 * The last test sets the walking animation going and compares the joints of a garment with those
 * of the rig.
 */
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

// Reads the object's own switch. Its answer is separate from activeInHierarchy, which other tests
// ask for when the parents matter too.
bool Active(GameHost& game, const std::string& path) {
    return game.Object(path)["active"].get<bool>();
}

// The player's model in the levels, and the menu character where a scene shows it without the shop.
TEST(KarakterGiysiTest, ACharacterWearsTheStoredOutfitAndBagsWithThePatternOnWornItemsOnly) {
    for (auto [file, root] :
         {std::pair{"KarakterModel", "karakterModel"}, {"menu/MenuKarakter", "MenuKarakter"}}) {
        SCOPED_TRACE(file);
        // The same small scene is built for both templates, so the checks below differ only in the
        // root's name.
        Json scene = {{"name", "giysi"}, {"objects", Json::array({{{"template", file}, {"name", root}}})}};
        GameHost game(scene.dump());
        ASSERT_TRUE(game.Started()) << game.StartError();
        for (auto [key, value] : {std::pair{"kBas", 23},
                                  {"kBeden", 4},
                                  {"kBacak", 2},
                                  {"kOnCanta", 2},
                                  {"kArkaCanta", 3},
                                  {"kMaterial", 2}}) {
            // These have to be stored before the first Step, in which the character puts its
            // outfit on.
            game.SetPref(key, value);
        }
        game.Step(1);
        const std::string r = std::string(root) + "/";
        const std::string head = r + "hips/spine/chest/neck/head/";
        EXPECT_TRUE(Active(game, head + "Bas23"));
        EXPECT_FALSE(Active(game, head + "Bas00"));
        EXPECT_TRUE(Active(game, r + "Beden04"));
        // Beden06 is what a new installation wears, so it must be off once another body is stored.
        EXPECT_FALSE(Active(game, r + "Beden06"));
        EXPECT_TRUE(Active(game, r + "Bacak02"));
        EXPECT_TRUE(Active(game, r + "hips/OnCanta2"));
        EXPECT_FALSE(Active(game, r + "hips/OnCanta0"));
        EXPECT_TRUE(Active(game, r + "hips/spine/chest/ArkaCanta3"));

        EXPECT_EQ(game.Get(r + "Beden04/m_hips/m_spine/karin.MeshRenderer.material"), "kamu_02");
        EXPECT_EQ(game.Get(r + "Bacak02/m_hips/kalca.MeshRenderer.material"), "kamu_02");
        EXPECT_EQ(game.Get(r + "hips/spine/chest/ArkaCanta3/canta.MeshRenderer.material"), "kamu_02");
        // Beden01 is not worn here, so it shows that pattern 2 reached the worn models alone.
        EXPECT_EQ(game.Get(r + "Beden01/m_hips/m_spine/karin.MeshRenderer.material"), "kamu_00")
            << "unlike the shop's try-on, items not worn keep their pattern";
        EXPECT_EQ(game.Get(head + "Bas10/bere.MeshRenderer.material"), "kamu_00");
    }
}

TEST(KarakterGiysiTest, AStoredNumberThatNamesNoItemWearsItemZeroAndIsReported) {
    GameHost game(kModelScene);
    ASSERT_TRUE(game.Started()) << game.StartError();
    // There are 8 bodies, numbered 0 to 7, so 99 lies past the end, and the pattern -1 lies before
    // the start. Both have to fall back to 0.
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
    // Nothing moves until this flag is set; the 20 frames after it give the walk time to carry the
    // foot away from its rest pose.
    game.GetEngine().Find("karakterModel")->GetComponent<Animator>()->SetBool("yuru", true);
    game.Step(20);
    const std::string rig = "karakterModel/hips/";
    const std::string garment = "karakterModel/Bacak00/m_hips/";
    const std::string foot = "upperLegL/lowerLegL/footL";
    const std::string mirrored = "m_upperLegL/m_lowerLegL/m_footL";
    Json real = game.Object(rig + foot)["position"];
    Json worn = game.Object(garment + mirrored)["position"];
    // Bacak01 is not worn, so its joints are not moved along and serve as the rest pose to compare
    // with.
    Json rest = game.Object("karakterModel/Bacak01/m_hips/" + mirrored)["position"];
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(worn[i].get<float>(), real[i].get<float>(), 1e-4) << i;
    }
    // Without this check a rig that never moved would pass the comparison above, since all the
    // copies start in the same pose.
    EXPECT_GT(std::abs(real[2].get<float>() - rest[2].get<float>()), 0.02f)
        << "the walk moved the foot away from the rest pose that a hidden garment keeps";
}

}  // namespace
}  // namespace kestrova
