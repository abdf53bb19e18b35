#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace kestrova {

class Animator;
class Asset;
class Engine;
class TypeRegistry;

// A rig's rest placement of one controller joint.
struct JointRest {
    Quat rotation;
    Vec3 position;
    bool operator==(const JointRest&) const = default;
};
// One JointRest per controller joint, in the controller's joint order.
using RigRest = std::vector<JointRest>;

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

    // The one list of this rest that every rig having it shares: a crowd copied from one template
    // then reads a single rest from the caches where each would read its own from memory.
    std::shared_ptr<const RigRest> ShareRest(RigRest rest);

private:
    std::unique_ptr<Asset> LoadController(std::string_view name, std::string& error) const;

    Engine& engine_;
    std::vector<Animator*> animators_;  // null where one left during a walk
    std::vector<std::weak_ptr<const RigRest>> rests_;
};

// Registers Animator.
void RegisterAnimComponents(TypeRegistry& types);

}  // namespace kestrova
