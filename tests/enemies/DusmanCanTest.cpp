/*
 * Damages soldiers through DusmanHit and checks what follows: the kill count and money in the
 * stored preferences, the corpse tagged "oluDusman" in place of the soldier, a juggernaut's health
 * bar and the alarm a corpse raises. Every test first calls StartWithMoney, so money starts at 100
 * and each kill adds 20. The hit takes effect within the call, but tags and payments are checked
 * after a further frame.
 */
#include <vector>

#include "enemies/EnemyFixture.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

size_t CountTag(GameHost& game, const std::string& tag) {
    return game.Ok({{"cmd", "find"}, {"tag", tag}})["objects"].size();
}

// A game whose money display has run its first set-up (no first-run grant) with 100 money.
void StartWithMoney(GameHost& game) {
    ASSERT_TRUE(game.Started()) << game.StartError();
    // Both values must be stored before the first Step, because the set-up that reads them runs in
    // that frame.
    game.SetPref("ilkMi", 1);
    game.SetPref("para", 100);
    game.Step(1);
}

TEST(DusmanCanTest, ADeathCountsOneKillPaysTwentyAndLeavesOneCorpseHoweverManyHitsArrive) {
    struct Case {
        std::vector<float> hits;  // all within one frame
        bool dies;
    } cases[] = {
        {{100}, true},       // exactly the remaining health kills
        {{99.5f}, false},    // 0.5 left lives
        {{100, 100}, true},  // two lethal hits in one frame: one death
        {{60, 30, 20}, true},
    };
    // In the last case 60 and 30 leave 10 health and the hit of 20 goes past zero, so only the
    // third hit kills.
    for (const Case& c : cases) {
        GameHost game(EnemyScene().Soldier("Asker", {0, 0, 0}).Text());
        StartWithMoney(game);
        for (float hit : c.hits) {
            game.Call("Asker.DusmanCan.DusmanHit", {hit});
        }
        // Already set before the next frame. A second lethal hit in the same frame must find the
        // death done, or {100, 100} would pay 40 instead of 20.
        EXPECT_EQ(Can(game, "Asker").birkezOlme, c.dies);
        game.Step(1);
        EXPECT_EQ(CountTag(game, "dusman"), c.dies ? 0u : 1u);
        EXPECT_EQ(CountTag(game, "oluDusman"), c.dies ? 1u : 0u);
        EXPECT_EQ(game.Pref("killSayi"), c.dies ? 1 : 0);
        EXPECT_EQ(game.Pref("para"), c.dies ? 120 : 100);
        EXPECT_EQ(game.Get("KarakterHepsi/SistemKontrol.ParaKontrol.para"), c.dies ? 120 : 100);
    }
}

TEST(DusmanCanTest, KillsAddUpAndTheCorpseLiesWhereTheSoldierFell) {
    GameHost game(EnemyScene().Soldier("Bir", {3, 0, 0}).Soldier("Iki", {-3, 0, 2}).Text());
    StartWithMoney(game);
    game.SetPref("killSayi", 4);
    // Read before the hit, since the soldier is gone once the corpse lies there.
    Vec3 fell = game.GetEngine().Find("Iki")->GetTransform().Position();
    game.Call("Bir.DusmanCan.DusmanHit", {150});
    game.Call("Iki.DusmanCan.DusmanHit", {150});
    game.Step(1);
    EXPECT_EQ(game.Pref("killSayi"), 6);
    EXPECT_EQ(game.Pref("para"), 140);
    std::vector<GameObject*> corpses = game.GetEngine().FindAllWithTag("oluDusman");
    ASSERT_EQ(corpses.size(), 2u);
    EXPECT_LT(Vec3::Distance(corpses[1]->GetTransform().Position(), fell), 1e-4f);
}

TEST(DusmanCanTest, JuggernautBarShowsTheHealthLeftAndNeverTurnsNegative) {
    Json bar = Json::array({{{"name", "CanBar"}, {"position", {0, 2.2, 0}}}});
    GameHost game(EnemyScene()
                      .Soldier("Dev", {0, 0, 0}, Json::object(),
                               {{"juggernoat", true}, {"dusmanCanDepo", 100}, {"canBar", "Dev/CanBar"}}, bar)
                      .Text());
    StartWithMoney(game);
    game.Call("Dev.DusmanCan.DusmanHit", {40});
    // 60 of 100 health is left, so the bar is scaled to 0.6. The next hit would take the health to
    // -40, and the scale must stop at 0.
    EXPECT_EQ(game.Get("Dev/CanBar.localScale"), Json::array({0.6f, 1.0, 1.0}));
    game.Call("Dev.DusmanCan.DusmanHit", {100});
    EXPECT_EQ(game.Get("Dev/CanBar.localScale"), Json::array({0.0, 1.0, 1.0}));
}

TEST(DusmanCanTest, ATargetCountsAndPaysButItsDeathTemplateStays) {
    GameHost game(EnemyScene().Soldier("Hedef", {0, 0, 0}, Json::object(), {{"hedef", true}}).Text());
    StartWithMoney(game);
    game.Call("Hedef.DusmanCan.DusmanHit", {100});
    // Five seconds are enough to show that the death object is not removed after a while.
    game.Step(60 * 5);
    EXPECT_EQ(game.Pref("killSayi"), 1);
    EXPECT_EQ(game.Pref("para"), 120);
    EXPECT_EQ(CountTag(game, "oluDusman"), 1u);
}

TEST(DusmanCanTest, ACorpseAlarmsASmartSoldierNearbyAfterItsAlarmCountdown) {
    GameHost game(EnemyScene()
                      .Soldier("Olen", {0, 0, 0})
                      .Soldier("Zeki", {3, 0, 0}, {{"zekiMi", true}})
                      .Soldier("Saf", {-3, 0, 0}, {{"sightRange", 0}, {"attackRange", 0}})
                      .Text());
    StartWithMoney(game);
    game.Call("Olen.DusmanCan.DusmanHit", {100});
    game.Step(1);
    ASSERT_EQ(CountTag(game, "oluDusman"), 1u);
    // The corpse exists after the previous frame and raises its first alarm in this one.
    game.Step(1);
    EXPECT_TRUE(AI(game, "Zeki").sesFarketme) << "the notice comes at once";
    EXPECT_FALSE(AI(game, "Zeki").gorme);
    // A smart soldier's idle memory keeps its countdown at 5 s; one call per frame runs it down.
    int engaged = StepUntil(game, 60 * 6, [&] { return AI(game, "Zeki").gorme; });
    EXPECT_NEAR(engaged * kFrame, 5, 0.05f);
    EXPECT_EQ(AI(game, "Zeki").playerKonumu, Vec3(0, 0, 30));
    // Saf stands as far from the corpse as Zeki, 3 units, so distance is not what keeps it
    // unaware.
    EXPECT_FALSE(AI(game, "Saf").sesFarketme) << "a simple soldier does not notice corpses";
}

}  // namespace
