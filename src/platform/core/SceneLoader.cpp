/*
 * Turns a parsed JSON document into a tree of scene objects, either a new scene or one template in
 * the shared template scene. The work has two passes. BuildObject first creates objects
 * recursively, sets their own keys and queues component fields in fields_ and template overrides
 * in overrides_; ApplyFields then writes the queued values, when the objects they may name exist.
 * The queues hold raw pointers into the document and the new objects, so both must outlive the
 * second pass. Nothing here clears the queues, or error_, so use a new loader for each build.
 */
#include "platform/core/SceneLoader.h"

#include "platform/core/Engine.h"
#include "platform/core/JsonLimits.h"
#include "platform/core/ObjectCopier.h"
#include "platform/core/ObjectPath.h"
#include "platform/core/Reflector.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateStore.h"

namespace kestrova {

namespace {

// The keys BuildObject accepts at all; which of them go together is checked there. A key added
// here without code that reads it would be accepted and silently ignored.
const char* const kObjectKeys[] = {"name",  "tag",        "layer",    "active",   "position", "rotation",
                                   "scale", "components", "children", "template", "fields",   "extend"};

bool IsObjectKey(const std::string& key) {
    for (const char* k : kObjectKeys) {
        if (key == k) {
            return true;
        }
    }
    return false;
}

std::string Quote(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

// Resolves handles while a file is loaded: paths from the scene's roots, or inside one template.
class LoadContext final : public ReflectContext {
public:
    LoadContext(Engine& engine, Scene& scene, GameObject* templateRoot)
        : engine_(engine), scene_(scene), templateRoot_(templateRoot) {}

    // The same path text resolves differently by mode. With a template root the search stays
    // inside that tree; without one it covers the scene being built.
    GameObject* ResolveObject(std::string_view path, std::string& error) override {
        if (templateRoot_) {
            return ObjectPath::ResolveUnder(*templateRoot_, path, error);
        }
        return ObjectPath::Resolve({&scene_}, path, error);
    }
    GameObject* ResolveTemplate(std::string_view name, std::string& error) override {
        return engine_.Templates().Get(name, error);
    }
    Asset* ResolveAsset(std::string_view kind, std::string_view name, std::string& error) override {
        return engine_.Assets().Get(kind, name, error);
    }
    std::string PathOf(const GameObject& object) const override { return ObjectPath::Of(object); }

private:
    Engine& engine_;
    Scene& scene_;
    // Null while a scene is loaded, which makes ResolveObject search the whole scene.
    GameObject* templateRoot_;
};

// Keeps only the first message, prefixed with the file name, so a later failure can't hide the
// original cause. It returns false so that callers can report and stop in one statement.
bool SceneLoader::Fail(const std::string& message) {
    if (error_.empty()) {
        error_ = file_ + ": " + message;
    }
    return false;
}

// The checks on the document itself come before BeginBuild, so their early returns need no
// matching EndBuild.
std::unique_ptr<Scene> SceneLoader::BuildScene(const Json& doc, const std::string& file, int buildIndex,
                                               std::string& error) {
    file_ = file;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        Fail("a scene file is an object with an \"objects\" array");
        error = error_;
        return nullptr;
    }
    // Unknown keys are errors, so a misspelt key stops the load instead of being dropped
    // unnoticed.
    for (auto& [key, value] : doc.items()) {
        if (key != "name" && key != "objects") {
            Fail("unknown key " + Quote(key));
            error = error_;
            return nullptr;
        }
    }
    if (doc.contains("name") && !doc["name"].is_string()) {
        Fail("\"name\" must be a text");
        error = error_;
        return nullptr;
    }
    std::string name = doc.contains("name") ? doc["name"].get<std::string>() : std::string("scene");
    auto scene = std::make_unique<Scene>(engine_, Scene::Kind::kLevel, name, buildIndex);
    scene->SetSourcePath(file);
    engine_.BeginBuild();
    bool ok = true;
    // The loop leaves by break, not return, so that EndBuild below runs on failure as well.
    for (const Json& spec : doc["objects"]) {
        if (!(ok = BuildObject(spec, *scene, nullptr, "", 0))) {
            break;
        }
    }
    // Fields wait until the last object is built, so a handle in the first object can name an
    // object that comes later in the file.
    if (ok) {
        LoadContext ctx(engine_, *scene, nullptr);
        ok = ApplyFields(ctx);
    }
    engine_.EndBuild();
    // On failure the partly built scene is freed here with its unique_ptr. On success it goes back
    // not yet live, and the caller has to call Activate to start callbacks.
    if (!ok) {
        error = error_;
        return nullptr;
    }
    return scene;
}

GameObject* SceneLoader::BuildTemplate(const Json& doc, const std::string& file, Scene& templates,
                                       const std::function<void(GameObject*)>& onRoot, std::string& error) {
    file_ = file;
    engine_.BeginBuild();
    GameObject* root = nullptr;
    bool ok = BuildObject(doc, templates, nullptr, "", 0, &root);
    if (ok) {
        // This happens before the fields are applied, so a failure in ApplyFields can still
        // follow. A caller that keeps the pointer must drop it when this method returns null.
        onRoot(root);
        LoadContext ctx(engine_, templates, root);
        ok = ApplyFields(ctx);
    }
    engine_.EndBuild();
    if (ok) {
        return root;
    }
    // Leave no half-built template behind.
    if (root) {
        // The template scene is shared and outlives this call, so a failed tree has to be taken
        // out by hand. MarkForRemoval only queues the root; ApplyRemovals takes it out now instead
        // of at the end of a frame.
        templates.MarkForRemoval(*root);
        templates.ApplyRemovals();
    }
    error = error_;
    return nullptr;
}

// Builds one object and, depth first, its children. `parentPath` only serves messages and is empty
// for a root; `depth` is 0 for a root and grows by one per call level.
bool SceneLoader::BuildObject(const Json& spec, Scene& scene, Transform* parent,
                              const std::string& parentPath, int depth, GameObject** made) {
    if (!spec.is_object()) {
        return Fail("under " + Quote(parentPath.empty() ? "(scene)" : parentPath) +
                    ": an object must be a JSON object");
    }
    // Depths 0 to 63 pass and 64 is refused, which bounds the recursion on a deeply nested file.
    // The test comes before anything is created for this object.
    if (depth >= kMaxObjectDepth) {
        return Fail("under " + Quote(parentPath) + ": objects nest at most " +
                    std::to_string(kMaxObjectDepth) + " deep");
    }
    bool isTemplate = spec.contains("template");
    std::string name;
    if (spec.contains("name") && !spec["name"].is_string()) {
        return Fail("under " + Quote(parentPath) + ": \"name\" must be a text");
    }
    if (isTemplate && !spec["template"].is_string()) {
        return Fail("under " + Quote(parentPath) + ": \"template\" must be a text");
    }
    // An unnamed placed template takes the template's name, and an unnamed plain object is called
    // "Object". The type checks above must come first, because the values are read as text here.
    name = spec.contains("name") ? spec["name"].get<std::string>()
           : isTemplate          ? spec["template"].get<std::string>()
                                 : std::string("Object");
    // For example, "Wheel" under "Yard/Car" gives "Yard/Car/Wheel".
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    for (auto& [key, value] : spec.items()) {
        if (!IsObjectKey(key)) {
            return Fail("object " + Quote(path) + ": unknown key " + Quote(key));
        }
    }

    GameObject* object = nullptr;
    if (isTemplate) {
        if (spec.contains("components") || spec.contains("children")) {
            return Fail("object " + Quote(path) +
                        ": a placed template takes \"fields\", not components or children");
        }
        std::string error;
        GameObject* source = engine_.Templates().Get(spec["template"].get<std::string>(), error);
        if (!source) {
            return Fail("object " + Quote(path) + ": " + error);
        }
        // The placed object is a copy, so the renaming, overrides and extensions that follow are
        // made to the copy and not to the template.
        object = &ObjectCopier(engine_.Types()).Copy(*source, scene, parent);
        object->SetName(name);
        if (spec.contains("fields")) {
            if (!spec["fields"].is_object()) {
                return Fail("object " + Quote(path) + ": \"fields\" must be an object");
            }
            // Only queued here: an override may set a handle to an object not yet built, or reach
            // a component that "extend" adds just below.
            overrides_.push_back({object, &spec["fields"], path});
        }
        if (spec.contains("extend") && !Extend(spec["extend"], *object, path, depth)) {
            return false;
        }
    } else {
        if (spec.contains("fields") || spec.contains("extend")) {
            return Fail("object " + Quote(path) + ": \"fields\" and \"extend\" belong to placed templates");
        }
        object = &scene.CreateObject(name, parent);
    }
    // Handed out before the remaining steps, so that BuildTemplate can remove the tree if one of
    // them fails.
    if (made) {
        *made = object;
    }
    // Only keys present in the spec are set, so a placed template keeps its copied tag, layer and
    // transform unless the file replaces them.
    if (!ApplyObjectKeys(spec, *object, path)) {
        return false;
    }
    // From here on only plain objects have work left, since a placed template with components or
    // children was refused above.
    if (spec.contains("components") && !AddComponents(spec["components"], *object, path)) {
        return false;
    }
    if (spec.contains("children")) {
        if (!spec["children"].is_array()) {
            return Fail("object " + Quote(path) + ": \"children\" must be an array");
        }
        for (const Json& child : spec["children"]) {
            if (!BuildObject(child, scene, &object->GetTransform(), path, depth + 1)) {
                return false;
            }
        }
    }
    return true;
}

// Each key is a path below the instance, and an empty key means the instance itself. Entries are
// taken in the order items() gives them, so a path must name a child that exists when its turn
// comes.
bool SceneLoader::Extend(const Json& extend, GameObject& instance, const std::string& path, int depth) {
    if (!extend.is_object()) {
        return Fail("object " + Quote(path) + ": \"extend\" must be an object of child paths");
    }
    for (auto& [childPath, additions] : extend.items()) {
        GameObject* target = &instance;
        if (!childPath.empty()) {
            Transform* found = instance.GetTransform().Find(childPath);
            if (!found) {
                return Fail("object " + Quote(path + "/" + childPath) + ": no such child");
            }
            target = &found->Owner();
        }
        std::string targetPath = childPath.empty() ? path : path + "/" + childPath;
        if (!additions.is_object()) {
            return Fail("object " + Quote(targetPath) + ": an extension is an object");
        }
        for (auto& [key, value] : additions.items()) {
            if (key != "components" && key != "children") {
                return Fail("object " + Quote(targetPath) +
                            ": an extension takes \"components\" and \"children\", not " + Quote(key));
            }
        }
        if (additions.contains("components") &&
            !AddComponents(additions["components"], *target, targetPath)) {
            return false;
        }
        if (!additions.contains("children")) {
            continue;
        }
        if (!additions["children"].is_array()) {
            return Fail("object " + Quote(targetPath) + ": \"children\" must be an array");
        }
        for (const Json& child : additions["children"]) {
            // Depth counts from the placed instance, not from the target's place inside the
            // template, so it follows the nesting in the file and not that of the copied tree.
            if (!BuildObject(child, target->GetScene(), &target->GetTransform(), targetPath, depth + 1)) {
                return false;
            }
        }
    }
    return true;
}

// Sets tag, layer, active state and local transform at once, without queueing, as none of them
// refers to another object. It stops at the first bad value, leaving earlier keys applied.
bool SceneLoader::ApplyObjectKeys(const Json& spec, GameObject& object, const std::string& path) {
    auto bad = [&](const char* key, const std::string& why) {
        return Fail("object " + Quote(path) + ", " + Quote(key) + ": " + why);
    };
    if (spec.contains("tag")) {
        if (!spec["tag"].is_string()) {
            return bad("tag", "expected a text");
        }
        object.SetTag(spec["tag"].get<std::string>());
    }
    if (spec.contains("layer")) {
        const Json& layer = spec["layer"];
        // Kept in 64 bits until the range check has passed. If it were narrowed first, 4294967301
        // would become 5 in a 32-bit int and look like a valid layer.
        int64_t index = -1;
        if (layer.is_string()) {
            index = engine_.Layers().IndexOf(layer.get<std::string>());
        } else if (!WholeNumber(layer, index)) {
            // Forces the range check below to fail, whatever the failed conversion left in
            // `index`.
            index = -1;
        }
        if (index < 0 || index >= LayerTable::kCount) {
            return bad("layer", "expected a layer number 0-31 or a layer name");
        }
        object.SetLayer(static_cast<int>(index));
    }
    if (spec.contains("active")) {
        if (!spec["active"].is_boolean()) {
            return bad("active", "expected true or false");
        }
        object.SetActive(spec["active"].get<bool>());
    }
    Transform& t = object.GetTransform();
    std::string error;
    // The readers need a context argument, though a position, rotation or scale holds no handle to
    // resolve.
    LoadContext none(engine_, object.GetScene(), nullptr);
    Vec3 v;
    Quat q;
    if (spec.contains("position")) {
        if (!FieldTraits<Vec3>::Read(v, spec["position"], none, error)) {
            return bad("position", error);
        }
        t.SetLocalPosition(v);
    }
    if (spec.contains("rotation")) {
        if (!FieldTraits<Quat>::Read(q, spec["rotation"], none, error)) {
            return bad("rotation", error);
        }
        t.SetLocalRotation(q);
    }
    if (spec.contains("scale")) {
        if (!FieldTraits<Vec3>::Read(v, spec["scale"], none, error)) {
            return bad("scale", error);
        }
        t.SetLocalScale(v);
    }
    return true;
}

// Creates components in list order and sets "enabled" at once, but leaves their other fields to
// ApplyFields.
bool SceneLoader::AddComponents(const Json& list, GameObject& object, const std::string& path) {
    if (!list.is_array()) {
        return Fail("object " + Quote(path) + ": \"components\" must be an array");
    }
    for (const Json& spec : list) {
        if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string()) {
            return Fail("object " + Quote(path) + ": each component needs a \"type\" text");
        }
        std::string type = spec["type"].get<std::string>();
        const TypeRegistry::Entry* entry = engine_.Types().Find(type);
        if (!entry) {
            return Fail("object " + Quote(path) + ", component " + Quote(type) + ": unknown component type");
        }
        Component* component = nullptr;
        // An object already has its transform, so this entry configures the existing one instead
        // of adding a second.
        if (type == Transform::kTypeName) {
            component = &object.GetTransform();
        } else {
            component = &object.AddComponent(entry->create(), entry->callbacks);
        }
        if (spec.contains("enabled")) {
            if (!spec["enabled"].is_boolean()) {
                return Fail("object " + Quote(path) + ", component " + Quote(type) +
                            ", field \"enabled\": expected true or false");
            }
            component->SetEnabled(spec["enabled"].get<bool>());
        }
        // Queued even when the spec holds nothing but a type, so that ApplyFields still calls
        // OnFieldsChanged on the component.
        fields_.push_back({component, &spec, path});
    }
    return true;
}

// Component fields go first and template overrides second, so an override wins. If an extension
// adds a Light with range 5 and "fields" has "Light.range": 8, the range ends as 8.
bool SceneLoader::ApplyFields(LoadContext& ctx) {
    for (const PendingFields& pending : fields_) {
        Reflector r = Reflector::Of(*pending.component);
        std::string where =
            "object " + Quote(pending.objectPath) + ", component " + Quote(pending.component->TypeName());
        for (auto& [key, value] : pending.spec->items()) {
            // AddComponents has already used these two; looked up as fields, they could fail the
            // load.
            if (key == "type" || key == "enabled") {
                continue;
            }
            const Reflector::FieldEntry* field = r.FindField(key);
            if (!field) {
                return Fail(where + ", field " + Quote(key) + ": no such field");
            }
            std::string error;
            if (!field->codec->read(field->field, value, ctx, error)) {
                return Fail(where + ", field " + Quote(key) + ": " + error);
            }
        }
        // Called once per listed component, after its last field is written, so it sees the full
        // set of values from its spec.
        pending.component->OnFieldsChanged();
    }
    for (const PendingOverride& pending : overrides_) {
        for (auto& [key, value] : pending.fields->items()) {
            // The key is split from the right, so a child path may itself contain dots. In
            // "Arm/Hand.Light.range" the dots are at 8 and 14, giving child "Arm/Hand", component
            // "Light" and field "range". "Light.range" has no second dot and means the instance
            // itself. The test for fieldDot == 0 keeps fieldDot - 1 from wrapping round to the
            // largest size_t.
            size_t fieldDot = key.rfind('.');
            size_t componentDot = fieldDot == std::string::npos || fieldDot == 0
                                      ? std::string::npos
                                      : key.rfind('.', fieldDot - 1);
            if (fieldDot == std::string::npos) {
                return Fail("object " + Quote(pending.objectPath) + ", override " + Quote(key) +
                            ": expected \"[Child/Path.]Component.field\"");
            }
            std::string childPath = componentDot == std::string::npos ? "" : key.substr(0, componentDot);
            size_t componentStart = componentDot == std::string::npos ? 0 : componentDot + 1;
            std::string componentName = key.substr(componentStart, fieldDot - componentStart);
            std::string fieldName = key.substr(fieldDot + 1);
            GameObject* target = pending.instance;
            if (!childPath.empty()) {
                Transform* found = pending.instance->GetTransform().Find(childPath);
                if (!found) {
                    return Fail("object " + Quote(pending.objectPath + "/" + childPath) + ": no such child");
                }
                target = &found->Owner();
            }
            std::string targetPath =
                childPath.empty() ? pending.objectPath : pending.objectPath + "/" + childPath;
            // Looked up only now, so components added through "extend" are found as well as copied
            // ones.
            Component* component = target->GetComponent(componentName);
            if (!component) {
                return Fail("object " + Quote(targetPath) + ", component " + Quote(componentName) +
                            ": no such component");
            }
            Reflector r = Reflector::Of(*component);
            std::string where = "object " + Quote(targetPath) + ", component " + Quote(componentName) +
                                ", field " + Quote(fieldName) + ": ";
            const Reflector::FieldEntry* field = r.FindField(fieldName);
            if (!field) {
                return Fail(where + "no such field");
            }
            std::string error;
            if (!field->codec->read(field->field, value, ctx, error)) {
                return Fail(where + error);
            }
            // Called once per override key, so a component with three overridden fields hears it
            // three times and may see the later ones still unset.
            component->OnFieldsChanged();
        }
    }
    return true;
}

}  // namespace kestrova
