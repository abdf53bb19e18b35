/*
 * Runs dynamic and kinematic bodies through whole fixed steps and compares the resulting positions
 * and velocities with values worked out by hand. Each test places its objects, changes a body, its
 * transform or the world, calls Step and then reads the state back. The expected numbers rest on
 * 50 steps per second, so 0.02 seconds per step, and on a gravity of 9.81 downwards.
 */
#include "PhysicsFixture.h"

namespace kestrova::testing {
namespace {

class RigidBodyTest : public PhysicsTest {
protected:
    RigidBody& Ball(Vec3 position) {
        GameObject& ball = Sphere("ball", position, 0.25f);
        return ball.AddComponent<RigidBody>();
    }
};

TEST_F(RigidBodyTest, VelocityIsIntegratedInFixedStepsAndGravityCanBeSwitched) {
    RigidBody& ball = Ball({0, 10, 0});
    ball.SetUseGravity(false);
    ball.SetVelocity({5, 0, 0});
    Step(50);  // one second of game time
    Vec3 p = ball.GetTransform().Position();
    EXPECT_NEAR(p.x, 5, 1e-3f);
    EXPECT_NEAR(p.y, 10, 1e-4f);

    // The fall starts with no vertical speed. The sum 1 + ... + 50 is 1275, so the drop is about
    // 5.003 and y ends near 4.997; the textbook half g t squared gives 4.905, which is outside the
    // tolerance.
    ball.SetUseGravity(true);
    Step(50);
    p = ball.GetTransform().Position();
    EXPECT_NEAR(p.x, 10, 1e-2f);
    // Semi-implicit Euler over 50 steps: 9.81 * 0.02^2 * (1 + ... + 50).
    EXPECT_NEAR(p.y, 10 - 9.81f * 0.0004f * 1275, 1e-2f);
    EXPECT_NEAR(ball.Velocity().y, -9.81f, 1e-3f);
}

TEST_F(RigidBodyTest, ChangingGravityKeepsTheVelocityTheBodyHasNow) {
    // The velocity last set from outside is (5, 0, 0); by now the body also falls.
    struct Case {
        const char* what;
        void (*change)(PhysicsWorld&, RigidBody&);
    };
    const Case cases[] = {
        {"gravity switched on again", [](PhysicsWorld&, RigidBody& b) { b.SetUseGravity(true); }},
        {"world gravity set again",
         [](PhysicsWorld& w, RigidBody&) {
             w.SetGravity({0, -9.81f, 0});
         }},
        {"rotation freeze set again", [](PhysicsWorld&, RigidBody& b) { b.SetFreezeRotation(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RigidBody& ball = Ball({0, 10, 0});
        ball.SetVelocity({5, 0, 0});
        // The change is repeated before every step. If it brought back the velocity last set from
        // outside, each step would fall only 0.0039 and y would end near 9.8 instead of 4.997.
        for (int i = 0; i < 50; ++i) {
            c.change(world, ball);
            Step();
        }
        Vec3 p = ball.GetTransform().Position();
        EXPECT_NEAR(p.x, 5, 1e-2f);
        EXPECT_NEAR(p.y, 10 - 9.81f * 0.0004f * 1275, 1e-2f);
        EXPECT_NEAR(ball.Velocity().y, -9.81f, 1e-3f);
        engine.Destroy(ball.Owner());
        Step();
    }
}

TEST_F(RigidBodyTest, DynamicBodyComesToRestOnAStaticFloor) {
    // The floor's top is at y = 0, so a ball of radius 0.25 rests with its centre at 0.25. The
    // fall takes about 0.75 of the 3 seconds, and the rest is for settling.
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    RigidBody& ball = Ball({0, 3, 0});
    Step(150);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.25f, 0.03f);
    EXPECT_NEAR(ball.Velocity().Length(), 0, 0.05f);
}

TEST_F(RigidBodyTest, PausedGameTimeRunsNoStep) {
    RigidBody& ball = Ball({0, 3, 0});
    engine.GetTime().SetTimeScale(0);
    Step(20);
    EXPECT_EQ(ball.GetTransform().Position().y, 3);
}

TEST_F(RigidBodyTest, SettingThePositionOfABodyTeleportsItAndKeepsItsVelocity) {
    RigidBody& ball = Ball({0, 3, 0});
    ball.SetUseGravity(false);
    ball.SetVelocity({0, 0, 10});
    Step();
    // The first step brought z to 0.2; this resets it to 0 and the next step adds 0.2 again. A
    // result of 0.4 would mean the old place survived, 0 that the velocity was lost.
    ball.GetTransform().SetPosition({100, 0, 0});
    Step();
    Vec3 p = ball.GetTransform().Position();
    EXPECT_NEAR(p.x, 100, 1e-4f);
    EXPECT_NEAR(p.z, 0.2f, 1e-4f);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({100, 10, 0.2f}, Vec3::Down(), hit));
    EXPECT_EQ(hit.object, &ball.Owner());
}

TEST_F(RigidBodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    GameObject& pusher = Box("pusher", {-2, 0.5f, 0}, {1, 1, 1});
    pusher.AddComponent<RigidBody>().SetKinematic(true);
    RigidBody& ball = Ball({0, 0.5f, 0});
    ball.SetUseGravity(false);
    for (int i = 0; i < 40; ++i) {
        pusher.GetTransform().Translate({0.1f, 0, 0}, true);
        Step();
    }
    // The pusher's front face ends at 2 + 0.5 = 2.5, so the ball's centre must lie beyond that.
    EXPECT_NEAR(pusher.GetTransform().Position().x, 2, 1e-4f);
    EXPECT_GT(ball.GetTransform().Position().x, 2.5f);
}

TEST_F(RigidBodyTest, RemovingTheBodyLeavesAStaticCollider) {
    RigidBody& ball = Ball({0, 3, 0});
    // Taken while the body still exists: the component goes, but its object and transform stay.
    Transform& placement = ball.GetTransform();
    Step(10);
    engine.Destroy(ball);
    Step();
    float y = placement.Position().y;
    EXPECT_LT(y, 3);
    Step(10);
    EXPECT_EQ(placement.Position().y, y);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 10, 0}, Vec3::Down(), hit));
    EXPECT_NEAR(hit.point.y, y + 0.25f, 1e-3f);
}

}  // namespace
}  // namespace kestrova::testing
