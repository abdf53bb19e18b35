#include "platform/app/ControlPath.h"

#include "platform/app/ControlInterface.h"

#include "platform/core/CallByName.h"
#include "platform/core/Engine.h"
#include "platform/core/LiveSceneContext.h"
#include "platform/core/ObjectPath.h"
#include "platform/core/Reflector.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TemplateStore.h"

namespace kestrova {

namespace {

const char* const kObjectProperties[] = {
    "name",     "tag",         "layer",         "active",           "activeInHierarchy",
    "position", "eulerAngles", "localPosition", "localEulerAngles", "localScale"};

bool IsObjectProperty(std::string_view name) {
    for (const char* p : kObjectProperties) {
        if (name == p) {
            return true;
        }
    }
    return false;
}

Json Vector(Vec3 v) {
    return Json::array({v.x, v.y, v.z});
}

Json DescribeObject(const GameObject& object) {
    const Transform& t = object.GetTransform();
    Json components = Json::array();
    for (auto& c : object.Components()) {
        components.push_back(std::string(c->TypeName()));
    }
    return Json{{"ok", true},
                {"path", ObjectPath::Of(object)},
                {"id", object.Id()},
                {"name", object.Name()},
                {"tag", object.Tag()},
                {"layer", object.Layer()},
                {"active", object.ActiveSelf()},
                {"activeInHierarchy", object.ActiveInHierarchy()},
                {"position", Vector(t.Position())},
                {"eulerAngles", Vector(t.EulerAngles())},
                {"localScale", Vector(t.LocalScale())},
                {"components", components}};
}

Json ReadProperty(const GameObject& object, std::string_view name) {
    const Transform& t = object.GetTransform();
    if (name == "name")
        return object.Name();
    if (name == "tag")
        return object.Tag();
    if (name == "layer")
        return object.Layer();
    if (name == "active")
        return object.ActiveSelf();
    if (name == "position")
        return Vector(t.Position());
    if (name == "eulerAngles")
        return Vector(t.EulerAngles());
    if (name == "localPosition")
        return Vector(t.LocalPosition());
    if (name == "localEulerAngles")
        return Vector(t.LocalEulerAngles());
    return Vector(t.LocalScale());
}

std::string WriteProperty(GameObject& object, std::string_view name, const Json& value, ReflectContext& ctx) {
    std::string error;
    if (name == "name" || name == "tag") {
        std::string text;
        if (!FieldTraits<std::string>::Read(text, value, ctx, error)) {
            return error;
        }
        name == "name" ? object.SetName(text) : object.SetTag(text);
        return "";
    }
    if (name == "layer") {
        int layer = 0;
        if (!FieldTraits<int>::Read(layer, value, ctx, error) || layer < 0 || layer >= LayerTable::kCount) {
            return error.empty() ? "a layer is 0 to 31" : error;
        }
        object.SetLayer(layer);
        return "";
    }
    if (name == "activeInHierarchy") {
        return "it follows the object's own flag and its parents'; set \"active\" instead";
    }
    if (name == "active") {
        bool active = false;
        if (!FieldTraits<bool>::Read(active, value, ctx, error)) {
            return error;
        }
        object.SetActive(active);
        return "";
    }
    Vec3 v;
    if (!FieldTraits<Vec3>::Read(v, value, ctx, error)) {
        return error;
    }
    Transform& t = object.GetTransform();
    if (name == "position")
        t.SetPosition(v);
    if (name == "eulerAngles")
        t.SetEulerAngles(v);
    if (name == "localPosition")
        t.SetLocalPosition(v);
    if (name == "localEulerAngles")
        t.SetLocalEulerAngles(v);
    if (name == "localScale")
        t.SetLocalScale(v);
    return "";
}

}  // namespace

bool ControlPath::Split(std::string_view path, Target& out, std::string& error) {
    std::vector<const Scene*> scenes{&engine_.Scenes().Active(), &engine_.Scenes().Persistent()};
    // Object names may contain dots: try every split, leftmost first, and take the first one whose
    // object exists and whose next part names a component or a property of it.
    for (size_t dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.', dot + 1)) {
        std::string ignored;
        GameObject* object = ObjectPath::Resolve(scenes, path.substr(0, dot), ignored);
        if (!object) {
            continue;
        }
        std::string_view rest = path.substr(dot + 1);
        size_t next = rest.find('.');
        std::string_view first = rest.substr(0, next);
        if (Component* component = object->GetComponent(first)) {
            out = {object, component,
                   next == std::string_view::npos ? "" : std::string(rest.substr(next + 1))};
            return true;
        }
        if (next == std::string_view::npos && IsObjectProperty(first)) {
            out = {object, nullptr, std::string(first)};
            return true;
        }
        error = "object \"" + std::string(path.substr(0, dot)) + "\" has no component or property \"" +
                std::string(first) + "\"";
        return false;
    }
    out.object = ObjectPath::Resolve(scenes, path, error);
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
        return Json{{"ok", true}, {"value", ReadProperty(*target.object, target.member)}};
    }
    if (target.member == "enabled") {
        return Json{{"ok", true}, {"value", target.component->Enabled()}};
    }
    Reflector r = Reflector::Of(*target.component);
    if (target.member.empty()) {
        Json fields = Json::object();
        fields["enabled"] = target.component->Enabled();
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
    if (target.member.empty()) {
        return ControlInterface::Error(
            "\"set\" needs a field: \"Object.Component.field\" or \"Object.property\"");
    }
    LiveSceneContext ctx(engine_);
    if (!target.component) {
        error = WriteProperty(*target.object, target.member, value, ctx);
        return error.empty() ? Json{{"ok", true}} : ControlInterface::Error(target.member + ": " + error);
    }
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
    if (!field->codec->read(field->field, value, ctx, error)) {
        return ControlInterface::Error(target.member + ": " + error);
    }
    target.component->OnFieldsChanged();
    return Json{{"ok", true}};
}

Json ControlPath::Call(std::string_view path, const Json& args) {
    Target target;
    std::string error;
    if (!Split(path, target, error)) {
        return ControlInterface::Error(error);
    }
    if (!target.component || target.member.empty()) {
        return ControlInterface::Error("\"call\" needs \"Object.Component.Operation\"");
    }
    LiveSceneContext ctx(engine_);
    CallOutcome out;
    if (!CallByName(*target.component, target.member, args, ctx, out, error)) {
        return ControlInterface::Error(error);
    }
    Json answer{{"ok", true}};
    if (out.routine != 0) {
        answer["routine"] = out.routine;
    } else if (!out.value.is_null()) {
        answer["value"] = std::move(out.value);
    }
    return answer;
}

}  // namespace kestrova
