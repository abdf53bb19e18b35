/*
 * Turns a JSON description into an AnimatorController, or gives back null and a message saying
 * what was wrong. Build checks the top-level keys, then runs four readers over one shared
 * controller: parameters, poses, states, transitions. Later readers turn names into indices into
 * what earlier ones stored, so the order matters. Poses go through a cache of resolved poses,
 * because one may build on another. The first failure stops the load; its message waits in error_,
 * to which the transition readers add their place on the way out.
 */
#include "platform/anim/ControllerLoader.h"

#include <cmath>
#include <sstream>

namespace kestrova {

namespace {

// Accepts exactly three numbers. `out` is written before the finite check, so after a false return
// it may hold unusable values; callers must give up on false.
bool ReadVec3(const Json& v, Vec3& out) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
        return false;
    }
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
}

// A missing key counts as success and leaves `out` as it was, so the caller's initial value acts
// as the default. The bounds are inclusive: with lo 0 and hi 100, 100 passes and 150 fails, though
// `out` has been overwritten by then.
bool ReadNumber(const Json& spec, const char* key, float& out, float lo, float hi) {
    if (!spec.contains(key)) {
        return true;
    }
    if (!spec[key].is_number()) {
        return false;
    }
    out = spec[key].get<float>();
    return std::isfinite(out) && out >= lo && out <= hi;
}

// Matches the whole text and its case, so "Bool" is refused. `type` is untouched when nothing
// matches.
bool ParseType(const std::string& text, AnimParameter::Type& type) {
    static const std::pair<const char*, AnimParameter::Type> kTypes[] = {
        {"bool", AnimParameter::Type::kBool},
        {"float", AnimParameter::Type::kFloat},
        {"int", AnimParameter::Type::kInt},
        {"trigger", AnimParameter::Type::kTrigger},
    };
    for (const auto& [n, t] : kTypes) {
        if (text == n) {
            type = t;
            return true;
        }
    }
    return false;
}

}  // namespace

std::unique_ptr<AnimatorController> ControllerLoader::Build(std::string name, const Json& doc,
                                                            std::string& error) {
    auto controller = std::make_unique<AnimatorController>(std::move(name));
    // The loader only borrows the controller and lives for this call. On any failure below, the
    // half-filled controller is destroyed with its unique_ptr, so callers never receive a partial
    // one.
    ControllerLoader loader(*controller);
    if (!doc.is_object()) {
        error = "expected an object";
        return nullptr;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        // Refusing unknown keys makes a misspelt "transition" an error instead of a section
        // silently ignored.
        if (key != "parameters" && key != "poses" && key != "states" && key != "defaultState" &&
            key != "transitions") {
            error = key + ": unknown key";
            return nullptr;
        }
    }
    // The order is a dependency: states look up poses and float parameters, and transitions look
    // up states and parameters. The || chain stops at the first reader that fails, so error_ still
    // holds that reader's message.
    if (!loader.ReadParameters(doc) || !loader.ReadPoses(doc) || !loader.ReadStates(doc) ||
        !loader.ReadTransitions(doc)) {
        error = loader.error_;
        return nullptr;
    }
    return controller;
}

// Returns false so that a reader can report and leave in one statement. The message replaces the
// earlier one, so a caller that wants to keep the inner text must build it into its own.
bool ControllerLoader::Fail(std::string message) {
    error_ = std::move(message);
    return false;
}

