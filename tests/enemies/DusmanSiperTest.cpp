/*
 * Checks who gets a cover slot when there is a tie, and how a held slot passes to the next
 * soldier. ExpectHeldBy and ExpectFree each compare the whole state of a slot, so a claim or
 * release that updates just part of it fails. Both tests step one frame for the first claims; the
 * second then makes the holder leave or die and checks the slot before and after further frames.
 */
#include <string>

#include "enemies/DusmanSiper.h"
#include "enemies/KitFixture.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

Json Slot(const std::string& name, Json position) {
    return {{"name", name},
            {"tag", "dusmanGit"},
            {"position", std::move(position)},
            {"components", Json::array({{{"type", "DusmanSiper"}}})}};
}

// A simple soldier that engages the player (at 0, 0, 30) at once.
Json Engaged() {
    return {{"sightRange", 100}, {"attackRange", 100}};
}

// The soldier must still exist, because its myId is read to compare with the text in isim.
void ExpectHeldBy(GameHost& game, const std::string& slot, const std::string& soldier) {
    EXPECT_EQ(game.Object(slot)["tag"], "dolu") << slot;
    EXPECT_EQ(game.Get(slot + ".DusmanSiper.doluMu"), true) << slot;
    EXPECT_EQ(game.Get(slot + ".DusmanSiper.isim"), std::to_string(AI(game, soldier).myId)) << slot;
    EXPECT_EQ(game.Get(soldier + ".DusmanAI.siperim"), slot) << soldier;
}

void ExpectFree(GameHost& game, const std::string& slot) {
    EXPECT_EQ(game.Object(slot)["tag"], "dusmanGit") << slot;
    EXPECT_EQ(game.Get(slot + ".DusmanSiper.doluMu"), false) << slot;
    EXPECT_EQ(game.Get(slot + ".DusmanSiper.isim"), "") << slot;
}

TEST(DusmanSiperTest, OfTwoSlotsAtTheSameDistanceTheOneListedFirstIsTaken) {
    EnemyScene scene;
    // Both slots are exactly 5 units from the soldier, so distance cannot decide and the order of
    // these two calls does.
    scene.Object(Slot("SiperA", {5, 0, 0})).Object(Slot("SiperB", {-5, 0, 0}));
    scene.Soldier("Asker", {0, 0, 0}, Engaged());
    GameHost game(scene.Text());
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(1);
    ExpectHeldBy(game, "SiperA", "Asker");
    ExpectFree(game, "SiperB");
}

TEST(DusmanSiperTest, ATakenSlotIsPassedByAndTakenAtOnceWhenItsHolderLeavesOrDies) {
    struct Case {
        const char* how;
        bool dies;
        int framesToTake;  // a dying holder's last frame still runs before it is removed
    } cases[] = {{"leaves", false, 1}, {"dies", true, 2}};
    for (const Case& c : cases) {
        EnemyScene scene;
        scene.Object(Slot("Siper", {0, 0, 4}));
        // Both soldiers are about 4.47 units from the slot, so neither is favoured by distance;
        // Birinci, added first, gets it.
        scene.Soldier("Birinci", {2, 0, 0}, Engaged()).Soldier("Ikinci", {-2, 0, 0}, Engaged());
        GameHost game(scene.Text());
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.Step(1);
        ExpectHeldBy(game, "Siper", "Birinci");
        EXPECT_EQ(game.Get("Ikinci.DusmanAI.siperim"), Json())
            << "the second soldier passes the taken slot by";
        // Further frames show that the waiting soldier does not take over a slot that is still
        // held.
        game.Step(10);
        ExpectHeldBy(game, "Siper", "Birinci");

        if (c.dies) {
            game.Call("Birinci.DusmanCan.DusmanHit", {1000});
        } else {
            // Disabled before the slot is released; while enabled, the AI would look for cover
            // again and could claim the same slot back.
            game.Set("Birinci.DusmanAI.enabled", false);
            game.Call("Birinci.DusmanAI.SiperBosalt");
        }
        // Checked before any frame runs, as the waiting soldier claims the slot soon after.
        ExpectFree(game, "Siper");
        game.Step(c.framesToTake);
        ExpectHeldBy(game, "Siper", "Ikinci");
        // Half a second more shows that the new claim lasts, also after the dead holder has been
        // removed.
        game.Step(30);
        ExpectHeldBy(game, "Siper", "Ikinci");
    }
}

}  // namespace
