#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/AssetStore.h"
#include "platform/core/EngineModule.h"
#include "platform/core/LayerTable.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineRunner.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Quat.h"

namespace kestrova {

class GameObject;
class Scene;
class SceneManager;
class TemplateStore;

struct EngineConfig {
    std::filesystem::path contentDir = "content";
    uint64_t seed = 1;
};

// One running game: the services of the engine and the frame loop that drives them. The scenes,
// the delayed calls and the routines live here for the whole run.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& Config() const { return config_; }
    Time& GetTime() { return time_; }
    Random& GetRandom() { return random_; }
    Log& GetLog() { return log_; }
    Scheduler& GetScheduler() { return scheduler_; }
    RoutineRunner& Routines() { return routines_; }
    TypeRegistry& Types() { return types_; }
    AssetStore& Assets() { return assets_; }
    LayerTable& Layers() { return layers_; }
    Screen& GetScreen() { return screen_; }
    SceneManager& Scenes() { return *scenes_; }
    TemplateStore& Templates() { return *templates_; }

    // Services and frame modules by type. A module added once stays for the whole run.
    template <class T>
    T& AddModule(std::unique_ptr<T> module) {
        T& ref = *module;
        SetModuleOfType(typeid(T), module.get());
        modules_.push_back(std::move(module));
        return ref;
    }
    // Components ask for modules many times a frame, so the type records are compared by
    // address first, which nearly always finds them, and by name only after that.
    template <class T>
    T* GetModule() const {
        const std::type_info& wanted = typeid(T);
        for (const ModuleOfType& entry : moduleTypes_) {
            if (entry.type == &wanted) {
                return static_cast<T*>(entry.module);
            }
        }
        for (const ModuleOfType& entry : moduleTypes_) {
            if (*entry.type == wanted) {
                return static_cast<T*>(entry.module);
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<EngineModule>>& Modules() const { return modules_; }

    // One frame in the fixed order: starts, physics steps, input, Update, delayed calls and
    // routines, agents and animators, LateUpdate, render (when asked), removals, scene change.
    void Frame(float unscaledDt, bool render);

    // Tells every listening component that the application gained or lost the focus (see
    // Component::OnApplicationFocus). Hosts call it between frames.
    void SendApplicationFocus(bool focused);

    // Active object by name or path, first in the current scene, then among the kept objects.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    size_t CountWithTag(std::string_view tag) const;

    // Removes an object (with its children) at the end of this frame, or after `delay` seconds of
    // game time.
    void Destroy(GameObject& object, float delay = 0);
    void Destroy(Component& component);
    // Moves a root object into the scene that is never unloaded.
    void KeepObjectAcrossScenes(GameObject& object);

    // Copies `source` and its children. `place` positions the copy before its components wake.
    // The copy goes under `parent` when given, else into the current scene as a root.
    GameObject& Instantiate(const GameObject& source, Transform* parent = nullptr,
                            const std::function<void(GameObject&)>& place = {});
    GameObject& Instantiate(const GameObject& source, Vec3 position, Quat rotation);

    // True between the start and the end of Frame.
    bool InFrame() const { return inFrame_; }
    // Writes to posed joints made other than by the animator that posed them (Transform::
    // SetPosedPlacement): an animator holds its still joints unwritten only while this stands.
    uint64_t PoseOverrides() const { return poseOverrides_; }
    void CountPoseOverride() { ++poseOverrides_; }
    // Engine-wide object numbers for "@id" paths.
    int NextObjectId() { return nextObjectId_++; }
    // While objects are being built (scene load, copy), components wait to wake.
    bool IsBuilding() const { return buildDepth_ > 0; }
    void BeginBuild() { ++buildDepth_; }
    void EndBuild() { --buildDepth_; }
    // Wakes a freshly built subtree (Awake, OnEnable) in creation order.
    void WakeSubtree(GameObject& root);

private:
    void RunPhysicsSteps();

    EngineConfig config_;
    Time time_;
    Random random_;
    Log log_;
    TypeRegistry types_;
    LayerTable layers_;
    Screen screen_;
    Scheduler scheduler_;
    RoutineRunner routines_;
    AssetStore assets_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    struct ModuleOfType {
        const std::type_info* type;
        EngineModule* module;
    };
    void SetModuleOfType(const std::type_info& type, EngineModule* module);
    std::vector<ModuleOfType> moduleTypes_;
    std::unique_ptr<TemplateStore> templates_;
    std::unique_ptr<SceneManager> scenes_;
    int nextObjectId_ = 1;
    int buildDepth_ = 0;
    bool inFrame_ = false;
    uint64_t poseOverrides_ = 0;
};

}  // namespace kestrova
