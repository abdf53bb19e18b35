/*
 * Plays a controller's state machine and writes the resulting pose to the joints beneath its
 * object. Restart resets the parameters and enters the first state; after that each Advance takes
 * at most one transition, moves the normalised time, writes the pose and last of all fires the
 * events passed on the way. Parameter setters store values and count the write in
 * parameterWrites_, which lets TakeTransition skip its search while nothing has changed. Joints
 * are bound at the first pose, and Unbind puts them back to rest before another controller takes
 * over.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/anim/AnimModule.h"
#include "platform/core/CallByName.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LiveSceneContext.h"
#include "platform/core/Reflector.h"
#include "platform/math/MathUtil.h"

namespace kestrova {

namespace {

// Events due at most this many times in one frame (a huge step or speed on a short cycle).
constexpr int kMaxEventRepeats = 8;

// Depth first, with each child tested before its own children and those before its next sibling;
// of several joints with one name the first on that path wins. The root itself is never matched.
Transform* FindJoint(Transform& root, std::string_view name) {
    for (Transform* child : root.Children()) {
        if (child->Owner().Name() == name) {
            return child;
        }
        if (Transform* found = FindJoint(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

const char* ParameterTypeName(AnimParameter::Type type) {
    switch (type) {
        case AnimParameter::Type::kBool:
            return "bool";
        case AnimParameter::Type::kFloat:
            return "float";
        case AnimParameter::Type::kInt:
            return "int";
        case AnimParameter::Type::kTrigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

void Animator::Reflect(Reflector& r) {
    r.Field("controller", controller_);
    r.Field("speed", speed_);
    r.Field("initialState", initialState_);
    r.Field("initialParameters", initialParameters_);
    r.Field("restRotations", restRotations_);
    r.Field("restPositions", restPositions_);
    r.Method("SetBool", static_cast<void (Animator::*)(const std::string&, bool)>(&Animator::SetBool));
    r.Method("GetBool", &Animator::GetBool);
    r.Method("SetFloat", static_cast<void (Animator::*)(const std::string&, float)>(&Animator::SetFloat));
    r.Method("GetFloat", &Animator::GetFloat);
    r.Method("SetInteger", &Animator::SetInteger);
    r.Method("GetInteger", &Animator::GetInteger);
    r.Method("SetTrigger", &Animator::SetTrigger);
    r.Method("ResetTrigger", &Animator::ResetTrigger);
    r.Method("CurrentState", &Animator::CurrentState);
}

void Animator::Awake() {
    Restart();
}

void Animator::OnFieldsChanged() {
    SetSpeed(speed_);
    // Forces FindJointsIfLost to build the rig again at the next pose, because the rest lists may
    // be among the fields written.
    joints_.clear();
    // Restarts only when what the machine started from has changed, so a write to speed alone
    // keeps the current state.
    if (controller_.Get() != playing_ || initialState_ != startedState_ ||
        initialParameters_ != startedParameters_) {
        Restart();
    }
}

// The module walks animators by pointer, so one that goes without its OnDisable (a scene torn
// down with the engine) still leaves the walk.
Animator::~Animator() {
    if (module_) {
        module_->Remove(*this);
    }
}

void Animator::OnEnable() {
    module_ = GetEngine().GetModule<AnimModule>();
    if (module_) {
        module_->Add(*this);
    }
}

void Animator::OnDisable() {
    if (module_) {
        module_->Remove(*this);
        module_ = nullptr;
    }
}

void Animator::SetController(Ref<AnimatorController> controller) {
    controller_ = controller;
    if (controller_.Get() != playing_) {
        Restart();
    }
}

void Animator::Restart() {
    // Must come while the old bones and rest lists are still there: the next Bind may read the
    // rest from the joints, so they have to be out of the old pose by then.
    Unbind();
    playing_ = controller_.Get();
    startedState_ = initialState_;
    startedParameters_ = initialParameters_;
    values_.clear();
    ++parameterWrites_;
    state_ = -1;
    posed_ = false;
    if (!playing_) {
        return;
    }
    for (const AnimParameter& p : playing_->Parameters()) {
        // One value for each parameter in the controller's order, so a parameter's index also
        // finds its value.
        values_.push_back({p.defaultBool, p.defaultInt, p.defaultFloat});
    }
    SetInitialParameters();
    int initial = initialState_.empty() ? playing_->DefaultState() : playing_->FindState(initialState_);
    if (initial < 0) {
        WarnOnce("initialState", "Animator on \"" + Owner().Name() + "\": no state \"" + initialState_ +
                                     "\" in controller \"" + playing_->Name() + "\"");
        initial = playing_->DefaultState();
    }
    Enter(initial, 0);
}

void Animator::SetInitialParameters() {
    for (const std::string& name : initialParameters_) {
        int index = playing_->FindParameter(name);
        AnimParameter::Type type = index >= 0 ? playing_->Parameters()[static_cast<size_t>(index)].type
                                              : AnimParameter::Type::kFloat;
        if (type != AnimParameter::Type::kBool && type != AnimParameter::Type::kTrigger) {
            WarnOnce("initial " + name, "Animator on \"" + Owner().Name() + "\": no bool or trigger \"" +
                                            name + "\" in controller \"" + playing_->Name() + "\"");
            continue;
        }
        values_[static_cast<size_t>(index)].b = true;
    }
}

void Animator::Unbind() {
    for (size_t i = 0; i < bones_.size() && HasRest(i); ++i) {
        if (Transform* t = bones_[i].Get()) {
            t->SetLocalRotation(restRotations_[i]);
            t->SetLocalPosition(restPositions_[i]);
        }
    }
    // Lists that a Bind has used belong to the old rig and go. Before the first Bind they may hold
    // values written through the fields, which are kept for it to use.
    if (bound_) {
        restRotations_.clear();
        restPositions_.clear();
    }
    bones_.clear();
    joints_.clear();
    rig_.reset();
    bound_ = false;
}

void Animator::Bind() {
    bound_ = true;
    joints_.clear();
    const auto& joints = playing_->Joints();
    // Rest lists that both match the joint count are taken as they are, as the joints may already
    // stand in some pose; otherwise both are read anew from the joints.
    bool knownRest = restRotations_.size() == joints.size() && restPositions_.size() == joints.size();
    if (!knownRest) {
        restRotations_.assign(joints.size(), Quat());
        restPositions_.assign(joints.size(), Vec3());
    }
    std::string missing;
    for (size_t i = 0; i < joints.size(); ++i) {
        Transform* t = FindJoint(GetTransform(), joints[i]);
        // A missing joint still gets an empty entry, so that bones_, the rest lists and the
        // controller's joints share one index.
        bones_.emplace_back(t);
        if (!t) {
            missing += (missing.empty() ? "" : ", ") + joints[i];
        } else if (!knownRest) {
            restRotations_[i] = t->LocalRotation();
            restPositions_[i] = t->LocalPosition();
        }
    }
    if (!missing.empty()) {
        WarnOnce("joints", "Animator on \"" + Owner().Name() + "\": the rig has no joints " + missing);
    }
}

Animator::Value* Animator::Find(const std::string& name, AnimParameter::Type type) {
    // Counted even when the lookup fails or the value stays the same; that costs one needless
    // search, while a missed count would leave a transition untaken.
    ++parameterWrites_;
    return const_cast<Value*>(static_cast<const Animator*>(this)->Find(name, type));
}

const Animator::Value* Animator::Find(const std::string& name, AnimParameter::Type type) const {
    return Checked(playing_ ? playing_->FindParameter(name) : -1, name, type);
}

Animator::Value* Animator::Find(const AnimParameterKey& key, AnimParameter::Type type) {
    ++parameterWrites_;
    return const_cast<Value*>(Checked(playing_ ? playing_->FindParameter(key) : -1, key.Name(), type));
}

const Animator::Value* Animator::Checked(int index, const std::string& name, AnimParameter::Type type) const {
    // The type must match exactly: SetInteger on a float parameter warns once and changes nothing.
    // Without a controller the index is -1, so the test stops before playing_ is used.
    if (index >= 0 && playing_->Parameters()[static_cast<size_t>(index)].type == type) {
        return &values_[static_cast<size_t>(index)];
    }
    WarnOnce("parameter " + name,
             "Animator on \"" + Owner().Name() + "\": no " + ParameterTypeName(type) + " parameter \"" +
                 name + "\"" +
                 (playing_ ? " in controller \"" + playing_->Name() + "\"" : " (no controller)"));
    return nullptr;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (Value* v = Find(name, AnimParameter::Type::kBool)) {
        v->b = value;
    }
}

void Animator::SetBool(const AnimParameterKey& key, bool value) {
    if (Value* v = Find(key, AnimParameter::Type::kBool)) {
        v->b = value;
    }
}

bool Animator::GetBool(const std::string& name) const {
    const Value* v = Find(name, AnimParameter::Type::kBool);
    return v && v->b;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (!IsNumber(name, value)) {
        return;
    }
    if (Value* v = Find(name, AnimParameter::Type::kFloat)) {
        v->f = value;
    }
}

void Animator::SetFloat(const AnimParameterKey& key, float value) {
    if (!IsNumber(key.Name(), value)) {
        return;
    }
    if (Value* v = Find(key, AnimParameter::Type::kFloat)) {
        v->f = value;
    }
}

// A non-number is refused: it would poison every blend that reads the parameter.
bool Animator::IsNumber(const std::string& name, float value) const {
    if (std::isfinite(value)) {
        return true;
    }
    WarnOnce("nan " + name, "Animator on \"" + Owner().Name() + "\": \"" + name + "\" set to a non-number");
    return false;
}

float Animator::GetFloat(const std::string& name) const {
    const Value* v = Find(name, AnimParameter::Type::kFloat);
    return v ? v->f : 0.0f;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (Value* v = Find(name, AnimParameter::Type::kInt)) {
        v->i = value;
    }
}

int Animator::GetInteger(const std::string& name) const {
    const Value* v = Find(name, AnimParameter::Type::kInt);
    return v ? v->i : 0;
}

void Animator::SetTrigger(const std::string& name) {
    if (Value* v = Find(name, AnimParameter::Type::kTrigger)) {
        // Stays set until a transition that tests it is taken, or ResetTrigger or a restart clears
        // it, so it may wait several frames for the other conditions.
        v->b = true;
    }
}

void Animator::ResetTrigger(const std::string& name) {
    if (Value* v = Find(name, AnimParameter::Type::kTrigger)) {
        v->b = false;
    }
}

bool Animator::HasParameter(const std::string& name) const {
    return playing_ && playing_->FindParameter(name) >= 0;
}

std::string Animator::CurrentState() const {
    return playing_ && state_ >= 0 ? playing_->States()[static_cast<size_t>(state_)].name : std::string();
}

bool Animator::Holds(const AnimCondition& c) const {
    const Value& v = values_[static_cast<size_t>(c.parameter)];
    bool isInt = playing_->Parameters()[static_cast<size_t>(c.parameter)].type == AnimParameter::Type::kInt;
    float number = isInt ? static_cast<float>(v.i) : v.f;
    switch (c.op) {
        case AnimCondition::Op::kTrue:
            return v.b;
        case AnimCondition::Op::kFalse:
            return !v.b;
        case AnimCondition::Op::kGreater:
            return number > c.value;
        case AnimCondition::Op::kLess:
            return number < c.value;
        case AnimCondition::Op::kEqual:
            return v.i == static_cast<int>(std::lround(c.value));
        case AnimCondition::Op::kNotEqual:
            return v.i != static_cast<int>(std::lround(c.value));
    }
    return false;
}

bool Animator::Consumes(const AnimTransition& t) const {
    for (const AnimCondition& c : t.conditions) {
        if (playing_->Parameters()[static_cast<size_t>(c.parameter)].type == AnimParameter::Type::kTrigger) {
            return true;
        }
    }
    return false;
}

AnimState::Interrupt Animator::InterruptOf(int state) const {
    return playing_->States()[static_cast<size_t>(state)].interrupt;
}

bool Animator::MayLeaveByAny(const AnimTransition& t) const {
    switch (InterruptOf(state_)) {
        case AnimState::Interrupt::kAlways:
            return true;
        case AnimState::Interrupt::kAfterEnd:
            return normalized_ >= 1 || Consumes(t);
        case AnimState::Interrupt::kNever:
            return false;
    }
    return true;
}

bool Animator::TransitionsSettled() const {
    // The same writes, the same state and a time short of the next exit point mean the last search
    // would again find nothing.
    return settled_.writes == parameterWrites_ && settled_.state == state_ && normalized_ < settled_.until;
}

// A crowd's machines mostly stand in a state while nothing they read changes, so a look that
// finds nothing remembers until when that holds.
void Animator::TakeTransition() {
    if (TransitionsSettled()) {
        return;
    }
    // Infinity means that time alone opens nothing: only a parameter write or a new state calls
    // for another search. Each transition held back by time lowers it to its own opening point.
    float until = std::numeric_limits<float>::infinity();
    for (const AnimTransition& t : playing_->Transitions()) {
        bool any = t.from < 0;
        if (!any && t.from != state_) {
            continue;
        }
        if (any && !MayLeaveByAny(t)) {
            if (normalized_ < 1 && InterruptOf(state_) == AnimState::Interrupt::kAfterEnd) {
                until = std::min(until, 1.0f);
            }
            continue;
        }
        // A negative exitTime means none. With 0.75 at a time of 0.3, `until` becomes at most
        // 0.75, and frames before it skip the search. Time is not wrapped in a loop, so in the
        // second pass, at 1.1, the exit time is still met.
        if (t.exitTime >= 0 && normalized_ < t.exitTime) {
            until = std::min(until, t.exitTime);
            continue;
        }
        if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                         [&](const AnimCondition& c) { return Holds(c); })) {
            continue;
        }
        // A condition that simply stays true would otherwise restart the state it leads to in each
        // frame. This ends the search, so transitions listed after it are not reached.
        if (any && t.to == state_ && !Consumes(t)) {
            break;
        }
        // Triggers are cleared only once the whole transition is taken, so one setting gives one
        // transition. Clearing counts as a write as well, since it changes what conditions see.
        for (const AnimCondition& c : t.conditions) {
            if (playing_->Parameters()[static_cast<size_t>(c.parameter)].type ==
                AnimParameter::Type::kTrigger) {
                values_[static_cast<size_t>(c.parameter)].b = false;
                ++parameterWrites_;
            }
        }
        Enter(t.to, t.fade);
        return;
    }
    settled_ = {parameterWrites_, state_, until};
}

void Animator::Enter(int state, float fade) {
    settled_ = {};
    // Must precede the lines below, as PoseNow reads the state, time and fade they overwrite. A
    // transition taken in mid-fade thus starts from the blended pose and not from either end of
    // the fade.
    from_ = posed_ ? PoseNow() : std::vector<JointPlacement>();
    state_ = state;
    normalized_ = 0;
    justEntered_ = true;
    fade_ = from_.empty() ? 0.0f : fade;
    fadeElapsed_ = 0;
}

void Animator::Advance(float dt) {
    if (controller_.Get() != playing_) {
        Restart();
    }
    if (!playing_ || state_ < 0) {
        return;
    }
    TakeTransition();
    const AnimState& s = playing_->States()[static_cast<size_t>(state_)];
    // Passes per second: a state 2 seconds long with a speed of 1.5, under an animator speed of 1,
    // gives 0.75, so a step of 0.02 seconds adds 0.015.
    float rate = speed_ * s.speed / s.length;
    if (s.speedParameter >= 0) {
        rate *= std::max(0.0f, values_[static_cast<size_t>(s.speedParameter)].f);
    }
    // Starting just below 0 lets an event at time 0 fire on the first step, since FireEvents
    // leaves out the start of the span itself.
    float from = justEntered_ ? -1e-6f : normalized_;
    justEntered_ = false;
    normalized_ += dt * rate;
    // Judged before the step, so the frame in which the fade runs out is still posed as a fade, at
    // weight 1. It also keeps FadeWeight from dividing by a fade_ of 0.
    bool fading = fadeElapsed_ < fade_;
    if (fading) {
        fadeElapsed_ += dt;
    }
    // Only the writing of the pose is thinned out by poseInterval_; time, transitions and events
    // go on in each frame.
    if (GetEngine().GetTime().IsTurnOf(Owner().Id(), poseInterval_)) {
        ApplyPose(playing_->Locate(state_, normalized_), fading);
    }
    FireEvents(from, normalized_);
}

float Animator::FadeWeight() const {
    // Eases in and out: a quarter of the way gives 0.0625 * 2.5, about 0.16, and halfway gives
    // 0.5.
    float w = Clamp01(fadeElapsed_ / fade_);
    return w * w * (3.0f - 2.0f * w);
}

std::vector<JointPlacement> Animator::PoseNow() const {
    std::vector<JointPlacement> now;
    if (!rig_) {
        return now;
    }
    PoseSpan span = playing_->Locate(state_, normalized_);
    const JointPlacement* a = rig_->At(span.from);
    const JointPlacement* b = rig_->At(span.to);
    now.resize(rig_->Joints());
    bool fading = fadeElapsed_ < fade_ && from_.size() == now.size();
    float weight = fading ? FadeWeight() : -1;
    for (size_t i = 0; i < now.size(); ++i) {
        now[i] = PlacementOf(i, a, b, span.t, weight);
    }
    return now;
}

JointPlacement Animator::PlacementOf(size_t joint, const JointPlacement* a, const JointPlacement* b, float t,
                                     float fadeWeight) const {
    JointPlacement placement = BlendPlacement(a[joint], b[joint], t);
    return fadeWeight < 0 ? placement : BlendPlacement(from_[joint], placement, fadeWeight);
}

// Each joint's placement is worked out as it is written, from the key poses laid on the rest
// (shared by every figure of this controller and rest): no pose is kept per figure in between.
void Animator::ApplyPose(const PoseSpan& span, bool fading) {
    // Bound here and not in Restart, so joints created up to the first pose are found.
    if (!bound_) {
        Bind();
    }
    FindJointsIfLost();
    posed_ = true;
    size_t count = std::min(joints_.size(), rig_->Joints());
    // from_ was taken from the rig of that moment and may be shorter than this one; PlacementOf
    // indexes it without a check.
    if (fading) {
        count = std::min(count, from_.size());
    }
    float weight = fading ? FadeWeight() : -1;
    const JointPlacement* a = rig_->At(span.from);
    const JointPlacement* b = rig_->At(span.to);
    // A joint that both this span's keys and the last one's give one placement still holds it,
    // unless someone else wrote it since: most joints of a pose hold still, and a crowd's joints
    // are cold, so those are not even read.
    bool holding = !fading && held_.from >= 0 && held_.overrides == GetEngine().PoseOverrides();
    const uint32_t* ids = rig_->PlacementIds(span.from);
    const uint32_t* toIds = rig_->PlacementIds(span.to);
    const uint32_t* heldIds = holding ? rig_->PlacementIds(held_.from) : nullptr;
    const uint32_t* heldToIds = holding ? rig_->PlacementIds(held_.to) : nullptr;
    // Between two equal placements the blend is the same whatever the time. With one id in all
    // four places the joint is skipped; 7 and 7 after a span of 7 and 9 is written, since the last
    // blend may have stopped anywhere between.
    auto holds = [&](size_t i) {
        return heldIds && ids[i] == toIds[i] && ids[i] == heldIds[i] && ids[i] == heldToIds[i];
    };
    // A pass of its own, so the joints are on their way into the cache while the second pass
    // computes the first ones.
    for (size_t i = 0; i < count; ++i) {
        if (joints_[i] && !holds(i)) {
            joints_[i]->Prefetch();
        }
    }
    for (size_t i = 0; i < count; ++i) {
        Transform* t = joints_[i];
        if (!t || holds(i)) {
            continue;
        }
        JointPlacement placement = PlacementOf(i, a, b, span.t, weight);
        // A joint that already holds its placement is left as it is: a write would put the world
        // placements below out of date.
        t->SetPosedPlacement(this, placement.rotation, placement.position);
    }
    // During a fade the joints hold a mix with from_, which no pair of key poses describes, so
    // nothing may be skipped next time.
    held_ = fading ? HeldSpan{} : HeldSpan{span.from, span.to, GetEngine().PoseOverrides()};
}

void Animator::FindJointsIfLost() {
    uint64_t lost = GetTransform().DescendantsLost();
    // joints_ are bare pointers, good only while no descendant has been lost; the count from this
    // object's transform tells when to fetch them again from the handles in bones_.
    if (lost == jointsLost_ && joints_.size() == bones_.size() && rig_) {
        return;
    }
    jointsLost_ = lost;
    held_ = {};
    joints_.assign(bones_.size(), nullptr);
    RigRest rest(bones_.size());
    for (size_t i = 0; i < bones_.size() && HasRest(i); ++i) {
        joints_[i] = bones_[i].Get();
        rest[i] = {restRotations_[i], restPositions_[i]};
    }
    rig_ = module_ ? module_->SharePoses(*playing_, std::move(rest))
                   : std::make_shared<const RigPoses>(*playing_, std::move(rest));
    // Joints with a rest form a run from the first, so looking at the last one tells whether any
    // lacks it.
    if (!bones_.empty() && !HasRest(bones_.size() - 1)) {
        WarnOnce("rest", "Animator on \"" + Owner().Name() + "\": " + std::to_string(restRotations_.size()) +
                             " rest rotations and " + std::to_string(restPositions_.size()) +
                             " rest positions for " + std::to_string(bones_.size()) +
                             " joints; the joints without both are left unposed");
    }
}

// A field write may give the rest lists another length than the rig's.
bool Animator::HasRest(size_t joint) const {
    return joint < restRotations_.size() && joint < restPositions_.size();
}

void Animator::FireEvents(float from, float to) {
    const AnimState& s = playing_->States()[static_cast<size_t>(state_)];
    int state = state_;
    const AnimatorController* controller = playing_;
    for (const AnimEvent& e : s.events) {
        int times;
        if (s.loop) {
            // Counts the passes of the event's time. An event at 0.25 with a step from 0.9 to 1.3
            // gives floor(1.05) - floor(0.65) = 1. A step backwards gives no positive count, and
            // the loop below does not run.
            times = static_cast<int>(std::floor(to - e.time) - std::floor(from - e.time));
        } else {
            // The start is left out and the end included, so an event exactly on a frame's end
            // fires once and not again in the next.
            times = from < e.time && e.time <= to ? 1 : 0;
        }
        for (int k = 0; k < std::min(times, kMaxEventRepeats); ++k) {
            CallEvent(e);
            // An event may switch the controller or hide this object; stop what no longer applies.
            if (playing_ != controller || state_ != state || !IsActiveAndEnabled()) {
                return;
            }
        }
    }
}

void Animator::CallEvent(const AnimEvent& event) {
    // Only the components whose type has the operation are held, and by handle: a call may
    // remove the ones after it. A footstep is a frequent event, and most parts lack it.
    std::vector<Ref<Component>> targets;
    for (const auto& c : Owner().Components()) {
        if (EventArity(*c, event.function) >= 0) {
            targets.emplace_back(c.get());
        }
    }
    bool found = false;
    LiveSceneContext ctx(GetEngine());
    for (const Ref<Component>& ref : targets) {
        Component* target = ref.Get();
        if (!target || !target->IsActiveAndEnabled()) {
            continue;
        }
        // Set before the call, so a failing one is reported with its own error and not as a
        // missing operation.
        found = true;
        std::string error;
        if (!CallEventByName(*target, event.function, event.argument, ctx, error)) {
            std::string where = "animation event " + event.function + " on " +
                                std::string(target->TypeName()) + " of \"" + Owner().Name() + "\"";
            WarnOnce(where, where + ": " + error);
        }
    }
    if (!found) {
        WarnOnce("event " + event.function, "Animator on \"" + Owner().Name() +
                                                "\": no component has operation \"" + event.function +
                                                "\" for an animation event");
    }
}

int Animator::EventArity(Component& component, const std::string& function) {
    const std::type_info* type = &typeid(component);
    for (const KnownArity& known : arities_) {
        if (known.type == type && known.function == function) {
            return known.arity;
        }
    }
    // Remembered for each type and name, a negative result included, so later events pass over
    // components without the operation by a short search.
    int arity = OperationArity(component, function);
    arities_.push_back({type, function, arity});
    return arity;
}

void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    // The first use of a key logs and later ones stay silent, so a mistake repeated in each frame
    // gives one line.
    if (warned_.insert(key).second) {
        GetEngine().GetLog().Warning(message);
    }
}

}  // namespace kestrova
