/*
 * Checks the animator from outside: tests set parameters, run frames, then read the state's name,
 * the joints' placement, the events received and the lines logged. The fixture plays one machine
 * on a small rig whose joints start at rest, and a test swaps in another controller where it needs
 * other states or timing. Game time passes only through Run, so a parameter set between two runs
 * takes effect in the later one. A count of warnings covers what was logged since the lines were
 * last taken.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AnimTestRig.h"
#include "platform/core/LiveSceneContext.h"
#include "platform/core/Reflector.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// Two poses of one joint 90 degrees apart, a trigger-fired one-off state and a looping state
// with events.
constexpr const char* kMachine = R"({
    "parameters": {"up": "bool", "jump": "trigger", "pace": {"type": "float", "default": 1}, "gear": "int"},
    "poses": {
        "rest": {"arm": [0, 0, 0], "hips": {"pos": [0, 0, 0]}},
        "raised": {"arm": [-90, 0, 0]},
        "low": {"base": "rest", "hips": {"pos": [0, -0.5, 0]}}
    },
    "states": {
        "idle": {"pose": "rest"},
        "up": {"pose": "raised"},
        "jump": {"keys": [["low", 0], ["rest", 1]], "length": 0.5, "loop": false, "interrupt": "afterEnd"},
        "march": {"keys": [["rest", 0], ["raised", 0.5]], "length": 1, "speedParameter": "pace",
                  "events": [{"time": 0.25, "function": "Step", "argument": 1},
                             {"time": 0.75, "function": "Step", "argument": 2},
                             {"time": 0.5, "function": "Say", "argument": "hup"}]}
    },
    "transitions": [
        {"from": "any", "to": "jump", "when": ["jump"], "fade": 0},
        {"from": "any", "to": "march", "when": ["gear == 2"], "fade": 0},
        {"from": "any", "to": "up", "when": ["up"], "fade": 0.5},
        {"from": "any", "to": "idle", "when": ["!up", "gear != 2"], "fade": 0.5}
    ]
})";

// Records the animation events it receives, with the game time of each.
class StepRecorder final : public Component {
    KESTROVA_COMPONENT(StepRecorder)

public:
    void Reflect(Reflector& r) override {
        r.Method("Step", &StepRecorder::Step);
        r.Method("Say", &StepRecorder::Say);
    }
    // Keeps the game time of the call, so a test can compare it with the event's time in the
    // cycle.
    void Step(int foot) { steps.push_back({foot, static_cast<float>(GetEngine().GetTime().GameTime())}); }
    void Say(std::string word) { words.push_back(word); }

    struct Call {
        int foot;
        float time;
    };
    std::vector<Call> steps;
    std::vector<std::string> words;
};

class AnimatorTest : public AnimTestRig {
protected:
    // The joints are made before the controller is set, so they are there to be bound. The arm
    // sits a level down, under a shoulder no pose names, and the hips rest at y 1, which tells a
    // pose laid on the rest from one that replaces it.
    AnimatorTest() {
        arm_ = &AddJoint("arm", &AddJoint("shoulder"));
        hips_ = &AddJoint("hips", nullptr, {0, 1, 0});
        animator_ = &Animate(Controller(kMachine));
    }
    // The size of the turn without its direction, so the raised pose's -90 degrees reads as 90.
    float ArmAngle() const { return Quat::Angle(Quat::Identity(), arm_->LocalRotation()); }

    Transform* arm_;
    Transform* hips_;
    Animator* animator_;
};

}  // namespace

TEST_F(AnimatorTest, BoolCrossFadesThePoseOverTheFadeTime) {
    Run(0.1f);
    EXPECT_NEAR(ArmAngle(), 0, 0.01f);
    animator_->SetBool("up", true);
    // Halfway through the 0.5 s fade the arm is near 45 degrees; the wide bounds leave room for
    // the frame the change takes and for the curve of the blend. The next 0.3 s carry it past the
    // end of the fade.
    Run(0.25f);
    EXPECT_EQ(animator_->CurrentState(), "up");
    EXPECT_TRUE(animator_->IsInTransition());
    EXPECT_GT(ArmAngle(), 20);
    EXPECT_LT(ArmAngle(), 70);
    Run(0.3f);
    EXPECT_FALSE(animator_->IsInTransition());
    EXPECT_NEAR(ArmAngle(), 90, 0.1f);
    animator_->SetBool("up", false);
    Run(0.6f);
    EXPECT_EQ(animator_->CurrentState(), "idle");
    EXPECT_NEAR(ArmAngle(), 0, 0.1f);
}

TEST_F(AnimatorTest, TriggerIsConsumedByOneTransition) {
    animator_->SetTrigger("jump");
    // Setting a trigger that is already set adds nothing: the two calls are worth one jump, which
    // the last Run of this part proves by staying in idle.
    animator_->SetTrigger("jump");
    Run(kFrame);
    EXPECT_EQ(animator_->CurrentState(), "jump");
    // The low pose moves the hips by -0.5 from their rest at 1, and one frame into the jump they
    // have hardly risen from 0.5.
    EXPECT_LT(hips_->LocalPosition().y, 0.6f);
    // The jump lasts 0.5 s and does not loop. The conditions of the idle transition (up false,
    // gear not 2) hold all along, so it is taken once the jump has ended.
    Run(0.6f);
    EXPECT_EQ(animator_->CurrentState(), "idle");
    Run(0.5f);
    EXPECT_EQ(animator_->CurrentState(), "idle");

    animator_->SetTrigger("jump");
    animator_->ResetTrigger("jump");
    Run(0.2f);
    EXPECT_EQ(animator_->CurrentState(), "idle");
}

// A machine that stands still between looks must still leave a state at its exit time, with
// nothing set, and a condition that came true early must wait for it.
TEST_F(AnimatorTest, ExitTimesAreReachedWhileNothingIsSet) {
    animator_->SetController(&Controller(R"({
        "parameters": {"back": "bool"},
        "poses": {"rest": {"arm": [0, 0, 0]}, "raised": {"arm": [-90, 0, 0]}},
        "states": {"wind": {"pose": "rest"}, "swing": {"pose": "raised"}},
        "defaultState": "wind",
        "transitions": [
            {"from": "wind", "to": "swing", "exitTime": 0.5, "fade": 0},
            {"from": "swing", "to": "wind", "when": ["back"], "exitTime": 2, "fade": 0}
        ]
    })"));
    // An exit time counts from the entry into its state. The wind is left at about 0.5 s, so after
    // these two runs, 0.6 s in all, the swing is about 0.1 s old.
    Run(0.4f);
    EXPECT_EQ(animator_->CurrentState(), "wind");
    Run(0.2f);
    EXPECT_EQ(animator_->CurrentState(), "swing");
    EXPECT_NEAR(ArmAngle(), 90, 0.1f);
    animator_->SetBool("back", true);
    // The swing is now about 1.6 s old, short of its 2 s; the next half second takes it past them.
    Run(1.5f);
    EXPECT_EQ(animator_->CurrentState(), "swing") << "the condition holds, the exit time is not reached";
    Run(0.5f);
    EXPECT_EQ(animator_->CurrentState(), "wind");
    // The wind came back at about 2.5 s, so its own exit time falls at about 3.0 s and this run
    // ends at 3.2 s. That transition has no condition, so the bool still being true does not
    // matter.
    Run(0.6f);
    EXPECT_EQ(animator_->CurrentState(), "swing");
}

TEST_F(AnimatorTest, EventsCallBoundOperationsAtTheirTimes) {
    StepRecorder& recorder = root_->AddComponent<StepRecorder>();
    animator_->SetInteger("gear", 2);
    // Two cycles of one second, each with a Step at 0.25 and at 0.75, give four calls whose
    // arguments alternate 1, 2, 1, 2. An event can only fire on a frame, hence the tolerance of
    // one and a half frames.
    Run(2.0f);
    ASSERT_EQ(recorder.steps.size(), 4u);
    const float expected[] = {0.25f, 0.75f, 1.25f, 1.75f};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(recorder.steps[i].foot, i % 2 == 0 ? 1 : 2);
        EXPECT_NEAR(recorder.steps[i].time, expected[i], 1.5f * kFrame);
    }
    EXPECT_EQ(recorder.words, (std::vector<std::string>{"hup", "hup"}));

    recorder.steps.clear();
    animator_->SetFloat("pace", 2);
    // At pace 2 one second plays two whole cycles, so four steps come again wherever in the cycle
    // it begins.
    Run(1.0f);
    EXPECT_EQ(recorder.steps.size(), 4u);
}

TEST_F(AnimatorTest, APoseIntervalPosesOnEveryNthFrameWhileEventsKeepTime) {
    StepRecorder& recorder = root_->AddComponent<StepRecorder>();
    animator_->SetInteger("gear", 2);
    animator_->SetPoseInterval(3);
    Run(kFrame);
    int posed = 0;
    for (int frame = 0; frame < 12; ++frame) {
        float before = ArmAngle();
        Run(kFrame);
        // Counting changes of the angle counts the posings, because over these first 13 frames the
        // arm is still on its way from rest to raised and each new pose differs from the one
        // before. Twelve frames at an interval of 3 make 4.
        posed += ArmAngle() != before;
    }
    EXPECT_EQ(posed, 4);
    // Thirteen frames have run, so this runs the other 107 of the 120 that make two seconds.
    Run(2.0f - 13 * kFrame);
    ASSERT_EQ(recorder.steps.size(), 4u) << "events on their frames, posed or not";
    EXPECT_NEAR(recorder.steps[3].time, 1.75f, 1.5f * kFrame);

    animator_->SetPoseInterval(1);
    float before = ArmAngle();
    Run(kFrame);
    EXPECT_NE(ArmAngle(), before) << "back to every frame";
}

TEST_F(AnimatorTest, AHeldPoseStillWinsOverAJointMovedBySomeoneElse) {
    animator_->SetBool("up", true);
    Run(1.0f);
    ASSERT_NEAR(ArmAngle(), 90, 0.1f);
    // A second is twice the fade, so the pose has stopped changing and can be compared exactly
    // from here on.
    Quat held = arm_->LocalRotation();
    Vec3 armWorld = arm_->Position();

    // The pose holds still: the joint keeps its placement, world place included.
    Run(kFrame);
    EXPECT_EQ(arm_->LocalRotation(), held);
    EXPECT_EQ(arm_->Position(), armWorld);

    // Moved by someone else (a tool's set, a script) while the pose is unchanged: posed again.
    arm_->SetLocalRotation(Quat::Identity());
    hips_->SetLocalPosition({5, 5, 5});
    Run(kFrame);
    EXPECT_EQ(arm_->LocalRotation(), held);
    // The raised pose does not name the hips, yet they return to their rest height: a joint that a
    // pose leaves out is held at its rest.
    EXPECT_NEAR(hips_->LocalPosition().y, 1, 1e-5f);
    LiveSceneContext ctx(engine_);
    std::string error;
    Reflector joint = Reflector::Of(*arm_);
    const Reflector::FieldEntry* rotation = joint.FindField("localRotation");
    ASSERT_TRUE(rotation);
    // The codec writes the field without going through SetLocalRotation, so OnFieldsChanged has to
    // follow to tell the joint of the write.
    ASSERT_TRUE(rotation->codec->read(rotation->field, Json::parse("[0, 0, 40]"), ctx, error)) << error;
    arm_->OnFieldsChanged();
    Run(kFrame);
    EXPECT_EQ(arm_->LocalRotation(), held) << "a field write is a write too";

    // Another animator swinging the same joint before this one each frame: this one, last, wins.
    animator_->SetEnabled(false);
    const char* swing = R"({
        "poses": {"a": {"arm": [0, 0, 30]}, "b": {"arm": [0, 0, 60]}},
        "states": {"swing": {"keys": [["a", 0], ["b", 0.5]], "length": 1}}
    })";
    // This animator sits on the shoulder, with the arm right below it. Its controller gets a name
    // of its own, since the default one would replace the controller the first animator plays.
    Animator& swinging = arm_->Parent()->Owner().AddComponent<Animator>();
    swinging.SetController(&Controller(swing, "swing"));
    // Enabling it again after the other was added is what makes this one pose later in the frame.
    animator_->SetEnabled(true);
    Run(0.5f);
    EXPECT_EQ(arm_->LocalRotation(), held);
    swinging.SetEnabled(false);

    // A new rest placement counts as a change of the pose.
    Reflector r = Reflector::Of(*animator_);
    const Reflector::FieldEntry* rest = r.FindField("restRotations");
    ASSERT_TRUE(rest);
    // One rest for each of the two joints. The raised pose is laid on the new rest, so the arm
    // ends up turned differently although the state has not changed.
    ASSERT_TRUE(rest->codec->read(rest->field, Json::parse("[[0, 90, 0], [0, 90, 0]]"), ctx, error)) << error;
    animator_->OnFieldsChanged();  // as every writer of fields does after writing them
    Run(kFrame);
    EXPECT_NE(arm_->LocalRotation(), held);

    // A rest shorter than the rig (a bad field write) leaves the joints past it unposed, and says so.
    engine_.GetLog().TakeLines();
    ASSERT_TRUE(rest->codec->read(rest->field, Json::parse("[[0, 90, 0]]"), ctx, error)) << error;
    animator_->OnFieldsChanged();
    hips_->SetLocalPosition({5, 5, 5});
    Run(kFrame);
    EXPECT_EQ(hips_->LocalPosition(), (Vec3{5, 5, 5})) << "the hips come after the one rest given";
    EXPECT_EQ(engine_.GetLog().TakeLines().size(), 1u);
    animator_->SetController(Ref<AnimatorController>());
    EXPECT_EQ(hips_->LocalPosition(), (Vec3{5, 5, 5})) << "unbinding leaves them as they are";
}

// The animator keeps its joints between poses; a joint that leaves the rig must not be written
// through a stale pointer (the sanitizers catch one), and the joints that stay go on posing.
TEST_F(AnimatorTest, AJointRemovedOrMovedOutOfTheRigIsLetGoAndTheRestStillPose) {
    animator_->SetBool("up", true);
    Run(1.0f);
    ASSERT_NEAR(ArmAngle(), 90, 0.1f);

    GameObject& outside = engine_.Scenes().Active().CreateObject("Outside");
    hips_->SetParent(&outside.GetTransform(), false);
    // Destroying the shoulder takes the arm with it, so arm_ must not be used after the next
    // frame; the checks below read only the state and the root.
    engine_.Destroy(arm_->Parent()->Owner());
    Run(kFrame);
    // Changing state starts a fade, so the animator has new poses to write while both of its old
    // joints are gone from the rig.
    animator_->SetBool("up", false);
    Run(1.0f);
    EXPECT_EQ(animator_->CurrentState(), "idle");
    EXPECT_EQ(root_->GetTransform().Find("shoulder"), nullptr);
}

TEST_F(AnimatorTest, EventWithoutReceiverWarnsOnceAndPausedGameHoldsThePose) {
    animator_->SetInteger("gear", 2);
    Run(2.0f);
    auto lines = engine_.GetLog().TakeLines();
    // Six events come due in two cycles, but a function without a receiver is reported once by
    // name. Step comes first because its event at 0.25 precedes Say's at 0.5.
    ASSERT_EQ(lines.size(), 2u);  // Step and Say
    EXPECT_NE(lines[0].find("Step"), std::string::npos);

    float angle = ArmAngle();
    engine_.GetTime().SetTimeScale(0);
    // With a time scale of 0 the frames still run but game time stands, so the arm stays where it
    // was in mid-swing.
    Run(0.3f);
    EXPECT_EQ(ArmAngle(), angle);
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnOnceAndReadAsZero) {
    animator_->SetBool("jmup", true);
    animator_->SetBool("jmup", true);
    animator_->SetFloat("up", 1);
    EXPECT_FALSE(animator_->GetBool("jmup"));
    EXPECT_EQ(animator_->GetFloat("up"), 0);
    // One line for the unknown name, set twice, and one for the bool set as a float; reading them
    // back adds none.
    EXPECT_EQ(engine_.GetLog().TakeLines().size(), 2u);
    Run(0.2f);
    EXPECT_EQ(animator_->CurrentState(), "idle");
}

TEST_F(AnimatorTest, KeyedSetsReachTheNamedParameterAndWarnLikeNames) {
    const AnimParameterKey up{"up"};
    const AnimParameterKey pace{"pace"};
    const AnimParameterKey misspelt{"pcae"};
    animator_->SetBool(up, true);
    animator_->SetFloat(pace, 2.5f);
    EXPECT_TRUE(animator_->GetBool("up"));
    EXPECT_EQ(animator_->GetFloat("pace"), 2.5f);
    // A NaN is refused and the last value stays; once stored it would make each <, > or == test on
    // the parameter false.
    animator_->SetFloat(pace, std::nanf(""));
    EXPECT_EQ(animator_->GetFloat("pace"), 2.5f);
    animator_->SetFloat(misspelt, 1);
    animator_->SetBool(pace, true);  // a float, not a bool
    animator_->SetBool(pace, true);
    // The NaN, the unknown name and the float set as a bool, the last reported once for its two
    // calls.
    EXPECT_EQ(engine_.GetLog().TakeLines().size(), 3u);
}

TEST_F(AnimatorTest, ParametersAreBindableByName) {
    Reflector r = Reflector::Of(*animator_);
    const Reflector::MethodEntry* set = r.FindMethod("SetBool");
    ASSERT_TRUE(set);
    LiveSceneContext ctx(engine_);
    CallResult result;
    std::string error;
    // The JSON array holds the call's arguments in order, and invoke converts them to the method's
    // own types.
    ASSERT_TRUE(set->invoke(*animator_, Json::array({"up", true}), ctx, result, error)) << error;
    EXPECT_TRUE(animator_->GetBool("up"));
}

TEST_F(AnimatorTest, HiddenAnimatorStopsAndACopyAnimatesItsOwnRig) {
    root_->SetActive(false);
    // Set while the object is inactive, the value is kept and acted on once the object is active
    // again.
    animator_->SetBool("up", true);
    root_->SetActive(true);
    Run(1.0f);
    EXPECT_NEAR(ArmAngle(), 90, 0.1f);

    GameObject& copy = engine_.Instantiate(*root_);
    Run(kFrame);
    Transform* copyArm = copy.GetTransform().Find("shoulder/arm");
    ASSERT_TRUE(copyArm);
    // The copy is made while the original's arm is raised, but it starts in its own idle state
    // with up false, so its arm is at rest after one frame.
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), copyArm->LocalRotation()), 0, 0.1f);
}

// Rigs of one rest share the key poses laid on it, but only among figures of one controller (this
// one names the same joints in the same order, so the two rests are alike).
TEST_F(AnimatorTest, FiguresOfOneRestPlayingOtherControllersPoseTheirOwnKeys) {
    const char* bentArm = R"({
        "poses": {"at rest": {"hips": {"pos": [0, 0, 0]}}, "bent": {"arm": [-45, 0, 0]}},
        "states": {"bent": {"pose": "bent"}}
    })";
    AnimatorController& bent = Controller(bentArm, "bent");
    Run(kFrame);
    GameObject& copy = engine_.Instantiate(*root_);
    // Only the copy changes controller. If key poses were shared by rest alone, one of the two
    // would show the other's arm instead of 0 and 45 degrees.
    copy.GetComponent<Animator>()->SetController(&bent);
    Run(kFrame);
    EXPECT_NEAR(ArmAngle(), 0, 0.1f);
    Transform* copyArm = copy.GetTransform().Find("shoulder/arm");
    ASSERT_TRUE(copyArm);
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), copyArm->LocalRotation()), 45, 0.1f);
}

// A prop's controller may name no joints at all: it plays its states and poses nothing.
TEST_F(AnimatorTest, AControllerWithoutJointsPlaysWithoutPosing) {
    animator_->SetController(
        &Controller(R"({"poses": {"still": {}}, "states": {"still": {"pose": "still"}}})"));
    Run(0.5f);
    EXPECT_EQ(animator_->CurrentState(), "still");
    EXPECT_NEAR(ArmAngle(), 0, 0.1f);
}

TEST_F(AnimatorTest, InitialStateAndParametersWrittenAsFieldsHoldThePose) {
    Reflector r = Reflector::Of(*animator_);
    LiveSceneContext ctx(engine_);
    std::string error;
    const Json fields = {{"initialState", "up"}, {"initialParameters", {"up", "pace", "nope"}}};
    for (auto& [name, value] : fields.items()) {
        const Reflector::FieldEntry* field = r.FindField(name);
        ASSERT_TRUE(field) << name;
        ASSERT_TRUE(field->codec->read(field->field, value, ctx, error)) << error;
    }
    // Called once, after both fields are written, so the start sees the state and the parameters
    // together. The new state is there at once, before a frame has run.
    animator_->OnFieldsChanged();
    EXPECT_EQ(animator_->CurrentState(), "up");
    EXPECT_FALSE(animator_->IsInTransition()) << "a start does not fade in";
    Run(1.0f);
    EXPECT_EQ(animator_->CurrentState(), "up") << "the bool keeps the idle transition away";
    EXPECT_NEAR(ArmAngle(), 90, 0.1f);
    // Naming a parameter here sets a bool to true, which fits neither the float pace nor the
    // unknown nope.
    EXPECT_EQ(engine_.GetLog().TakeLines().size(), 2u) << "the float and the unknown name are reported";
}
