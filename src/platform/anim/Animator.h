#pragma once

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/anim/AnimModule.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace kestrova {

// Plays an AnimatorController on the rig below its object: named bool, float, int and trigger
// parameters drive the state machine, and each frame the current pose is written into the
// local rotations (and offsets) of the rig's joints, found by name among the descendants.
// Animation events call operations by name on the components of this object.
//
// Parameter names that the controller lacks, or of another type, are reported once in the log
// and otherwise ignored; reads of them give false or 0.
class Animator final : public Component {
    KESTROVA_COMPONENT(Animator)

public:
    void Reflect(Reflector& r) override;
    void Awake() override;
    // A new controller, initial state or list of initial parameters restarts the machine.
    void OnFieldsChanged() override;
    ~Animator() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetBool(const std::string& name, bool value);
    void SetBool(const AnimParameterKey& key, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    void SetFloat(const AnimParameterKey& key, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    // A trigger stays set until a transition that tests it is taken, or it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool HasParameter(const std::string& name) const;
    // Grows whenever a parameter may have changed (a set, a trigger taken, a restart): a caller that
    // sets the same values every frame may skip them while it stands where the caller left it.
    uint64_t ParameterWrites() const { return parameterWrites_; }

    Ref<AnimatorController> Controller() const { return controller_; }
    void SetController(Ref<AnimatorController> controller);
    // Playback speed factor of every state.
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }
    // Empty without a controller.
    std::string CurrentState() const;
    // Cycles played in the current state (a looping state counts past 1).
    float NormalizedTime() const { return normalized_; }
    bool IsInTransition() const { return fadeElapsed_ < fade_; }

    // The animation phase of a frame (called by AnimModule): takes at most one transition,
    // advances playback by `dt` seconds of game time, poses the rig, then fires the events
    // that playback passed.
    void Advance(float dt);
    // Poses the rig on every `frames`-th frame only (1, the default: every frame), for a figure
    // so far off that a pose a frame or two old is not seen; playback, transitions and events
    // still run every frame. Figures of one interval take their frames in turn, by object id.
    void SetPoseInterval(int frames) { poseInterval_ = frames < 1 ? 1 : frames; }

private:
    struct Value {
        bool b = false;
        int i = 0;
        float f = 0;
    };

    void Restart();
    void SetInitialParameters();
    void Unbind();
    void Bind();
    Value* Find(const std::string& name, AnimParameter::Type type);
    const Value* Find(const std::string& name, AnimParameter::Type type) const;
    Value* Find(const AnimParameterKey& key, AnimParameter::Type type);
    // The value at `index` (FindParameter's answer for `name`) when it has `type`, else warns once.
    const Value* Checked(int index, const std::string& name, AnimParameter::Type type) const;
    bool IsNumber(const std::string& name, float value) const;
    bool Holds(const AnimCondition& c) const;
    bool Consumes(const AnimTransition& t) const;
    bool MayLeaveByAny(const AnimTransition& t) const;
    AnimState::Interrupt InterruptOf(int state) const;
    void TakeTransition();
    // Where no transition held at the last look, whether none can hold yet: nothing a condition
    // reads was set since, the state is the same and its time is short of the next gate.
    bool TransitionsSettled() const;
    void Enter(int state, float fade);
    // Writes the pose at `span` (cross-faded from from_ while fading) joint by joint.
    void ApplyPose(const PoseSpan& span, bool fading);
    // The placements shown now, were the rig posed this frame: where a fade starts from.
    std::vector<JointPlacement> PoseNow() const;
    // Joint `joint`'s placement between key placements `a` and `b` at `t`, cross-faded from from_
    // by `fadeWeight` (none when negative).
    JointPlacement PlacementOf(size_t joint, const JointPlacement* a, const JointPlacement* b, float t,
                               float fadeWeight) const;
    float FadeWeight() const;
    void FindJointsIfLost();
    bool HasRest(size_t joint) const;
    void FireEvents(float from, float to);
    void CallEvent(const AnimEvent& event);
    // OperationArity of `function` on `component`, remembered per type: an event asks every
    // component of the object, and most have no such operation.
    int EventArity(Component& component, const std::string& function);
    void WarnOnce(const std::string& key, const std::string& message) const;

    Ref<AnimatorController> controller_;
    float speed_ = 1;
    std::string initialState_;
    // Bool and trigger parameters switched on whenever the machine (re)starts, so that a placed
    // figure can hold a pose with nothing driving it.
    std::vector<std::string> initialParameters_;
    std::string startedState_;
    std::vector<std::string> startedParameters_;

    const AnimatorController* playing_ = nullptr;  // the controller the state below belongs to
    std::vector<Value> values_;
    uint64_t parameterWrites_ = 0;
    // The last look that found no transition: the writes and state it saw, and the time (an exit
    // time, or a state's end for "any" transitions) from which one may hold without either changing.
    struct SettledLook {
        uint64_t writes = 0;
        int state = -1;
        float until = -std::numeric_limits<float>::infinity();
    };
    SettledLook settled_;
    int state_ = -1;
    float normalized_ = 0;
    bool justEntered_ = false;
    float fade_ = 0, fadeElapsed_ = 0;
    std::vector<JointPlacement> from_;  // the placements a fade started from
    bool posed_ = false;                // since the machine (re)started
    // Joints in controller order (none where the rig lacks one) and their rest placements. The
    // rest is reflected so that a copy of a posed rig still knows the unposed one.
    std::vector<Ref<Transform>> bones_;
    std::vector<Quat> restRotations_;
    std::vector<Vec3> restPositions_;
    // The bones looked up (null where the rig lacks one or has no rest for it) and the key poses
    // laid on their rest, kept while no object left the rig (its DescendantsLost then): a crowd's
    // poses would otherwise look every joint up in the registry every frame, and read scattered lists.
    std::vector<Transform*> joints_;  // emptied whenever the rig binds or unbinds, or the rest is set
    std::shared_ptr<const RigPoses> rig_;
    // The key poses the joints were last posed between, with no fade, and Engine::PoseOverrides
    // then: a joint both spans hold at one placement still holds it, while that count stands.
    struct HeldSpan {
        int from = -1;
        int to = -1;
        uint64_t overrides = 0;
    };
    HeldSpan held_;
    uint64_t jointsLost_ = 0;
    bool bound_ = false;
    int poseInterval_ = 1;
    AnimModule* module_ = nullptr;  // the module advancing this animator, from OnEnable to OnDisable
    mutable std::set<std::string> warned_;
    struct KnownArity {
        const std::type_info* type;
        std::string function;
        int arity;
    };
    std::vector<KnownArity> arities_;
};

}  // namespace kestrova
