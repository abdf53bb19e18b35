#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/RigPoses.h"
#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"

namespace kestrova {

class Animator;
class AnimatorController;
class Asset;
class Engine;
class TypeRegistry;

// The animation service: loads controllers (asset kind "AnimatorController") from
// content/anim/<name>.json, and in the frame's animation phase advances every active animator
// by the frame's game time, so animation stops while the game is paused.
class AnimModule final : public EngineModule {
public:
    explicit AnimModule(Engine& engine);

    // Animators enabled during the phase start in the next frame.
    void AfterUpdate() override;

    // Animator only: from its OnEnable to its OnDisable (or its end), so the walk holds only
    // shown, enabled animators and looks none up.
    void Add(Animator& animator);
    void Remove(const Animator& animator);

    // The key poses of `controller` laid on `rest`, one list for every rig that plays it with
    // that rest (compared by value): a crowd copied from one template then reads a single list from the
    // caches where each would read its own from memory.
    std::shared_ptr<const RigPoses> SharePoses(const AnimatorController& controller, RigRest rest);

private:
    std::unique_ptr<Asset> LoadController(std::string_view name, std::string& error) const;

    Engine& engine_;
    std::vector<Animator*> animators_;  // null where one left during a walk
    std::vector<std::weak_ptr<const RigPoses>> poses_;
};

// Registers Animator.
void RegisterAnimComponents(TypeRegistry& types);

}  // namespace kestrova