bool ControllerLoader::ReadParameters(const Json& doc) {
    if (!doc.contains("parameters")) {
        return true;
    }
    const Json& list = doc["parameters"];
    if (!list.is_object()) {
        return Fail("parameters: expected an object of name: type");
    }
    for (auto it = list.begin(); it != list.end(); ++it) {
        AnimParameter p;
        p.name = it.key();
        const Json& spec = it.value();
        // Both spellings end up here: "float" directly, or the "type" of an object. The
        // conditional yields a temporary, which binding to a const reference keeps alive to the
        // end of the loop body. An object without "type" gives null and fails the next check.
        const Json& type = spec.is_object() ? spec.value("type", Json()) : spec;
        std::string where = "parameters." + p.name;
        if (!type.is_string() || !ParseType(type.get<std::string>(), p.type)) {
            return Fail(where + ": expected bool, float, int or trigger");
        }
        if (spec.is_object() && spec.contains("default")) {
            const Json& d = spec["default"];
            // No line here covers triggers, so a trigger with any default is refused. A float
            // takes a whole number such as 2, but an int does not take 2.5.
            bool fits = (p.type == AnimParameter::Type::kBool && d.is_boolean()) ||
                        (p.type == AnimParameter::Type::kFloat && d.is_number()) ||
                        (p.type == AnimParameter::Type::kInt && d.is_number_integer());
            if (!fits) {
                return Fail(where + ".default: does not fit the parameter's type");
            }
            // The fields that do not suit the JSON value are set to false or zero: true gives
            // true, 0 and 0, while 2 on a float parameter gives false, 2.0 and 2.
            p.defaultBool = d.is_boolean() && d.get<bool>();
            p.defaultFloat = d.is_number() ? d.get<float>() : 0.0f;
            p.defaultInt = d.is_number_integer() ? d.get<int>() : 0;
        }
        p.hash = AnimParameterHash(p.name);
        out_.parameters_.push_back(p);
    }
    return true;
}

bool ControllerLoader::ReadPoses(const Json& doc) {
    if (!doc.contains("poses") || !doc["poses"].is_object() || doc["poses"].empty()) {
        return Fail("poses: expected an object with at least one pose");
    }
    // Points into the caller's document, which outlives the loader since both are used only within
    // Build.
    poseSpecs_ = &doc["poses"];
    // Every joint any pose names, in the order first named.
    for (auto it = poseSpecs_->begin(); it != poseSpecs_->end(); ++it) {
        if (!it.value().is_object()) {
            return Fail("poses." + it.key() + ": expected an object of joints");
        }
        for (auto j = it.value().begin(); j != it.value().end(); ++j) {
            // Joints are gathered from all poses before any is resolved, because ResolvePose sizes
            // its result by this list. A joint added midway would leave earlier poses too short.
            if (j.key() != "base" && out_.FindJoint(j.key()) < 0) {
                out_.joints_.push_back(j.key());
            }
        }
    }
    for (auto it = poseSpecs_->begin(); it != poseSpecs_->end(); ++it) {
        // A fresh set for each starting pose, since it records just the chain of bases now being
        // followed.
        std::set<std::string> visiting;
        if (!ResolvePose(it.key(), visiting)) {
            return false;
        }
        // The size before the push is the index the pose is about to get, so these two lines must
        // keep their order.
        out_.poseNames_[it.key()] = static_cast<int>(out_.poses_.size());
        out_.poses_.push_back(resolved_[it.key()]);
    }
    return true;
}

// Resolves the base first, copies it, then lays this pose's own joints over the copy. The result
// is stored in resolved_, so a base shared by several poses is worked out once.
bool ControllerLoader::ResolvePose(const std::string& name, std::set<std::string>& visiting) {
    if (resolved_.count(name)) {
        return true;
    }
    std::string where = "poses." + name;
    if (!poseSpecs_->contains(name)) {
        return Fail(where + ": no such pose");
    }
    // Finished poses have returned above, so a name met twice here is still being resolved. With a
    // based on b and b based on a, the calls go a, b, a, and the third insert fails.
    if (!visiting.insert(name).second) {
        return Fail(where + ": its bases lead back to itself");
    }
    const Json& spec = (*poseSpecs_)[name];
    Pose pose(out_.joints_.size());
    if (spec.contains("base")) {
        const Json& base = spec["base"];
        if (!base.is_string() || !ResolvePose(base.get<std::string>(), visiting)) {
            // An empty error_ means the base was not a text. Otherwise the nested call has already
            // said what went wrong, and its message is kept.
            return error_.empty() ? Fail(where + ".base: expected a pose name") : false;
        }
        pose = resolved_[base.get<std::string>()];
    }
    for (auto j = spec.begin(); j != spec.end(); ++j) {
        if (j.key() == "base") {
            continue;
        }
        // The lookup cannot miss: ReadPoses entered every key of every pose except "base" into the
        // joint list.
        JointPose& joint = pose[static_cast<size_t>(out_.FindJoint(j.key()))];
        const Json& v = j.value();
        Vec3 euler, offset;
        bool ok = ReadVec3(v, euler);
        if (ok) {
            // The short form replaces the rotation alone. A joint whose base moved it by [0, 1, 0]
            // keeps that offset when this pose gives it [0, 90, 0].
            joint.rotation = Quat::Euler(euler);
        } else if (v.is_object()) {
            ok = true;
            for (auto k = v.begin(); k != v.end() && ok; ++k) {
                // Any key other than "rot" and "pos" ends the loop with ok false. A part left out
                // keeps the base's value, so {"pos": ...} alone does not reset the rotation.
                ok = (k.key() == "rot" || k.key() == "pos");
            }
            if (ok && v.contains("rot")) {
                ok = ReadVec3(v["rot"], euler);
                joint.rotation = Quat::Euler(euler);
            }
            if (ok && v.contains("pos")) {
                ok = ReadVec3(v["pos"], offset);
                joint.offset = offset;
            }
        }
        if (!ok) {
            return Fail(where + "." + j.key() +
                        ": expected [x, y, z] or {\"rot\": [x, y, z], \"pos\": [x, y, z]}");
        }
    }
    resolved_[name] = pose;
    return true;
}

