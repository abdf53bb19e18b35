#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace kestrova {

class Engine;
class GameObject;
class Scene;

// The game's built-in resource store: template object trees loaded on first use from
// content/templates/<name>.json and kept, never awake, for the whole run.
class TemplateStore {
public:
    explicit TemplateStore(Engine& engine);
    ~TemplateStore();

    // The template's root, or null with `error` set.
    GameObject* Get(std::string_view name, std::string& error);
    Scene& TemplatesScene() { return *scene_; }

private:
    Engine& engine_;
    std::unique_ptr<Scene> scene_;
    std::map<std::string, GameObject*, std::less<>> loaded_;
    // Templates being built: null until the root exists.
    std::map<std::string, GameObject*, std::less<>> building_;
};

}  // namespace kestrova
