#include "PhysicsFixture.h"

namespace kestrova::testing {
namespace {

using Events = std::vector<std::string>;

// Ends itself on its first contact by switching its volume off and removing its object, as
// bullets do.
class EndOnContact final : public Component {
    KESTROVA_COMPONENT(EndOnContact)

public:
    void OnTriggerEnter(Collider& other) override {
        hits.push_back(other.Owner().Name());
        Owner().GetComponent<Collider>()->SetEnabled(false);
        GetEngine().Destroy(Owner());
    }
    std::vector<std::string> hits;
};

class TriggerTest : public PhysicsTest {
protected:
    // A walker (solid capsule with a kinematic body) and two trigger volumes on its way along +x.
    void SetUp() override {
        walker = &Level().CreateObject("walker");
        walker->AddComponent<CapsuleCollider>();
        walker->AddComponent<RigidBody>().SetKinematic(true);
        walkerLog = &walker->AddComponent<TriggerLog>();
        for (const char* name : {"posA", "posB"}) {
            GameObject& volume = Box(name, {name[3] == 'A' ? 3.0f : 6.0f, 1, 0}, {1, 2, 1}, true);
            logs.push_back(&volume.AddComponent<TriggerLog>());
        }
    }
    // Moves the walker by `dx` per step, `steps` times.
    void Walk(float dx, int steps) {
        for (int i = 0; i < steps; ++i) {
            walker->GetTransform().Translate({dx, 0, 0}, true);
            Step();
        }
    }

    GameObject* walker = nullptr;
    TriggerLog* walkerLog = nullptr;
    std::vector<TriggerLog*> logs;
};

TEST_F(TriggerTest, WalkThroughTwoVolumesReportsEnterAndExitOfEachToBothSides) {
    Walk(0.1f, 90);
    EXPECT_EQ(walkerLog->events, (Events{"enter posA", "exit posA", "enter posB", "exit posB"}));
    EXPECT_EQ(logs[0]->events, (Events{"enter walker", "exit walker"}));
    EXPECT_EQ(logs[1]->events, (Events{"enter walker", "exit walker"}));
}

TEST_F(TriggerTest, EnterIsReportedInTheStepThatReachesTheVolume) {
    // Capsule radius 0.5 at x = 1.9 is 0.1 short of the box face at 2.5; the next step overlaps.
    Walk(0.95f, 2);
    EXPECT_TRUE(walkerLog->events.empty());
    Walk(0.15f, 1);
    EXPECT_EQ(walkerLog->events, (Events{"enter posA"}));
    // Leaving: the exit comes in the step that separates them, not later.
    walker->GetTransform().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(walkerLog->events, (Events{"enter posA", "exit posA"}));
}

TEST_F(TriggerTest, SwitchedOffOrHiddenVolumeReportsItsExitThenNothing) {
    Walk(1.0f, 3);  // inside posA
    ASSERT_EQ(logs[0]->events, (Events{"enter walker"}));
    Collider* volumeA = logs[0]->Owner().GetComponent<Collider>();
    volumeA->SetEnabled(false);
    Step();
    EXPECT_EQ(walkerLog->events, (Events{"enter posA", "exit posA"}));
    walker->GetTransform().SetPosition({0, 0, 0});
    Walk(1.0f, 3);
    EXPECT_EQ(walkerLog->events, (Events{"enter posA", "exit posA"}));

    Walk(1.0f, 3);  // inside posB
    logs[1]->Owner().SetActive(false);
    Walk(0.0f, 1);
    EXPECT_EQ(walkerLog->events, (Events{"enter posA", "exit posA", "enter posB", "exit posB"}));
    // The hidden object's own components hear nothing.
    EXPECT_EQ(logs[1]->events, (Events{"enter walker"}));
}

TEST_F(TriggerTest, VolumesThatNeverMovedDoNotReportEachOther) {
    Box("overlapsA", {3, 1, 0}, {1, 1, 1});
    Step(3);
    EXPECT_TRUE(logs[0]->events.empty());
}

TEST_F(TriggerTest, CallbacksMayRemoveObjectsWhileReportsAreDelivered) {
    // Two bullets move into posA in the same step; each ends itself in its callback.
    std::vector<EndOnContact*> bullets;
    for (float z : {0.2f, -0.2f}) {
        GameObject& bullet = Sphere("bullet", {2.2f, 1, z}, 0.1f, true);
        bullets.push_back(&bullet.AddComponent<EndOnContact>());
    }
    Step();
    for (EndOnContact* b : bullets) {
        b->GetTransform().Translate({0.5f, 0, 0}, true);
        EXPECT_TRUE(b->hits.empty());
    }
    Step();
    EXPECT_EQ(engine.Find("bullet"), nullptr);
    EXPECT_EQ(logs[0]->events, (Events{"enter bullet", "enter bullet", "exit bullet", "exit bullet"}));
    Step();
    EXPECT_EQ(logs[0]->events.size(), 4u);
}

TEST_F(TriggerTest, ContinuousVolumeReportsAThinWallItJumpsOver) {
    Box("thinWall", {0, 1, 20}, {4, 4, 0.1f});
    // A bullet at 40 units per second covers 0.8 per step: from 19.6 it lands at 20.4, past the wall.
    for (bool continuous : {false, true}) {
        SCOPED_TRACE(continuous ? "continuous" : "discrete");
        GameObject& bullet = Sphere("bullet", {0, 1, 19.6f}, 0.05f, true);
        bullet.GetComponent<Collider>()->SetContinuous(continuous);
        auto& log = bullet.AddComponent<TriggerLog>();
        Step();
        bullet.GetTransform().Translate({0, 0, 0.8f}, true);
        Step();
        EXPECT_EQ(log.events.size() == 1 && log.events[0] == "enter thinWall", continuous);
        engine.Destroy(bullet);
        Step();
    }
}

}  // namespace
}  // namespace kestrova::testing