bool ControllerLoader::ReadStates(const Json& doc) {
    if (!doc.contains("states") || !doc["states"].is_object() || doc["states"].empty()) {
        return Fail("states: expected an object with at least one state");
    }
    const Json& states = doc["states"];
    for (auto it = states.begin(); it != states.end(); ++it) {
        AnimState state;
        if (!ReadState(it.key(), it.value(), state)) {
            return false;
        }
        out_.states_.push_back(std::move(state));
    }
    if (doc.contains("defaultState")) {
        const Json& d = doc["defaultState"];
        // Looked up after the loop, so it can name any state. Without the key, defaultState_ keeps
        // the value the controller started with.
        out_.defaultState_ = d.is_string() ? out_.FindState(d.get<std::string>()) : -1;
        if (out_.defaultState_ < 0) {
            return Fail("defaultState: expected the name of a state");
        }
    }
    return true;
}

bool ControllerLoader::ReadState(const std::string& name, const Json& spec, AnimState& state) {
    std::string where = "states." + name;
    state.name = name;
    if (!spec.is_object()) {
        return Fail(where + ": expected an object");
    }
    for (auto it = spec.begin(); it != spec.end(); ++it) {
        static const char* kKeys[] = {"pose",  "keys",           "length", "loop",
                                      "speed", "speedParameter", "events", "interrupt"};
        if (std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; })) {
            return Fail(where + "." + it.key() + ": unknown key");
        }
    }
    // Equal answers mean both keys or neither, and either case is refused.
    if (spec.contains("pose") == spec.contains("keys")) {
        return Fail(where + ": give either \"pose\" or \"keys\"");
    }
    // A single pose becomes a one-key list, [["idle", 0]], so the loop below serves both forms.
    // Json::array is spelled out because a plain brace list holding one text-and-value pair would
    // be read as an object.
    Json keys = spec.contains("pose") ? Json::array({Json::array({spec["pose"], 0})}) : spec["keys"];
    if (!keys.is_array() || keys.empty()) {
        return Fail(where + ".keys: expected [[pose, time], ...]");
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        const Json& k = keys[i];
        int pose =
            k.is_array() && k.size() == 2 && k[0].is_string() ? out_.FindPose(k[0].get<std::string>()) : -1;
        bool timeOk = k.is_array() && k.size() == 2 && k[1].is_number() && k[1].get<float>() >= 0 &&
                      k[1].get<float>() <= 1;
        if (pose < 0 || !timeOk) {
            return Fail(where + ".keys[" + std::to_string(i) + "]: expected [known pose, time 0..1]");
        }
        float time = k[1].get<float>();
        // Times must rise strictly: 0, 0.5, 0.5 fails at keys[2]. The first key may sit anywhere
        // from 0 to 1, and no two keys share a time.
        if (!state.keys.empty() && time <= state.keys.back().time) {
            return Fail(where + ".keys[" + std::to_string(i) + "]: times must rise");
        }
        state.keys.push_back({time, pose});
    }
    if (!ReadNumber(spec, "length", state.length, 0.01f, 600) ||
        !ReadNumber(spec, "speed", state.speed, 0, 100)) {
        return Fail(where + ": length must be 0.01 to 600 s and speed 0 to 100");
    }
    state.loop = spec.value("loop", true);
    // A value that is not a text becomes "?", which matches none of the names and so reaches the
    // error below. "always", written or implied, leaves state.interrupt at its initial value.
    std::string interrupt = spec.contains("interrupt") && spec["interrupt"].is_string()
                                ? spec["interrupt"].get<std::string>()
                            : spec.contains("interrupt") ? "?"
                                                         : "always";
    if (interrupt == "afterEnd") {
        state.interrupt = AnimState::Interrupt::kAfterEnd;
    } else if (interrupt == "never") {
        state.interrupt = AnimState::Interrupt::kNever;
    } else if (interrupt != "always") {
        return Fail(where + ".interrupt: expected always, afterEnd or never");
    }
    if (spec.contains("speedParameter")) {
        const Json& p = spec["speedParameter"];
        state.speedParameter = p.is_string() ? out_.FindParameter(p.get<std::string>()) : -1;
        // The index test must come first, as it keeps -1 from being used to index parameters_.
        if (state.speedParameter < 0 ||
            out_.parameters_[static_cast<size_t>(state.speedParameter)].type != AnimParameter::Type::kFloat) {
            return Fail(where + ".speedParameter: expected the name of a float parameter");
        }
    }
    return ReadEvents(spec, state);
}

