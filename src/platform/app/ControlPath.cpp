/*
 * Resolves a text path to an object, a component or one member, then reads, writes or calls it.
 * Get, Set and Call each begin with Split, which fills a Target; a null component there means the
 * object itself or one of its properties. Object properties go through a table of reader and
 * writer functions, component fields through the Reflector's codecs, and operations through
 * CallByName. Bad paths and refused values come back as error answers. Nothing is kept between
 * calls except the engine reference, so each call looks its objects up afresh.
 */
#include "platform/app/ControlPath.h"

#include "platform/app/ControlInterface.h"

#include "platform/core/CallByName.h"
#include "platform/core/Engine.h"
#include "platform/core/LiveSceneContext.h"
#include "platform/core/NoLookupContext.h"
#include "platform/core/ObjectPath.h"
#include "platform/core/Reflector.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TemplateStore.h"

namespace kestrova {

namespace {

Json Vector(Vec3 v) {
    return Json::array({v.x, v.y, v.z});
}

// The setter is a template argument, not a parameter, so that each instance is a plain function
// that fits ObjectProperty::write.
template <void (GameObject::*Setter)(std::string)>
bool WriteText(GameObject& object, const Json& value, std::string& error) {
    if (!value.is_string()) {
        error = "expected a text";
        return false;
    }
    (object.*Setter)(value.get<std::string>());
    return true;
}

// Three plain numbers refer to no object or asset, so a context without lookups is enough for the
// field reader.
bool ReadVector(Vec3& out, const Json& value, std::string& error) {
    NoLookupContext none("a vector");
    return FieldTraits<Vec3>::Read(out, value, none, error);
}

// The vector is read in full into a local before the setter runs, so a refused value leaves the
// transform as it was.
template <void (Transform::*Setter)(Vec3)>
bool WriteTransform(GameObject& object, const Json& value, std::string& error) {
    Vec3 v;
    if (!ReadVector(v, value, error)) {
        return false;
    }
    (object.GetTransform().*Setter)(v);
    return true;
}

bool WriteLayer(GameObject& object, const Json& value, std::string& error) {
    // Starts out of range, so a value that yields no number fails the range check below instead of
    // landing on layer 0.
    int layer = -1;
    if (value.is_string()) {
        layer = object.GetEngine().Layers().IndexOf(value.get<std::string>());
    } else {
        NoLookupContext none("a layer");
        // The reader's own message is dropped, because the range check gives one text that covers
        // bad types, unknown names and numbers such as 32.
        std::string ignored;
        FieldTraits<int>::Read(layer, value, none, ignored);
    }
    if (layer < 0 || layer >= LayerTable::kCount) {
        error = "expected a layer number 0 to 31 or a layer name";
        return false;
    }
    object.SetLayer(layer);
    return true;
}

// One object property of control paths: how `get` reads it and how `set` writes it (no writer:
// read-only, refused with `readOnly`).
struct ObjectProperty {
    std::string_view name;
    Json (*read)(const GameObject& object);
    bool (*write)(GameObject& object, const Json& value, std::string& error);
    // Has to be set wherever `write` is null, since Set appends it to the error text; the writable
    // rows leave it null.
    const char* readOnly;
};

// Split, Get, Set and DescribeObject all work from this table, so a new row is enough to add a
// property. The lambdas must stay without captures to convert to the function pointers.
const ObjectProperty kObjectProperties[] = {
    {"name", [](const GameObject& o) -> Json { return o.Name(); }, WriteText<&GameObject::SetName>, nullptr},
    {"tag", [](const GameObject& o) -> Json { return o.Tag(); }, WriteText<&GameObject::SetTag>, nullptr},
    {"layer", [](const GameObject& o) -> Json { return o.Layer(); }, WriteLayer, nullptr},
    {"active", [](const GameObject& o) -> Json { return o.ActiveSelf(); },
     [](GameObject& o, const Json& v, std::string& error) {
         if (!v.is_boolean()) {
             error = "expected true or false";
             return false;
         }
         o.SetActive(v.get<bool>());
         return true;
     },
     nullptr},
    {"activeInHierarchy", [](const GameObject& o) -> Json { return o.ActiveInHierarchy(); }, nullptr,
     "read-only: it follows the object's own flag and its parents'; set \"active\" instead"},
    {"position", [](const GameObject& o) { return Vector(o.GetTransform().Position()); },
     WriteTransform<&Transform::SetPosition>, nullptr},
    {"eulerAngles", [](const GameObject& o) { return Vector(o.GetTransform().EulerAngles()); },
     WriteTransform<&Transform::SetEulerAngles>, nullptr},
    {"localPosition", [](const GameObject& o) { return Vector(o.GetTransform().LocalPosition()); },
     WriteTransform<&Transform::SetLocalPosition>, nullptr},
    {"localEulerAngles", [](const GameObject& o) { return Vector(o.GetTransform().LocalEulerAngles()); },
     WriteTransform<&Transform::SetLocalEulerAngles>, nullptr},
    {"localScale", [](const GameObject& o) { return Vector(o.GetTransform().LocalScale()); },
     WriteTransform<&Transform::SetLocalScale>, nullptr},
};

// The pointer refers to the static table and stays valid; null means that no property has the
// name.
const ObjectProperty* FindProperty(std::string_view name) {
    for (const ObjectProperty& p : kObjectProperties) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

Json DescribeObject(const GameObject& object) {
    Json answer{{"ok", true}, {"path", ObjectPath::Of(object)}, {"id", object.Id()}};
    for (const ObjectProperty& p : kObjectProperties) {
        answer[std::string(p.name)] = p.read(object);
    }
    Json components = Json::array();
    for (auto& c : object.Components()) {
        components.push_back(std::string(c->TypeName()));
    }
    answer["components"] = std::move(components);
    return answer;
}

}  // namespace

// Tries to cut the path at its second-last dot, then at its last, and finally takes it whole.
// "A.B.Health.hp" is first cut into object "A.B" and rest "Health.hp", giving component "Health"
// and member "hp". "Lamp v1.5.active" first asks for an object "Lamp v1"; if there is none, the
// last dot gives "Lamp v1.5" and property "active". `out` is expected to arrive empty, because the
// last step sets only its object.
bool ControlPath::Split(std::string_view path, Target& out, std::string& error) {
    if (path.size() > kMaxPathLength) {
        error = "a path is at most " + std::to_string(kMaxPathLength) + " characters";
        return false;
    }
    std::vector<const Scene*> scenes{&engine_.Scenes().Active(), &engine_.Scenes().Persistent()};
    // Object names may contain dots, but what follows the object ("Component", "Component.member"
    // or "property") holds at most one. So the object ends at the second-last or the last dot, or
    // is the whole path: three lookups, tried leftmost first, whatever the number of dots.
    size_t last = path.rfind('.');
    // With the only dot at position 0, `last - 1` would wrap round to npos and find the same dot
    // again.
    size_t secondLast =
        last == std::string_view::npos || last == 0 ? std::string_view::npos : path.rfind('.', last - 1);
    std::string firstMiss;
    for (size_t dot : {secondLast, last}) {
        if (dot == std::string_view::npos) {
            continue;
        }
        // A miss here is normal, as another cut may fit, so its message is not kept.
        std::string ignored;
        GameObject* object = ObjectPath::Resolve(scenes, path.substr(0, dot), ignored);
        if (!object) {
            continue;
        }
        std::string_view rest = path.substr(dot + 1);
        size_t next = rest.find('.');
        std::string_view first = rest.substr(0, next);
        // Components are tried before properties, so a component type named like a property wins.
        if (Component* component = object->GetComponent(first)) {
            out = {object, component,
                   next == std::string_view::npos ? "" : std::string(rest.substr(next + 1))};
            return true;
        }
        // A property has no members of its own, so it matches only when no further dot follows.
        if (next == std::string_view::npos && FindProperty(first)) {
            out = {object, nullptr, std::string(first)};
            return true;
        }
        // The leftmost object that was found gives the message. It is held back because a later
        // cut, or the whole path, may still succeed.
        if (firstMiss.empty()) {
            firstMiss = "object \"" + std::string(path.substr(0, dot)) +
                        "\" has no component or property \"" + std::string(first) + "\"";
        }
    }
    out.object = ObjectPath::Resolve(scenes, path, error);
    // Saying which component or property is missing helps more than saying that no object bears
    // the whole path as its name.
    if (!out.object && !firstMiss.empty()) {
        error = firstMiss;
    }
    return out.object != nullptr;
}

Json ControlPath::Get(std::string_view path) {
    Target target;
    std::string error;
    if (!Split(path, target, error)) {
        return ControlInterface::Error(error);
    }
    LiveSceneContext ctx(engine_);
    if (!target.component) {
        if (target.member.empty()) {
            return DescribeObject(*target.object);
        }
        // The lookup cannot give null: without a component, Split stores a member only after
        // FindProperty has found it.
        return Json{{"ok", true}, {"value", FindProperty(target.member)->read(*target.object)}};
    }
    // The enabled flag is read from the component itself, so it is answered before the reflected
    // fields are searched.
    if (target.member == "enabled") {
        return Json{{"ok", true}, {"value", target.component->Enabled()}};
    }
    Reflector r = Reflector::Of(*target.component);
    if (target.member.empty()) {
        Json fields = Json::object();
        fields["enabled"] = target.component->Enabled();
        // Each entry pairs a codec with the address of the field in this component, so the values
        // are those of the moment of the call.
        for (const auto& f : r.Fields()) {
            fields[std::string(f.name)] = f.codec->write(f.field, ctx);
        }
        return Json{{"ok", true}, {"value", fields}};
    }
    const Reflector::FieldEntry* field = r.FindField(target.member);
    if (!field) {
        return ControlInterface::Error("component \"" + std::string(target.component->TypeName()) +
                                       "\" has no field \"" + target.member + "\"");
    }
    return Json{{"ok", true}, {"value", field->codec->write(field->field, ctx)}};
}

Json ControlPath::Set(std::string_view path, const Json& value) {
    Target target;
    std::string error;
    if (!Split(path, target, error)) {
        return ControlInterface::Error(error);
    }
    // An empty member stands for a whole object or component, which can be read but not assigned
    // in one go.
    if (target.member.empty()) {
        return ControlInterface::Error(
            "\"set\" needs a field: \"Object.Component.field\" or \"Object.property\"");
    }
    if (!target.component) {
        const ObjectProperty* property = FindProperty(target.member);
        if (!property->write) {
            return ControlInterface::Error(target.member + ": " + property->readOnly);
        }
        if (!property->write(*target.object, value, error)) {
            return ControlInterface::Error(target.member + ": " + error);
        }
        return Json{{"ok", true}};
    }
    LiveSceneContext ctx(engine_);
    if (target.member == "enabled") {
        if (!value.is_boolean()) {
            return ControlInterface::Error("enabled: expected true or false");
        }
        target.component->SetEnabled(value.get<bool>());
        return Json{{"ok", true}};
    }
    Reflector r = Reflector::Of(*target.component);
    const Reflector::FieldEntry* field = r.FindField(target.member);
    if (!field) {
        return ControlInterface::Error("component \"" + std::string(target.component->TypeName()) +
                                       "\" has no field \"" + target.member + "\"");
    }
    // The codec reads into the live field itself, and a refused value returns before the component
    // is told of a change.
    if (!field->codec->read(field->field, value, ctx, error)) {
        return ControlInterface::Error(target.member + ": " + error);
    }
    // Has to follow the write, so that the component sees the new value when it reacts. The
    // "enabled" branch above does not come here; it relies on SetEnabled.
    target.component->OnFieldsChanged();
    return Json{{"ok", true}};
}

Json ControlPath::Call(std::string_view path, const Json& args) {
    Target target;
    std::string error;
    if (!Split(path, target, error)) {
        return ControlInterface::Error(error);
    }
    // Object properties are refused here too, since Split leaves their component null.
    if (!target.component || target.member.empty()) {
        return ControlInterface::Error("\"call\" needs \"Object.Component.Operation\"");
    }
    LiveSceneContext ctx(engine_);
    CallOutcome out;
    if (!CallByName(*target.component, target.member, args, ctx, out, error)) {
        return ControlInterface::Error(error);
    }
    Json answer{{"ok", true}};
    // A started routine is answered by its number, and any value is then left out. An operation
    // that gives neither answers just {"ok":true}.
    if (out.routine != 0) {
        answer["routine"] = out.routine;
    } else if (!out.value.is_null()) {
        answer["value"] = std::move(out.value);
    }
    return answer;
}

}  // namespace kestrova
