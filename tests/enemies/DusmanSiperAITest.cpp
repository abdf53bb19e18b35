/*
 * Checks that engaged soldiers claim cover slots, run to them, fire on arrival and give them up on
 * death, and that a soldier without a slot fires where it stands. A claim shows in three places
 * that must agree: the slot object's tag, the fields of its DusmanSiper, and siperim on the
 * soldier's AI. The shot counter atisSayisi, which starts at 6 and falls with firing, tells the
 * tests when a soldier has begun to shoot.
 */
#include <string>

#include "enemies/EnemyFixture.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

Json Slot(const std::string& name, Json position) {
    return {{"name", name},
            {"tag", "dusmanGit"},
            {"position", std::move(position)},
            {"components", Json::array({{{"type", "DusmanSiper"}}})}};
}

Vec3 PositionOf(GameHost& game, const std::string& name) {
    return game.GetEngine().Find(name)->GetTransform().Position();
}

TEST(DusmanAICoverTest, EngagedSoldiersTakeTheNearestFreeSlotsFireFromThemAndFreeThemOnDeath) {
    Json engaged = {{"sightRange", 100}, {"attackRange", 100}};
    GameHost game(EnemyScene()
                      .Object(Slot("Yakin", {6, 0, 0}))
                      .Object(Slot("Uzak", {-9, 0, 0}))
                      .Object(Slot("MenzilDisi", {0, 0, -60}))  // beyond the search's reach
                      .Soldier("Ilk", {0, 0, 0}, engaged)
                      .Soldier("Ikinci", {-1, 0, 0}, engaged)  // nearer to the taken slot
                      .Text());
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.SetPref("ilkMi", 1);
    game.Step(1);

    DusmanAI& ilk = AI(game, "Ilk");
    EXPECT_EQ(game.Object("Yakin")["tag"], "dolu");
    EXPECT_EQ(game.Get("Yakin.DusmanSiper.doluMu"), true);
    EXPECT_EQ(game.Get("Yakin.DusmanSiper.isim"), std::to_string(ilk.myId));
    // Ikinci stands at x = -1, 7 units from Yakin and 8 from Uzak, so it would have chosen Yakin
    // had Ilk not claimed it in the same frame.
    EXPECT_EQ(game.Get("Ikinci.DusmanAI.siperim"), "Uzak") << "a taken slot is passed by";
    EXPECT_EQ(game.Object("MenzilDisi")["tag"], "dusmanGit");
    EXPECT_EQ(ilk.atisSayisi, 6) << "no shot on the way to cover";

    // The first shot marks the arrival, as none is fired on the way. The limit is 360 frames, or 6
    // seconds.
    int arrived = StepUntil(game, 60 * 6, [&] { return AI(game, "Ilk").atisSayisi < 6; });
    ASSERT_GT(arrived, 0);
    EXPECT_LE(Vec3::Distance(PositionOf(game, "Ilk"), PositionOf(game, "Yakin")), 1.05f);
    // The slot is 6 units away and the run ends about 1 unit short of it, so 5 units at speed 4
    // take 1.25 s, or about 75 frames.
    EXPECT_NEAR(arrived * kFrame, (6 - 1) / 4.0f, 0.5f) << "runs there at 4 units per second";

    // No frame is stepped between this call and the checks, so the slot has to be released inside
    // the call itself.
    game.Call("Ilk.DusmanCan.DusmanHit", {100});
    EXPECT_EQ(game.Object("Yakin")["tag"], "dusmanGit") << "freed in the frame of the death";
    EXPECT_EQ(game.Get("Yakin.DusmanSiper.doluMu"), false);
    EXPECT_EQ(game.Get("Yakin.DusmanSiper.isim"), "");
    game.Step(2);
    EXPECT_EQ(game.Object("Yakin")["tag"], "dusmanGit") << "the dead soldier's last frame does not keep it";
    EXPECT_EQ(game.Get("Ikinci.DusmanAI.siperim"), "Uzak") << "a held slot is kept";
}

TEST(DusmanAICoverTest, WithNoSlotInReachASoldierFiresInPlaceUntilOneIsFreed) {
    GameHost game(EnemyScene().Object(Slot("Tek", {5, 0, 0})).Soldier("Acikta", {-4, 0, 0}).Text());
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.SetPref("ilkMi", 1);
    game.Step(1);
    // Taken by someone else as far as the search can tell; then the soldier engages.
    game.Set("Tek.DusmanSiper.doluMu", true);
    // Raised after the slot is marked, so the soldier's first search already finds it taken. The
    // flag alone has to be enough, since the test leaves the tag as it was.
    game.Set("Acikta.DusmanAI.attackRange", 100);
    game.Step(30);
    EXPECT_EQ(game.Get("Acikta.DusmanAI.siperim"), nullptr);
    EXPECT_LT(AI(game, "Acikta").atisSayisi, 6) << "fires where it stands";
    game.Set("Tek.DusmanSiper.doluMu", false);
    // A single frame suffices: a soldier firing in the open keeps looking for a slot.
    game.Step(1);
    EXPECT_EQ(game.Get("Acikta.DusmanAI.siperim"), "Tek");
}

}  // namespace
