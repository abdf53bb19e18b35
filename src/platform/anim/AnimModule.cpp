/*
 * Loads animator controllers as assets and, once a frame, advances the registered animators by the
 * frame's game time. Animators enter and leave the walk through Add and Remove, which may be
 * called in the middle of it, so the list changes in ways that keep its indices valid.
 */
#include "platform/anim/AnimModule.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/anim/ControllerLoader.h"
#include "platform/core/ContentPath.h"
#include "platform/core/Engine.h"

namespace kestrova {

AnimModule::AnimModule(Engine& engine) : engine_(engine) {
    engine_.Assets().RegisterLoader(
        AnimatorController::kAssetKind,
        [this](std::string_view name, std::string& error) { return LoadController(name, error); });
}

std::unique_ptr<Asset> AnimModule::LoadController(std::string_view name, std::string& error) const {
    std::filesystem::path path;
    Json doc;
    if (!ContentFile(engine_.Config().contentDir / "anim", std::string(name) + ".json", path, error) ||
        !ReadJsonFile(path, doc, error)) {
        return nullptr;
    }
    std::unique_ptr<Asset> controller = ControllerLoader::Build(std::string(name), doc, error);
    if (!controller) {
        error = "anim/" + std::string(name) + ".json: " + error;
    }
    return controller;
}

void AnimModule::Add(Animator& animator) {
    animators_.push_back(&animator);
}

void AnimModule::Remove(const Animator& animator) {
    // Blanked rather than erased, so that an animator leaving during the walk shifts no entry
    // under its index; AfterUpdate erases the blanks at the end.
    std::replace_if(
        animators_.begin(), animators_.end(), [&animator](const Animator* a) { return a == &animator; },
        nullptr);
}

std::shared_ptr<const RigPoses> AnimModule::SharePoses(const AnimatorController& controller, RigRest rest) {
    // The module holds the lists only weakly: one lives as long as a rig uses it, and its expired
    // entry is dropped here.
    std::erase_if(poses_, [](const std::weak_ptr<const RigPoses>& known) { return known.expired(); });
    for (const std::weak_ptr<const RigPoses>& known : poses_) {
        std::shared_ptr<const RigPoses> poses = known.lock();
        if (poses && poses->Serves(controller, rest)) {
            return poses;
        }
    }
    auto poses = std::make_shared<const RigPoses>(controller, std::move(rest));
    poses_.push_back(poses);
    return poses;
}

void AnimModule::AfterUpdate() {
    const float dt = engine_.GetTime().DeltaTime();
    // Fixed before the walk, so animators added by it wait a frame; the index also survives the
    // vector moving as it grows.
    const size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i) {
        if (Animator* animator = animators_[i]) {
            animator->Advance(dt);
        }
    }
    std::erase(animators_, nullptr);
}

void RegisterAnimComponents(TypeRegistry& types) {
    types.Register<Animator>();
}

}  // namespace kestrova
