#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Json.h"

namespace kestrova {

// Reads an animator controller description:
//   parameters  {name: "bool" | "float" | "int" | "trigger" | {"type": ..., "default": value}}
//   poses       {name: {"base": other pose, joint: [x, y, z] Euler degrees |
//                       joint: {"rot": [x, y, z], "pos": [x, y, z] offset from rest}}}
//               a joint a pose does not name keeps its base pose's value, else its rest;
//   states      {name: {"pose": name} | {"keys": [[pose, normalised time], ...], "length": s,
//                "loop": bool, "speed": n, "speedParameter": float parameter,
//                "interrupt": "always" | "afterEnd" | "never" (see AnimState),
//                "events": [{"time": 0..1, "function": name, "argument": number | text}]}}
//   defaultState  name (default: the first state);
//   transitions [{"from": state | [states] | "any", "to": state, "when": [condition, ...],
//                 "fade": s, "exitTime": normalised time}], tried in order, "any" first.
//               Transitions from any state name the state the machine should be in: the first
//               whose conditions hold wins, and when that is the current state nothing changes
//               (unless it consumes a trigger, which restarts the state).
// A condition is "p" (bool true or trigger set), "!p" (bool false), "p > n", "p < n"
// (float or int), "p == n" or "p != n" (int).
class ControllerLoader {
public:
    // Null with `error` naming the key.
    static std::unique_ptr<AnimatorController> Build(std::string name, const Json& doc, std::string& error);

private:
    explicit ControllerLoader(AnimatorController& out) : out_(out) {}

    bool ReadParameters(const Json& doc);
    bool ReadPoses(const Json& doc);
    bool ResolvePose(const std::string& name, std::set<std::string>& visiting);
    bool ReadStates(const Json& doc);
    bool ReadState(const std::string& name, const Json& spec, AnimState& state);
    bool ReadEvents(const Json& spec, AnimState& state);
    bool ReadTransitions(const Json& doc);
    bool ReadTransition(const Json& spec);
    bool ReadCondition(const Json& spec, AnimCondition& out);
    bool Fail(std::string message);

    AnimatorController& out_;
    const Json* poseSpecs_ = nullptr;
    std::map<std::string, Pose> resolved_;
    std::string error_;
};

}  // namespace kestrova
