/*
 * Loads animator controllers on request and advances the listed animators once per frame.
 * Animators join and leave the list through Add and Remove as they are enabled and disabled, which
 * can happen while AfterUpdate is walking it.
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
        // Build's errors lack the file name, so it is added here.
        error = "anim/" + std::string(name) + ".json: " + error;
    }
    return controller;
}

void AnimModule::Add(Animator& animator) {
    animators_.emplace_back(animator);
}

void AnimModule::Remove(const Animator& animator) {
    for (Ref<Animator>& ref : animators_) {
        if (ref.Get() == &animator) {
            // Cleared rather than erased, so indices hold when an animation event disables an
            // animator mid-loop; AfterUpdate erases the empty entries afterwards.
            ref = nullptr;
        }
    }
}

void AnimModule::AfterUpdate() {
    const float dt = engine_.GetTime().DeltaTime();
    // Fixed beforehand to leave out animators added during the loop. Indexing also survives the
    // vector growing.
    const size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* animator = animators_[i].Get();
        if (animator && animator->IsActiveAndEnabled()) {
            animator->Advance(dt);
        }
    }
    std::erase_if(animators_, [](const Ref<Animator>& ref) { return !ref; });
}

void RegisterAnimComponents(TypeRegistry& types) {
    types.Register<Animator>();
}

}  // namespace kestrova
