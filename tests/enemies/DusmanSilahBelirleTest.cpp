/*
 * Checks how a soldier's weapon is chosen and what the choice passes on to its AI: the weapon
 * type, the fire rate and the muzzles that bullets leave from. ArmedSoldier hands one list of
 * weapon names to both Holder, which creates the models, and Choice, which lists their paths, so a
 * weapon's number is its position in that list. The tests set numbers by hand, let twelve soldiers
 * draw for themselves, and follow a shotgun soldier up to its first burst.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "enemies/DusmanKursun.h"
#include "enemies/DusmanSilahBelirle.h"
#include "enemies/KitFixture.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// The weapon holder of a soldier: the given catalogue templates in its hand, named as in the
// catalogue ("03_Keklik").
Json Holder(const std::vector<std::string>& weapons) {
    Json children = Json::array();
    for (const std::string& w : weapons) {
        // The explicit name makes the path predictable, for example Asker/Silahlar/02_Lodos, which
        // Choice and the tests build by hand.
        children.push_back({{"template", "weapons/" + w}, {"name", w}});
    }
    return {{"name", "Silahlar"}, {"position", {0.2, 1.3, 0.3}}, {"children", children}};
}

// Must receive the same soldier name and weapon list as the objects it refers to, since its paths
// are plain text joined from them.
Json Choice(const std::string& soldier, const std::vector<std::string>& weapons) {
    Json list = Json::array();
    for (const std::string& w : weapons) {
        list.push_back(soldier + "/Silahlar/" + w);
    }
    return {{"type", "DusmanSilahBelirle"}, {"silahlar", list}};
}

Json ArmedSoldier(const std::string& name, Json position, const std::vector<std::string>& weapons, Json ai) {
    return KitSoldier(name, std::move(position), std::move(ai), Json::array({Choice(name, weapons)}),
                      Json::array({Holder(weapons)}));
}

// The weapon number is the index in this list, not the digits in the name: 1 selects 02_Lodos and
// 2 selects 15_Akbaba.
const std::vector<std::string> kThree = {"03_Keklik", "02_Lodos", "15_Akbaba"};

TEST(DusmanSilahBelirleTest, AWeaponNumberEquipsThatModelAndTellsTheAIItsTypeAndMuzzles) {
    GameHost game(EnemyScene().Object(ArmedSoldier("Asker", {0, 0, 0}, kThree, Json::object())).Text());
    ASSERT_TRUE(game.Started()) << game.StartError();
    // The soldier draws a weapon for itself by the end of this frame; the calls below replace that
    // draw.
    game.Step(1);

    struct Case {
        int number;
        float silahTuru;
        const char* muzzle2;
    } cases[] = {{1, 2, "Asker/Silahlar/02_Lodos/SilahUcu2"}, {2, 3, nullptr}, {0, 0, nullptr}};
    // The case order matters: number 0 comes last, so 03_Keklik is the selection that the
    // out-of-range numbers below must leave unchanged.
    for (const Case& c : cases) {
        game.Call("Asker.DusmanSilahBelirle.SilahBelirle", {c.number});
        const std::string model = "Asker/Silahlar/" + kThree[static_cast<size_t>(c.number)];
        for (const std::string& w : kThree) {
            // Checked for all three models, so the previous choice must be switched off as well as
            // the new one switched on.
            EXPECT_EQ(game.Object("Asker/Silahlar/" + w)["active"], "Asker/Silahlar/" + w == model) << w;
        }
        EXPECT_EQ(game.Get("Asker.DusmanSilahBelirle.seciliSilah"), model);
        EXPECT_EQ(game.Get("Asker.DusmanSilahBelirle.silahOzellik"), model);
        EXPECT_EQ(game.Get("Asker.DusmanAI.kursunYeri"), model + "/SilahUcu");
        EXPECT_FLOAT_EQ(game.Get("Asker.DusmanAI.silahTuru").get<float>(), c.silahTuru);
        // Compared with the model's own value instead of a literal, so the test holds when the
        // catalogue's fire rates change.
        EXPECT_EQ(game.Get("Asker.DusmanAI.fireRate"), game.Get(model + ".SilahOzellik.fireRate"));
        // The extra muzzles are checked just for the model that has them; a null muzzle2 skips
        // both.
        if (c.muzzle2) {
            EXPECT_EQ(game.Get("Asker.DusmanAI.kursunYeri2"), c.muzzle2);
            EXPECT_EQ(game.Get("Asker.DusmanAI.kursunYeri3"), model + "/SilahUcu3");
        }
    }

    // The nearest numbers on either side of the valid range 0 to 2.
    for (int bad : {3, -1}) {
        game.Call("Asker.DusmanSilahBelirle.SilahBelirle", {bad});
        EXPECT_TRUE(LogHas(game, "DusmanSilahBelirle on \"Asker\": weapon number " + std::to_string(bad) +
                                     " is outside silahlar (3 models)"));
        EXPECT_EQ(game.Get("Asker.DusmanSilahBelirle.seciliSilah"), "Asker/Silahlar/03_Keklik")
            << "unchanged";
        EXPECT_TRUE(game.Object("Asker/Silahlar/03_Keklik")["active"].get<bool>());
    }
}

TEST(DusmanSilahBelirleTest, EveryModelCanBeDrawnAndTheAIsBurstFollowsTheDrawnType) {
    EnemyScene scene;
    for (int i = 0; i < 12; ++i) {
        std::string name = "Asker" + std::to_string(i);
        // Soldiers stand 3 units apart, from x = -18 to 15, so their bodies do not overlap.
        scene.Object(ArmedSoldier(name, {static_cast<float>(i * 3 - 18), 0, -20}, {"03_Keklik", "02_Lodos"},
                                  Json::object()));
    }
    GameHost game(scene.Text());
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(1);
    int rifles = 0;
    int shotguns = 0;
    for (int i = 0; i < 12; ++i) {
        DusmanAI& ai = AI(game, "Asker" + std::to_string(i));
        // The burst count must come from the field that belongs to the drawn type; a count left
        // over from before the draw would not match.
        if (ai.silahTuru == DusmanAI::kTuruPompali) {
            ++shotguns;
            EXPECT_EQ(ai.atisSayisi, ai.pompaliAtisSayi);
        } else {
            ++rifles;
            EXPECT_EQ(ai.atisSayisi, ai.arAtisSayi);
        }
    }
    // With two equally likely weapons and independent draws, twelve equal ones would turn up about
    // once in 2048 runs.
    EXPECT_GT(rifles, 0);
    EXPECT_GT(shotguns, 0);
}

TEST(DusmanSilahBelirleTest, AShotgunSoldierFiresThreeBulletsFromItsThreeMuzzles) {
    // Both ranges exceed the distance to the player, so the soldier can engages him from where it
    // stands, and mermi gives it the bullet to fire.
    Json ai = {{"sightRange", 100}, {"attackRange", 100}, {"mermi", {{"template", "enemies/DusmanMermi"}}}};
    GameHost game(EnemyScene().Object(ArmedSoldier("Asker", {0, 0, 0}, {"02_Lodos"}, ai)).Text());
    ASSERT_TRUE(game.Started()) << game.StartError();
    // Stops in the first frame that has any bullet, so finding three below means they were fired
    // in the same frame.
    ASSERT_GT(StepUntil(game, 30, [&] { return !WithComponent(game, "DusmanKursun").empty(); }), 0);

    std::vector<GameObject*> bullets = WithComponent(game, "DusmanKursun");
    // An ASSERT, because the indexes 0 to 2 are read below.
    ASSERT_EQ(bullets.size(), 3u);
    std::vector<float> spreads;
    for (GameObject* b : bullets) {
        spreads.push_back(b->GetComponent<DusmanKursun>()->sapma);
    }
    // Sorted so that the test does not depend on the order in which bullets are found; the
    // smallest spread then comes first.
    std::sort(spreads.begin(), spreads.end());
    EXPECT_FLOAT_EQ(spreads[0], 0.04f) << "the main bullet";
    EXPECT_FLOAT_EQ(spreads[1], 0.05f);
    EXPECT_FLOAT_EQ(spreads[2], 0.05f);
    std::vector<Vec3> muzzles;
    for (const char* m : {"SilahUcu", "SilahUcu2", "SilahUcu3"}) {
        muzzles.push_back(
            game.GetEngine().Find(std::string("Asker/Silahlar/02_Lodos/") + m)->GetTransform().Position());
    }
    for (GameObject* b : bullets) {
        Vec3 p = b->GetTransform().Position();
        // The tight tolerance works because the bullets are looked at in the frame they appear,
        // before they have travelled.
        EXPECT_TRUE(std::any_of(muzzles.begin(), muzzles.end(),
                                [&](Vec3 m) { return Vec3::Distance(m, p) < 1e-4f; }));
    }

    // Side by side, the pellets do not end one another, nor on the shooter's own body.
    game.Step(3);
    EXPECT_EQ(WithComponent(game, "DusmanKursun").size(), 3u);
}

}  // namespace