bool ControllerLoader::ReadEvents(const Json& spec, AnimState& state) {
    if (!spec.contains("events")) {
        return true;
    }
    std::string where = "states." + state.name + ".events";
    const Json& list = spec["events"];
    if (!list.is_array()) {
        return Fail(where + ": expected an array");
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& e = list[i];
        AnimEvent event;
        // Each test guards the next, so the values are read only once their presence and type are
        // known. A missing argument becomes null, which the later check allows.
        bool ok = e.is_object() && e.contains("function") && e["function"].is_string() &&
                  !e["function"].get<std::string>().empty() && e.contains("time") && e["time"].is_number();
        if (ok) {
            event.function = e["function"].get<std::string>();
            event.time = e["time"].get<float>();
            event.argument = e.value("argument", Json());
            ok = event.time >= 0 && event.time <= 1 &&
                 (event.argument.is_null() || event.argument.is_number() || event.argument.is_string());
        }
        if (!ok) {
            return Fail(where + "[" + std::to_string(i) +
                        "]: expected {\"time\": 0..1, \"function\": name, \"argument\": number or text}");
        }
        state.events.push_back(std::move(event));
    }
    return true;
}

bool ControllerLoader::ReadTransitions(const Json& doc) {
    if (!doc.contains("transitions")) {
        return true;
    }
    const Json& list = doc["transitions"];
    if (!list.is_array()) {
        return Fail("transitions: expected an array");
    }
    for (size_t i = 0; i < list.size(); ++i) {
        std::string path = "transitions[" + std::to_string(i) + "]";
        if (!ReadTransition(list[i])) {
            // Places are added from the inside out, giving for example: transitions[2]: when[0]:
            // "foo" is not a parameter.
            return Fail(path + ": " + error_);
        }
    }
    // Transitions from any state are tried before those of the current state.
    std::stable_partition(out_.transitions_.begin(), out_.transitions_.end(),
                          [](const AnimTransition& t) { return t.from < 0; });
    return true;
}

