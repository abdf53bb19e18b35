#pragma once

#include "platform/core/ReflectContext.h"

namespace kestrova {

class Engine;

// Resolves handles against what is running now: object paths in the current scene and among the
// kept objects, templates by name, assets by name. Used wherever outside input names things at run
// time (control commands, bound operations, routines started by name).
class LiveSceneContext final : public ReflectContext {
public:
    explicit LiveSceneContext(Engine& engine) : engine_(engine) {}

    GameObject* ResolveObject(std::string_view path, std::string& error) override;
    GameObject* ResolveTemplate(std::string_view name, std::string& error) override;
    Asset* ResolveAsset(std::string_view kind, std::string_view name, std::string& error) override;
    std::string PathOf(const GameObject& object) const override;

private:
    Engine& engine_;
};

}  // namespace kestrova
