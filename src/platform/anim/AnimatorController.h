#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Json.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace kestrova {

// One joint's placement in a pose, relative to the joint's rest placement in the rig: the
// applied local rotation is rest * rotation, the local position rest + offset.
struct JointPose {
    Quat rotation;
    Vec3 offset;
};
// One JointPose per joint of the controller, in the controller's joint order.
using Pose = std::vector<JointPose>;

// Where a state's time falls among its keys: the pose there is key pose `from` blended towards key
// pose `to` by `t` (already eased), joint by joint, so a caller can pose joints without a pose in
// between.
struct PoseSpan {
    int from;
    int to;
    float t;
};

// FNV-1a of a parameter name: a lookup compares it before the name.
uint32_t AnimParameterHash(std::string_view name);

struct AnimParameter {
    enum class Type { kBool, kFloat, kInt, kTrigger };
    std::string name;
    uint32_t hash = 0;  // AnimParameterHash(name)
    Type type = Type::kBool;
    bool defaultBool = false;
    float defaultFloat = 0;
    int defaultInt = 0;
};

// A parameter name hashed once, for a caller that sets the parameter every frame: the lookup then
// skips building and comparing names that cannot match.
class AnimParameterKey {
public:
    explicit AnimParameterKey(std::string name) : name_(std::move(name)), hash_(AnimParameterHash(name_)) {}
    const std::string& Name() const { return name_; }
    uint32_t Hash() const { return hash_; }

private:
    std::string name_;
    uint32_t hash_;
};

struct AnimCondition {
    enum class Op { kTrue, kFalse, kGreater, kLess, kEqual, kNotEqual };
    int parameter = 0;
    Op op = Op::kTrue;
    float value = 0;
};

// Calls the operation `function` on the components of the animator's object when the state's
// playback passes `time` (normalised, 0..1 of one cycle), with `argument` (null: none).
struct AnimEvent {
    float time = 0;
    std::string function;
    Json argument;
};

struct AnimState {
    struct Key {
        float time;  // normalised, 0..1
        int pose;
    };
    // Which transitions from any state may leave this state: all of them, only those fired by
    // a trigger until one cycle has played, or none (a final state such as a death).
    enum class Interrupt { kAlways, kAfterEnd, kNever };

    std::string name;
    std::vector<Key> keys;  // sorted by time, at least one
    float length = 1;       // seconds per cycle
    bool loop = true;
    float speed = 1;
    int speedParameter = -1;  // a float parameter that multiplies the speed, or -1
    std::vector<AnimEvent> events;
    Interrupt interrupt = Interrupt::kAlways;
};

struct AnimTransition {
    int from = -1;  // -1: from any state
    int to = 0;
    std::vector<AnimCondition> conditions;
    float fade = 0.15f;   // seconds of cross-fade
    float exitTime = -1;  // normalised playback time the source must reach first; -1: none
};

// An animation state machine as data (content/anim/<name>.json, see ControllerLoader.h):
// parameters, poses over a set of named joints, states that hold a pose or cycle through poses,
// and transitions with conditions and cross-fade times. Shared by every animator that uses it.
class AnimatorController final : public Asset {
public:
    static constexpr std::string_view kAssetKind = "AnimatorController";

    explicit AnimatorController(std::string name) : Asset(std::move(name)) {}

    const std::vector<std::string>& Joints() const { return joints_; }
    const std::vector<AnimParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimState>& States() const { return states_; }
    const std::vector<AnimTransition>& Transitions() const { return transitions_; }
    const std::vector<Pose>& Poses() const { return poses_; }
    int DefaultState() const { return defaultState_; }

    // Index or -1.
    int FindParameter(std::string_view name) const;
    int FindParameter(const AnimParameterKey& key) const;
    int FindState(std::string_view name) const;
    int FindJoint(std::string_view name) const;
    int FindPose(std::string_view name) const;

    // Where `state` is among its keys at `normalizedTime` (cycles count up from 0; a looping state
    // wraps, another holds its last key), eased between neighbouring keys.
    PoseSpan Locate(int state, float normalizedTime) const;

private:
    friend class ControllerLoader;

    std::vector<std::string> joints_;
    std::vector<AnimParameter> parameters_;
    std::vector<Pose> poses_;
    std::map<std::string, int, std::less<>> poseNames_;
    std::vector<AnimState> states_;
    std::vector<AnimTransition> transitions_;
    int defaultState_ = 0;
};

}  // namespace kestrova
