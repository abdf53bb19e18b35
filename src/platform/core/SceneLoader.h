#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace kestrova {

class Component;
class Engine;
class GameObject;
class Scene;
class Transform;

// Builds scenes and templates from their JSON data.
//
// A scene file is {"name": text, "objects": [object, ...]}. An object is
//   {"name", "tag", "layer" (number or layer name), "active", "position", "rotation" (Euler
//    degrees), "scale", "components": [{"type": T, "enabled": bool, field: value, ...}],
//    "children": [object, ...]}
// or a placed template: {"template": name, any of the keys above but components and children,
//    "fields": {"Child/Path.Component.field": value, "Component.field": value}}.
// Handles are written as object paths from the scene's roots (from the template's root in a
// template file), {"template": name}, or asset names.
//
// Any error stops the build and names the file, the object, the component and the field. Objects
// nest at most kMaxObjectDepth deep.
class SceneLoader {
public:
    // How deep "children" may nest in one file: building recurses once per level.
    static constexpr int kMaxObjectDepth = 64;

    explicit SceneLoader(Engine& engine) : engine_(engine) {}

    // A scene that is not live yet; null with `error` set.
    std::unique_ptr<Scene> BuildScene(const Json& doc, const std::string& file, int buildIndex,
                                      std::string& error);
    // One template tree in the template scene; null with `error` set (nothing is left behind).
    // `onRoot` hears of the root as soon as it exists, so the template's own fields can refer to it.
    GameObject* BuildTemplate(const Json& doc, const std::string& file, Scene& templates,
                              const std::function<void(GameObject*)>& onRoot, std::string& error);

private:
    struct PendingFields {
        Component* component;
        const Json* spec;
        std::string objectPath;
    };
    struct PendingOverride {
        GameObject* instance;
        const Json* fields;
        std::string objectPath;
    };

    bool BuildObject(const Json& spec, Scene& scene, Transform* parent, const std::string& parentPath,
                     int depth, GameObject** made = nullptr);
    bool ApplyObjectKeys(const Json& spec, GameObject& object, const std::string& path);
    bool AddComponents(const Json& list, GameObject& object, const std::string& path);
    bool ApplyFields(class LoadContext& ctx);
    // Adds components and children to parts of a placed template, named by their path inside it.
    bool Extend(const Json& extend, GameObject& instance, const std::string& path, int depth);
    bool Fail(const std::string& message);

    Engine& engine_;
    std::string file_;
    std::string error_;
    std::vector<PendingFields> fields_;
    std::vector<PendingOverride> overrides_;
};

}  // namespace kestrova
