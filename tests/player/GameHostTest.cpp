/*
 * Checks that GameHost starts a scene given as JSON text, keeps a plain object in place over two
 * steps and begins with no money stored.
 */
#include "game/GameHost.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

TEST(GameHostTest, RunsASceneGivenAsTextWithTheGameRegistered) {
    GameHost game(R"({"name": "tiny", "objects": [{"name": "Box", "position": [1, 2, 3]}]})");
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(2);
    EXPECT_EQ(game.Object("Box")["position"], Json::array({1.0, 2.0, 3.0}));
    EXPECT_EQ(game.Pref("para"), 0) << "a data folder of its own starts empty";
}

}  // namespace
