/*
 * Tests how objects and components live in the engine: callback order, copying, hiding, removal,
 * lookup by name or tag, and the passage from one scene to the next. Recorder components append
 * labelled lines to a shared journal as their callbacks run; a test usually clears it after its
 * setup, steps the engine by hand and compares what was written. Much depends on when a change
 * takes effect: showing and hiding work at once, removal waits for a frame, and replacing a scene
 * ends its objects before the call returns.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/core/KeepAcrossScenes.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// The test framework builds a new fixture for each test, so no objects, scenes or clock settings
// carry over between them.
class ObjectModel : public ::testing::Test {
protected:
    ObjectModel() {
        RegisterTestComponents(engine);
        // The journal is not part of the fixture, so lines left by an earlier test could otherwise
        // still be in it.
        Journal().clear();
    }
    // Looked up on each call, because replacing the scene makes another one active and a stored
    // reference would go stale.
    Scene& scene() { return engine.Scenes().Active(); }
    // On a shown object Awake and OnEnable run inside AddComponent, before the label is set, and
    // so are logged under the default "r". Tests that compare whole journals clear it after this
    // call.
    Recorder& AddRecorder(GameObject& o, const std::string& label) {
        auto& r = o.AddComponent<Recorder>();
        r.label = label;
        return r;
    }

    Engine engine;
};

static_assert(CallbacksOf<Quiet>() == 0, "a component without Update is never walked");
// The mask is worked out from the type at compile time, so a change to which of these callbacks
// Recorder has stops the build here. Callbacks such as Awake and Start, which Recorder also logs,
// are not part of it.
static_assert(CallbacksOf<Recorder>() ==
              (kCallsUpdate | kCallsLateUpdate | kCallsFixedUpdate | kCallsApplicationFocus));

TEST_F(ObjectModel, CallbacksRunInFrameOrder) {
    GameObject& o = scene().CreateObject("o");
    AddRecorder(o, "a").logFixed = true;  // the label is set after Awake
    Journal().clear();
    // A frame of this length holds exactly one fixed step, so FixedUpdate appears once, between
    // Start and Update.
    engine.Frame(0.02f, false);
    std::vector<std::string> expected{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"};
    EXPECT_EQ(Journal(), expected);
}

TEST_F(ObjectModel, CopyIsConfiguredBetweenAwakeAndStart) {
    GameObject& original = scene().CreateObject("original");
    original.AddComponent<Recorder>().value = 1;
    original.SetActive(false);  // a hidden original never wakes
    Journal().clear();

    GameObject& copy = engine.Instantiate(original);
    copy.SetActive(true);
    auto* recorder = copy.GetComponent<Recorder>();
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->value, 1) << "fields are copied before Awake";
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    // Awake and OnEnable have already run by now, but Start has not. In that gap a caller can
    // still set up a copy: the copied 1 is replaced by 7, and Start must see the 7.
    recorder->value = 7;
    EXPECT_EQ(recorder->seenAtStart, -1) << "Start waits for the next frame";
    engine.Frame(kFrame, false);
    EXPECT_EQ(recorder->seenAtStart, 7);
}

TEST_F(ObjectModel, RemovalHappensAtTheEndOfTheFrame) {
    GameObject& parent = scene().CreateObject("parent");
    GameObject& child = scene().CreateObject("child", &parent.GetTransform());
    AddRecorder(child, "c");
    // Handles, because the objects are asked about after they are gone, when plain references
    // would dangle.
    Ref<GameObject> parentRef(parent), childRef(child);
    engine.Frame(kFrame, false);
    Journal().clear();

    // Destroy marks the object and returns; the object is taken away when the next frame ends.
    engine.Destroy(parent);
    EXPECT_EQ(engine.Find("parent"), &parent) << "later code in the same frame still sees it";
    EXPECT_TRUE(childRef);
    engine.Frame(kFrame, false);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_EQ(engine.Find("parent"), nullptr);
    // The child still ran its frame, then ended with OnDisable and OnDestroy.
    std::vector<std::string> expected{"c.Update", "c.LateUpdate", "c.OnDisable", "c.OnDestroy"};
    EXPECT_EQ(Journal(), expected);
}

TEST_F(ObjectModel, DelayedRemovalCountsGameTime) {
    GameObject& o = scene().CreateObject("o");
    Ref<GameObject> ref(o);
    engine.Destroy(o, 0.5f);
    engine.GetTime().SetTimeScale(0);
    // Sixty frames are about twice what the 0.5 s would need if game time were running.
    for (int i = 0; i < 60; ++i)
        engine.Frame(kFrame, false);
    EXPECT_TRUE(ref) << "paused game time does not count";
    engine.GetTime().SetTimeScale(1);
    // The delay falls due around the thirtieth running frame. 29 must be too few and 31 enough;
    // the state after exactly 30 is not checked, as rounding in the summed frame times could tip
    // it either way.
    for (int i = 0; i < 29; ++i)
        engine.Frame(kFrame, false);
    EXPECT_TRUE(ref);
    engine.Frame(kFrame, false);
    engine.Frame(kFrame, false);
    EXPECT_FALSE(ref);
}

TEST_F(ObjectModel, StaleHandlesStayNoneWhenTheSlotIsReused) {
    Ref<GameObject> stale;
    {
        GameObject& o = scene().CreateObject("o");
        stale = Ref<GameObject>(o);
        engine.Destroy(o);
        engine.Frame(kFrame, false);
    }
    // Several objects are made so that the freed slot is taken again. A handle that compared the
    // slot alone would now point at one of these strangers.
    for (int i = 0; i < 8; ++i) {
        scene().CreateObject("new" + std::to_string(i));  // reuses freed slots
    }
    EXPECT_FALSE(stale);
    EXPECT_EQ(stale.Get(), nullptr);
}

TEST_F(ObjectModel, HiddenObjectsGetNoCallbacksAndAreNotFound) {
    GameObject& parent = scene().CreateObject("parent");
    parent.SetTag("box");
    GameObject& child = scene().CreateObject("child", &parent.GetTransform());
    child.SetTag("box");
    AddRecorder(child, "c");
    engine.Frame(kFrame, false);

    // Hiding the parent leaves the child's own flag set, so ActiveSelf stays true while
    // ActiveInHierarchy turns false. Lookups through the engine skip both objects, but a lookup
    // through the parent's transform still reaches the child.
    parent.SetActive(false);
    Journal().clear();
    engine.Frame(kFrame, false);
    EXPECT_TRUE(Journal().empty()) << "a hidden parent hides its children";
    EXPECT_EQ(engine.Find("child"), nullptr);
    EXPECT_EQ(engine.FindWithTag("box"), nullptr);
    EXPECT_EQ(engine.CountWithTag("box"), 0u);
    EXPECT_EQ(parent.GetTransform().Find("child"), &child.GetTransform()) << "children are found by name";
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());

    parent.SetActive(true);
    EXPECT_EQ(engine.FindAllWithTag("box").size(), 2u);
    // OnEnable comes alone: the child woke and started before it was hidden, and those callbacks
    // do not run a second time.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"c.OnEnable"}));
}

TEST_F(ObjectModel, FocusChangesReachShownEnabledComponentsOfBothLiveScenes) {
    GameObject& shown = scene().CreateObject("shown");
    AddRecorder(shown, "a");
    GameObject& parent = scene().CreateObject("parent");
    AddRecorder(scene().CreateObject("child", &parent.GetTransform()), "hidden");
    AddRecorder(scene().CreateObject("off"), "disabled").SetEnabled(false);
    GameObject& kept = scene().CreateObject("kept");
    AddRecorder(kept, "kept");
    engine.KeepObjectAcrossScenes(kept);
    // Run while the child is still shown, so it has woken and started; what keeps it out of the
    // focus calls is being hidden now, not never having run.
    engine.Frame(kFrame, false);
    parent.SetActive(false);
    Journal().clear();

    engine.SendApplicationFocus(false);
    engine.SendApplicationFocus(true);
    // Losing focus is logged as Blur. The calls arrive without a frame being run, the active
    // scene's components before those of the kept scene.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Blur", "kept.Blur", "a.Focus", "kept.Focus"}));
}

TEST_F(ObjectModel, FirstShowingWakesAnObjectThatStartedHidden) {
    GameObject& o = scene().CreateObject("o");
    o.SetActive(false);
    // Added to a hidden object, the recorder does not wake yet. The label is therefore in place
    // before Awake, which is why "h.Awake" is expected below and not "r.Awake".
    AddRecorder(o, "h");
    engine.Frame(kFrame, false);
    EXPECT_TRUE(Journal().empty());
    o.SetActive(true);
    engine.Frame(kFrame, false);
    std::vector<std::string> expected{"h.Awake", "h.OnEnable", "h.Start", "h.Update", "h.LateUpdate"};
    EXPECT_EQ(Journal(), expected);
}

TEST_F(ObjectModel, TagIndexFollowsTagsActivationAndRemoval) {
    std::vector<GameObject*> enemies;
    for (int i = 0; i < 3; ++i) {
        enemies.push_back(&scene().CreateObject("e" + std::to_string(i)));
        enemies.back()->SetTag("dusman");
    }
    // A new tag takes the object out of the old tag's list as well as putting it in the new one.
    // The remaining two keep their creation order.
    enemies[1]->SetTag("oluDusman");
    EXPECT_EQ(engine.FindAllWithTag("dusman"), (std::vector<GameObject*>{enemies[0], enemies[2]}));
    EXPECT_EQ(engine.FindWithTag("oluDusman"), enemies[1]);
    engine.Destroy(*enemies[0]);
    engine.Frame(kFrame, false);
    EXPECT_EQ(engine.FindAllWithTag("dusman"), (std::vector<GameObject*>{enemies[2]}));
}

// A name found once is answered from memory; every change that could make another object the
// first shown one of that name must be seen.
TEST_F(ObjectModel, FindByNameFollowsShowingRenamingAndRemoval) {
    // Among shown objects of one name the earliest created wins. Being hidden for a while, or
    // renamed and renamed back, does not cost an object its place in that order.
    GameObject& first = scene().CreateObject("Karakter");
    first.SetActive(false);
    GameObject& second = scene().CreateObject("Karakter");
    GameObject& third = scene().CreateObject("other");
    EXPECT_EQ(engine.Find("Karakter"), &second);
    first.SetActive(true);
    EXPECT_EQ(engine.Find("Karakter"), &first) << "an earlier one shown comes first";
    first.SetName("renamed");
    EXPECT_EQ(engine.Find("Karakter"), &second) << "the found one renamed";
    EXPECT_EQ(engine.Find("renamed"), &first);
    third.SetName("Karakter");
    EXPECT_EQ(engine.Find("Karakter"), &second) << "a later one taking the name comes after";
    first.SetName("Karakter");
    EXPECT_EQ(engine.Find("Karakter"), &first) << "an earlier one taking the name comes first";
    first.GetTransform().SetParent(&third.GetTransform());
    third.SetActive(false);
    EXPECT_EQ(engine.Find("Karakter"), &second) << "the found one hidden with its parent";
    engine.Destroy(second);
    engine.Frame(kFrame, false);
    EXPECT_EQ(engine.Find("Karakter"), nullptr) << "the found one removed, the rest hidden";
    // This shows both the parent and the child under it, and both now bear the name. The child is
    // found, because it was created before its new parent.
    third.SetActive(true);
    EXPECT_EQ(engine.Find("Karakter"), &first);
}

TEST_F(ObjectModel, CopiesRemapHandlesInsideAndKeepHandlesOutside) {
    GameObject& outside = scene().CreateObject("outside");
    GameObject& original = scene().CreateObject("soldier");
    GameObject& eye = scene().CreateObject("Dusman", &original.GetTransform());
    auto& recorder = original.AddComponent<Recorder>();
    auto& linker = original.AddComponent<Linker>();
    linker.object = &eye;
    linker.transform = &eye.GetTransform();
    linker.recorder = &recorder;
    // One handle of each kind: to a child of the original, to an object outside it, and to the
    // original itself. In the copy the first and last must point at their copied counterparts.
    linker.list = {Ref<GameObject>(eye), Ref<GameObject>(outside), Ref<GameObject>(original)};
    linker.speed = 2.5f;

    GameObject& copy = engine.Instantiate(original, Vec3{1, 2, 3}, Quat::Identity());
    auto* copied = copy.GetComponent<Linker>();
    // Looked up through the copy's own transform, since the original's child has the same name and
    // an engine-wide search could return that one.
    GameObject* copiedEye = &copy.GetTransform().Find("Dusman")->Owner();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->object.Get(), copiedEye);
    EXPECT_EQ(copied->transform.Get(), &copiedEye->GetTransform());
    EXPECT_EQ(copied->recorder.Get(), copy.GetComponent<Recorder>());
    EXPECT_EQ(copied->list[0].Get(), copiedEye);
    EXPECT_EQ(copied->list[1].Get(), &outside) << "handles outside the original are kept";
    EXPECT_EQ(copied->list[2].Get(), &copy);
    EXPECT_EQ(copied->speed, 2.5f);
    EXPECT_EQ(copy.GetTransform().Position(), (Vec3{1, 2, 3}));
    // The child has no offset from its parent, so it stands where the copy was placed.
    EXPECT_EQ(copiedEye->GetTransform().Position(), (Vec3{1, 2, 3}));
}

TEST_F(ObjectModel, KeptObjectsSurviveSceneChangesAndTheRestEnds) {
    GameObject& kept = scene().CreateObject("kept");
    kept.AddComponent<KeepAcrossScenes>();
    AddRecorder(kept, "k");
    GameObject& gone = scene().CreateObject("gone");
    AddRecorder(gone, "g");
    Ref<GameObject> keptRef(kept), goneRef(gone);
    engine.Frame(kFrame, false);
    Journal().clear();

    // No frame is needed here, unlike with Destroy: the old scene's objects have ended by the time
    // this returns. The kept object logs nothing, so the change does not switch it off and on
    // again.
    engine.Scenes().Replace(std::make_unique<Scene>(engine, Scene::Kind::kLevel, "next"));
    EXPECT_FALSE(goneRef);
    ASSERT_TRUE(keptRef);
    EXPECT_EQ(engine.Find("kept"), &kept);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"g.OnDisable", "g.OnDestroy"}));
    engine.Frame(kFrame, false);
    EXPECT_EQ(Journal().back(), "k.LateUpdate") << "the kept object goes on running";
}

// Looks around from its OnDisable and OnDestroy, as game components do when their scene ends.
class Looker final : public Component {
    KESTROVA_COMPONENT(Looker)

public:
    void OnDisable() override { Look("OnDisable"); }
    void OnDestroy() override { Look("OnDestroy"); }

private:
    // The search goes through the engine, so it finds the neighbour just as long as the ending
    // scene can still be searched.
    void Look(const char* when) {
        GameObject* other = GetEngine().Find("neighbour");
        Journal().push_back(std::string(when) + (other ? " sees neighbour" : " sees nothing"));
    }
};

TEST_F(ObjectModel, EndingComponentsStillSeeTheirSceneDuringASceneChange) {
    scene().CreateObject("looker").AddComponent<Looker>();
    scene().CreateObject("neighbour");
    engine.Frame(kFrame, false);
    Journal().clear();
    engine.Scenes().Replace(std::make_unique<Scene>(engine, Scene::Kind::kLevel, "next"));
    // Both objects end in the same scene change. Taking them down one after the other, callbacks
    // and removal together, could leave a later callback with nothing to find.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"OnDisable sees neighbour", "OnDestroy sees neighbour"}));
}

// Moves every object named "mover" under the kept object during its Update.
class Mover final : public Component {
    KESTROVA_COMPONENT(Mover)

public:
    void Update() override {
        Journal().push_back("move");
        // Moving an object under the keeper takes it out of the active scene while the engine is
        // still going through that scene's updates.
        for (GameObject* object : targets) {
            object->GetTransform().SetParent(&keeper->GetTransform());
        }
    }
    std::vector<GameObject*> targets;
    GameObject* keeper = nullptr;
};

TEST_F(ObjectModel, ObjectsMovedToTheKeptSceneDuringUpdateAreSafe) {
    GameObject& keeper = scene().CreateObject("keeper");
    engine.KeepObjectAcrossScenes(keeper);
    auto& mover = scene().CreateObject("mover").AddComponent<Mover>();
    mover.keeper = &keeper;
    for (int i = 0; i < 4; ++i) {
        GameObject& o = scene().CreateObject("moved" + std::to_string(i));
        AddRecorder(o, "m" + std::to_string(i));
        mover.targets.push_back(&o);
    }
    Journal().clear();
    engine.Frame(kFrame, false);
    // A count of 0 would mean the move made an object miss its turn, and 2 that it ran in both
    // scenes. The first and last of the four moved objects are checked.
    for (const char* update : {"m0.Update", "m3.Update"}) {
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), update), 1)
            << "once per frame, in the kept scene";
    }
    mover.targets.clear();
    engine.Scenes().Replace(std::make_unique<Scene>(engine, Scene::Kind::kLevel, "next"));
    EXPECT_NE(engine.Find("keeper/moved3"), nullptr) << "moved objects now live with the kept one";
}

TEST_F(ObjectModel, ReparentingKeepsWorldPlacementOrLocalPlacement) {
    GameObject& root = scene().CreateObject("root");
    root.GetTransform().SetPosition({10, 0, 0});
    root.GetTransform().SetRotation(Quat::Euler(0, 90, 0));
    GameObject& a = scene().CreateObject("a");
    a.GetTransform().SetPosition({10, 0, 5});
    // With true the world placement is kept and the local one worked out anew. The object lies 5
    // along world +z from the root, and in the root's turned axes that offset becomes -5 on x.
    a.GetTransform().SetParent(&root.GetTransform(), true);
    Vec3 kept = a.GetTransform().Position();
    EXPECT_NEAR(kept.z, 5, 1e-4);
    EXPECT_NEAR(a.GetTransform().LocalPosition().x, -5, 1e-4)
        << "the root turned right, so +z world is -x local";
    EXPECT_FALSE(root.GetTransform().SetParent(&a.GetTransform())) << "no object becomes its own ancestor";
}

}  // namespace
