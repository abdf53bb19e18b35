#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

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

// Writes "<own name> enter|exit <other name>" into a list the test owns, so what an object heard
// can be read after it is gone.
class Journal final : public Component {
    KESTROVA_COMPONENT(Journal)

public:
    void OnTriggerEnter(Collider& other) override { Write("enter", other); }
    void OnTriggerExit(Collider& other) override { Write("exit", other); }
    std::shared_ptr<Events> out;  // shared: the last reports may come while the engine ends

private:
    void Write(const char* what, Collider& other) {
        out->push_back(Owner().Name() + " " + what + " " + other.Owner().Name());
    }
};

// Runs a call in its next Update, as game code does, after that frame's physics step.
class RunInUpdate final : public Component {
    KESTROVA_COMPONENT(RunInUpdate)

public:
    void Update() override {
        if (call) {
            std::exchange(call, nullptr)();
        }
    }
    std::function<void()> call;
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

    // A kinematic capsule writing to `journal`.
    GameObject& Mover(Scene& scene, const std::string& name, Vec3 position) {
        GameObject& object = scene.CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<CapsuleCollider>();
        object.AddComponent<RigidBody>().SetKinematic(true);
        object.AddComponent<Journal>().out = journalStore;
        return object;
    }
    // A 2-unit trigger cube writing to `journal`.
    GameObject& Volume(Scene& scene, const std::string& name, Vec3 position, Transform* parent = nullptr) {
        GameObject& object = scene.CreateObject(name, parent);
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<BoxCollider>();
        box.SetSize({2, 2, 2});
        box.SetTrigger(true);
        object.AddComponent<Journal>().out = journalStore;
        return object;
    }

    GameObject* walker = nullptr;
    TriggerLog* walkerLog = nullptr;
    std::shared_ptr<Events> journalStore = std::make_shared<Events>();
    Events& journal = *journalStore;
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

TEST_F(TriggerTest, DestroyedColliderEndsItsPairsAtOnceWithExitsOnlyToTheSidesThatLiveOn) {
    struct Case {
        const char* what;
        void (*remove)(Engine&, GameObject& mover, GameObject& volume);
        Events heard;
    };
    const Case cases[] = {
        {"volume object removed",
         [](Engine& e, GameObject&, GameObject& v) { e.Destroy(v); },
         {"mover exit vol"}},
        {"volume component removed, its object stays",
         [](Engine& e, GameObject&, GameObject& v) { e.Destroy(*v.GetComponent<Collider>()); },
         {"mover exit vol", "vol exit mover"}},
        {"mover removed", [](Engine& e, GameObject& m, GameObject&) { e.Destroy(m); }, {"vol exit mover"}},
        {"both removed in one frame",
         [](Engine& e, GameObject& m, GameObject& v) {
             e.Destroy(v);
             e.Destroy(m);
         },
         {}},
        {"volume's parent removed",
         [](Engine& e, GameObject&, GameObject& v) { e.Destroy(v.GetTransform().Parent()->Owner()); },
         {"mover exit vol"}},
        {"volume switched off, then removed in the same frame",
         [](Engine& e, GameObject&, GameObject& v) {
             v.GetComponent<Collider>()->SetEnabled(false);
             e.Destroy(v);
         },
         {"mover exit vol"}},
    };
    auto& runner = Level().CreateObject("runner").AddComponent<RunInUpdate>();
    float z = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        z += 10;
        GameObject& room = Level().CreateObject("room");
        GameObject& mover = Mover(Level(), "mover", {0, 0, z - 3});
        GameObject& volume = Volume(Level(), "vol", {0, 1, z}, &room.GetTransform());
        mover.GetTransform().SetPosition({0, 0, z});
        Step();
        ASSERT_EQ(journal, (Events{"mover enter vol", "vol enter mover"}));
        journal.clear();

        runner.call = [&] { c.remove(engine, mover, volume); };
        Step();  // removals at the end of this frame
        EXPECT_EQ(journal, c.heard);
        journal.clear();
        if (GameObject* left = engine.Find("mover")) {
            left->GetTransform().SetPosition({0, 0, z - 3});
        }
        Step(2);
        EXPECT_TRUE(journal.empty()) << journal.front();
        for (const char* name : {"mover", "vol", "room"}) {
            if (GameObject* object = engine.Find(name)) {
                engine.Destroy(*object);
            }
        }
        Step();
        journal.clear();
    }
}

TEST_F(TriggerTest, SceneChangeEndsOldPairsWithoutReportsIntoTheOldOrTheNewScene) {
    Scene& old = Level();
    GameObject& keeper = Mover(old, "keeper", {20, 0, 0});
    engine.KeepObjectAcrossScenes(keeper);
    Volume(old, "oldVolume", {20, 1, 0});
    GameObject& switchedOff = Volume(old, "switchedOff", {20, 1, 0.5f});
    Mover(old, "oldMover", {30, 0, 0});
    Volume(old, "oldVolume2", {30, 1, 0});
    keeper.GetTransform().Translate({0, 0.01f, 0}, true);
    old.Find("oldMover")->GetTransform().Translate({0, 0.01f, 0}, true);
    Step();
    ASSERT_EQ(journal.size(), 6u);
    journal.clear();
    // An exit still queued when the scene goes is delivered once, like the others.
    switchedOff.GetComponent<Collider>()->SetEnabled(false);

    auto next = std::make_unique<Scene>(engine, Scene::Kind::kLevel, "next");
    Volume(*next, "newVolume", {20, 1, 0});
    engine.Scenes().Replace(std::move(next));
    std::sort(journal.begin(), journal.end());
    EXPECT_EQ(journal, (Events{"keeper exit oldVolume", "keeper exit switchedOff"}));
    journal.clear();

    keeper.GetTransform().Translate({0, 0.01f, 0}, true);
    Step(3);
    EXPECT_EQ(journal, (Events{"keeper enter newVolume", "newVolume enter keeper"}));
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

TEST_F(TriggerTest, FastSmallBodyReportsEveryThinWallAndVolumeItFliesThrough) {
    // A BB: a 0.05 sphere trigger on a body without gravity at 55 units per second, 1.1 units per
    // step, crossing 0.1-thick walls between two places.
    struct Case {
        const char* what;
        bool trigger;
        bool isStatic;
        float start;  // z of the BB; the wall stands at z = 20
    };
    const Case cases[] = {
        {"solid wall", false, false, 19.5f},
        {"static level wall (merged geometry)", false, true, 19.5f},
        {"trigger volume", true, false, 19.5f},
        {"wall just past the start", false, false, 19.8f},
        {"volume just before the end", true, false, 18.95f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& wall = Box("thin", {0, 1, 20}, {4, 4, 0.1f}, c.trigger);
        wall.GetComponent<Collider>()->SetStatic(c.isStatic);
        Step();
        GameObject& bb = Sphere("bb", {0, 1, c.start}, 0.05f, true);
        bb.GetComponent<Collider>()->SetContinuous(true);
        auto& body = bb.AddComponent<RigidBody>();
        body.SetUseGravity(false);
        body.SetContinuous(true);
        body.SetVelocity({0, 0, 55});
        auto& log = bb.AddComponent<TriggerLog>();
        Step(3);
        EXPECT_EQ(log.events, (Events{"enter thin", "exit thin"}));
        EXPECT_GT(bb.GetTransform().Position().z, 22) << "a volume pushes nothing and is stopped by nothing";
        engine.Destroy(bb);
        engine.Destroy(wall);
        Step();
    }
}

}  // namespace
}  // namespace kestrova::testing
