/*
 * Drives the frame and is the entry point for finding, copying, keeping and destroying scene
 * objects. Frame passes the live scenes and the modules through fixed phases: starts, physics,
 * input, Update, delayed calls, routines, AfterUpdate, LateUpdate, rendering, removals. Destroying
 * only marks an object, and scene changes wait until the frame has ended. Copies are built and
 * placed first and woken afterwards.
 */
#include "platform/core/Engine.h"

#include "platform/core/KeepAcrossScenes.h"
#include "platform/core/ObjectCopier.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Spinner.h"
#include "platform/core/TemplateStore.h"
#include "platform/core/TimedActivation.h"

namespace kestrova {

Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed) {
    types_.Register<Transform>();
    types_.Register<KeepAcrossScenes>();
    types_.Register<Spinner>();
    types_.Register<TimedActivation>();
    templates_ = std::make_unique<TemplateStore>(*this);
    scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    // Scenes end first: their components may still talk to modules and routines while ending.
    scenes_.reset();
    // Explicit resets fix the order of teardown, whatever order the members are declared in.
    templates_.reset();
    routines_.Clear();
    modules_.clear();
}

void Engine::SetModuleOfType(const std::type_info& type, EngineModule* module) {
    for (ModuleOfType& entry : moduleTypes_) {
        // Compares the type_info objects, not their addresses, which may differ for one type. A
        // second registration of a type replaces the pointer.
        if (*entry.type == type) {
            entry.module = module;
            return;
        }
    }
    moduleTypes_.push_back({&type, module});
}

void Engine::Frame(float unscaledDt, bool render) {
    time_.BeginFrame(unscaledDt);
    inFrame_ = true;
    // This one list serves the scene walks below, while the physics steps ask for the live scenes
    // again.
    std::vector<Scene*> scenes = scenes_->LiveScenes();
    for (Scene* scene : scenes) {
        scene->RunStarts();
    }
    RunPhysicsSteps();
    for (auto& module : modules_) {
        module->Input();
    }
    for (Scene* scene : scenes) {
        scene->RunUpdate();
    }
    // Delayed calls run before routines, at the same game time, and both see the results of this
    // frame's Update.
    scheduler_.Run(time_.GameTime());
    routines_.Tick(time_.GameTime(), time_.FrameCount());
    for (auto& module : modules_) {
        module->AfterUpdate();
    }
    for (Scene* scene : scenes) {
        scene->RunLateUpdate();
    }
    if (render) {
        for (auto& module : modules_) {
            module->Render();
        }
    }
    // Comes after LateUpdate and rendering, so an object marked earlier in the frame still exists
    // during those phases.
    for (Scene* scene : scenes) {
        scene->ApplyRemovals();
    }
    inFrame_ = false;
    scenes_->ApplyPending(time_.FrameCount());
}

void Engine::RunPhysicsSteps() {
    // A frame may take no step or several: with three due, FixedUpdate and then the modules'
    // PhysicsStep run three times in turn, so each step works on what its own FixedUpdate set.
    while (time_.TakeFixedStep()) {
        time_.SetInFixedStep(true);
        for (Scene* scene : scenes_->LiveScenes()) {
            scene->RunFixedUpdate();
        }
        for (auto& module : modules_) {
            module->PhysicsStep(Time::kFixedStep);
        }
        time_.SetInFixedStep(false);
    }
}

void Engine::SendApplicationFocus(bool focused) {
    // Gathered first: a listener may show, hide or remove objects while the others are told.
    std::vector<Ref<Component>> listeners;
    for (Scene* scene : scenes_->LiveScenes()) {
        for (const auto& object : scene->Objects()) {
            if (!object->ActiveInHierarchy()) {
                continue;
            }
            for (const auto& component : object->Components()) {
                if ((component->Callbacks() & kCallsApplicationFocus) && component->Enabled()) {
                    listeners.emplace_back(component.get());
                }
            }
        }
    }
    for (const Ref<Component>& listener : listeners) {
        // Checked again because an earlier listener may have removed, hidden or disabled this one.
        Component* component = listener.Get();
        if (component && component->IsActiveAndEnabled() && !component->IsBeingDestroyed()) {
            component->OnApplicationFocus(focused);
        }
    }
}

GameObject* Engine::Find(std::string_view nameOrPath) const {
    for (Scene* scene : scenes_->LiveScenes()) {
        if (GameObject* found = scene->Find(nameOrPath)) {
            return found;
        }
    }
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (Scene* scene : scenes_->LiveScenes()) {
        if (GameObject* found = scene->FindWithTag(tag)) {
            return found;
        }
    }
    return nullptr;
}

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (Scene* scene : scenes_->LiveScenes()) {
        const auto& list = scene->FindAllWithTag(tag);
        out.insert(out.end(), list.begin(), list.end());
    }
    return out;
}

size_t Engine::CountWithTag(std::string_view tag) const {
    size_t count = 0;
    for (Scene* scene : scenes_->LiveScenes()) {
        count += scene->FindAllWithTag(tag).size();
    }
    return count;
}

void Engine::Destroy(GameObject& object, float delay) {
    if (delay <= 0) {
        object.GetScene().MarkForRemoval(object);
        return;
    }
    // The object may be gone before the delay ends, so the call holds a Ref and does nothing then.
    // The scene is looked up when the call runs, since the object may have moved to the kept scene
    // meanwhile.
    Ref<GameObject> ref(object);
    scheduler_.Schedule(
        [ref] {
            if (GameObject* target = ref.Get()) {
                target->GetScene().MarkForRemoval(*target);
            }
        },
        delay);
}

void Engine::Destroy(Component& component) {
    component.Owner().GetScene().MarkForRemoval(component);
}

void Engine::KeepObjectAcrossScenes(GameObject& object) {
    if (object.GetTransform().Parent()) {
        log_.Warning("\"" + object.Name() + "\" is not a root object and cannot be kept across scenes");
        return;
    }
    object.GetScene().MoveTo(object, scenes_->Persistent());
}

GameObject& Engine::Instantiate(const GameObject& source, Transform* parent,
                                const std::function<void(GameObject&)>& place) {
    Scene& target = parent ? parent->Owner().GetScene() : scenes_->Active();
    // Waking is held back until `place` has run, so Awake sees the copy where it was put.
    BeginBuild();
    GameObject& copy = ObjectCopier(types_).Copy(source, target, parent);
    if (place) {
        place(copy);
    }
    EndBuild();
    WakeSubtree(copy);
    return copy;
}

GameObject& Engine::Instantiate(const GameObject& source, Vec3 position, Quat rotation) {
    return Instantiate(source, nullptr, [&](GameObject& copy) {
        copy.GetTransform().SetPositionAndRotation(position, rotation);
    });
}

void Engine::WakeSubtree(GameObject& root) {
    // During a build this does nothing, so objects do not wake half made.
    if (!IsBuilding()) {
        root.GetScene().WakeSubtree(root);
    }
}

}  // namespace kestrova
