/*
 * Forwards each kind of lookup to the engine part that holds it, passing the error string along
 * for the callee to fill.
 */
#include "platform/core/LiveSceneContext.h"

#include "platform/core/Engine.h"
#include "platform/core/ObjectPath.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TemplateStore.h"

namespace kestrova {

GameObject* LiveSceneContext::ResolveObject(std::string_view path, std::string& error) {
    // The scenes are fetched on every call, so no scene pointer is held across a scene change. The
    // active scene is listed before the persistent one.
    return ObjectPath::Resolve({&engine_.Scenes().Active(), &engine_.Scenes().Persistent()}, path, error);
}

GameObject* LiveSceneContext::ResolveTemplate(std::string_view name, std::string& error) {
    return engine_.Templates().Get(name, error);
}

Asset* LiveSceneContext::ResolveAsset(std::string_view kind, std::string_view name, std::string& error) {
    return engine_.Assets().Get(kind, name, error);
}

std::string LiveSceneContext::PathOf(const GameObject& object) const {
    return ObjectPath::Of(object);
}

}  // namespace kestrova