bool ControllerLoader::ReadTransition(const Json& spec) {
    if (!spec.is_object() || !spec.contains("from") || !spec.contains("to")) {
        return Fail("expected {\"from\", \"to\", \"when\", \"fade\", \"exitTime\"}");
    }
    for (auto it = spec.begin(); it != spec.end(); ++it) {
        const std::string& k = it.key();
        if (k != "from" && k != "to" && k != "when" && k != "fade" && k != "exitTime") {
            return Fail(k + ": unknown key");
        }
    }
    AnimTransition t;
    t.to = spec["to"].is_string() ? out_.FindState(spec["to"].get<std::string>()) : -1;
    if (t.to < 0) {
        return Fail("to: expected the name of a state");
    }
    if (!ReadNumber(spec, "fade", t.fade, 0, 60) || !ReadNumber(spec, "exitTime", t.exitTime, 0, 1000)) {
        return Fail("fade must be 0 to 60 s and exitTime 0 to 1000");
    }
    const Json when = spec.value("when", Json::array());
    // ReadNumber refuses a written exitTime below 0, so a negative one here is the initial value
    // and means none was given. Without conditions or an exit time, nothing would say when to
    // leave.
    if (!when.is_array() || (when.empty() && t.exitTime < 0)) {
        return Fail("when: expected a non-empty array of conditions (or an exitTime)");
    }
    for (size_t i = 0; i < when.size(); ++i) {
        AnimCondition c;
        if (!ReadCondition(when[i], c)) {
            return Fail("when[" + std::to_string(i) + "]: " + error_);
        }
        t.conditions.push_back(c);
    }
    // A single source is wrapped in a list so that one loop handles both forms.
    const Json from = spec["from"].is_array() ? spec["from"] : Json::array({spec["from"]});
    for (const Json& f : from) {
        std::string name = f.is_string() ? f.get<std::string>() : "";
        // Here -1 means any state, but it is also what a failed lookup gives, so the next test
        // must check the name too. "any" is therefore reserved: a state of that name cannot be
        // picked as a source.
        t.from = name == "any" ? -1 : out_.FindState(name);
        if (name != "any" && t.from < 0) {
            return Fail("from: \"" + name + "\" is not a state (or \"any\")");
        }
        // One copy per source, differing only in `from`. The list ["a", "b"] adds two transitions
        // next to each other, and the stable partition in ReadTransitions keeps their relative
        // order.
        out_.transitions_.push_back(t);
    }
    return true;
}

bool ControllerLoader::ReadCondition(const Json& spec, AnimCondition& out) {
    if (!spec.is_string()) {
        return Fail("expected a text such as \"yuru\", \"!kos\" or \"speed > 0.5\"");
    }
    std::istringstream words(spec.get<std::string>());
    std::string name, op, extra;
    float value = 0;
    // Words are split at white space: "speed > 0.5" gives speed, > and 0.5, whereas "speed>0.5" is
    // one word and fails as an unknown parameter.
    words >> name >> op;
    bool negate = !name.empty() && name[0] == '!';
    if (negate) {
        name.erase(0, 1);
    }
    out.parameter = out_.FindParameter(name);
    if (out.parameter < 0) {
        return Fail("\"" + name + "\" is not a parameter");
    }
    AnimParameter::Type type = out_.parameters_[static_cast<size_t>(out.parameter)].type;
    bool number = type == AnimParameter::Type::kFloat || type == AnimParameter::Type::kInt;
    if (op.empty()) {
        // Without an operator, a bool may be plain or negated but a trigger only plain, so a
        // condition cannot ask for a trigger to be unset.
        if (negate ? type != AnimParameter::Type::kBool
                   : type != AnimParameter::Type::kBool && type != AnimParameter::Type::kTrigger) {
            return Fail("\"" + spec.get<std::string>() + "\" needs a bool or trigger parameter");
        }
        out.op = negate ? AnimCondition::Op::kFalse : AnimCondition::Op::kTrue;
        return true;
    }
    // The value must be read before `extra`, which succeeds only if something follows the number:
    // "speed > 0.5 1" is refused. So is a "!" combined with an operator.
    if (negate || !(words >> value) || (words >> extra) || !number) {
        return Fail("\"" + spec.get<std::string>() + "\": expected \"parameter > number\" on a float or int");
    }
    out.value = value;
    if (op == ">") {
        out.op = AnimCondition::Op::kGreater;
    } else if (op == "<") {
        // Equality is accepted for ints alone; on a float, == and != fall through to the error.
        out.op = AnimCondition::Op::kLess;
    } else if ((op == "==" || op == "!=") && type == AnimParameter::Type::kInt) {
        out.op = op == "==" ? AnimCondition::Op::kEqual : AnimCondition::Op::kNotEqual;
    } else {
        return Fail("\"" + op + "\": expected >, < (or == and != on an int)");
    }
    return true;
}

}  // namespace kestrova
