/*
 * Loads each template once and answers later requests from a map. Building can come back into Get
 * for nested templates, so names under construction are tracked apart from finished ones.
 */
#include "platform/core/TemplateStore.h"

#include "platform/core/ContentPath.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"

namespace kestrova {

TemplateStore::TemplateStore(Engine& engine)
    : engine_(engine), scene_(std::make_unique<Scene>(engine, Scene::Kind::kTemplates, "templates")) {}

TemplateStore::~TemplateStore() = default;

GameObject* TemplateStore::Get(std::string_view name, std::string& error) {
    if (auto it = loaded_.find(name); it != loaded_.end()) {
        return it->second;
    }
    // Reached when a template asks for itself while being built. Before its root exists that is an
    // endless nesting and fails; afterwards the unfinished root is returned.
    if (auto it = building_.find(name); it != building_.end()) {
        if (!it->second) {
            error = "template \"" + std::string(name) + "\" contains itself";
        }
        return it->second;
    }
    std::filesystem::path file;
    if (!ContentFile(engine_.Config().contentDir / "templates", std::string(name) + ".json", file, error)) {
        return nullptr;
    }
    Json doc;
    if (!ReadJsonFile(file, doc, error)) {
        return nullptr;
    }
    std::string key(name);
    // Must be entered before the build starts, or a self-reference would read the file again and
    // recurse without end.
    building_[key] = nullptr;
    SceneLoader loader(engine_);
    GameObject* root = loader.BuildTemplate(
        doc, file.string(), *scene_, [&](GameObject* made) { building_[key] = made; }, error);
    // Removed on failure too, so a later request tries the file afresh.
    building_.erase(key);
    if (root) {
        loaded_[std::string(name)] = root;
    }
    return root;
}

}  // namespace kestrova
