#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/GameObject.h"

namespace kestrova {

class Engine;

// Owns a set of scene objects and drives their components' lifecycle. Structural changes asked
// for during a walk (removals) wait for the end of the frame; objects created during a walk are
// visited from the next frame on.
class Scene {
public:
    enum class Kind {
        kLevel,       // a scene loaded by build index or path; replaced on scene change
        kPersistent,  // objects kept across scene changes; never unloaded
        kTemplates,   // template objects: never awake, never ticked, never found
    };

    Scene(Engine& engine, Kind kind, std::string name, int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& GetEngine() const { return *engine_; }
    Kind GetKind() const { return kind_; }
    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    // Where the scene was loaded from (for messages); empty for scenes made in code.
    const std::string& SourcePath() const { return sourcePath_; }
    void SetSourcePath(std::string path) { sourcePath_ = std::move(path); }
    // A live scene runs callbacks; a scene being built is not live until Activate.
    bool IsLive() const { return live_; }

    // Creates an active object (under `parent` when given). Its components are added afterwards.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Makes a scene built offline live: Awake and OnEnable of every active object, in order.
    void Activate();
    // Ends a live scene: every component hears OnDisable and OnDestroy while the scene is still in
    // place, so their callbacks may look around. The objects are freed with the scene.
    void Unload();
    // Wakes a subtree that was built while the scene was live (a copy), in creation order.
    void WakeSubtree(GameObject& root);

    // Active object by name, or by a path "A/B/C" from a root; null when none.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    // Active objects carrying `tag`, in the order they became active.
    const std::vector<GameObject*>& FindAllWithTag(std::string_view tag) const;
    std::vector<GameObject*> Roots() const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    GameObject* FindById(int id) const;

    // Frame phases (Engine only).
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    // Removes what was asked for this frame; returns whether anything was removed.
    bool ApplyRemovals();

    void MarkForRemoval(GameObject& object);
    void MarkForRemoval(Component& component);
    // Moves a root object and its subtree into `target`, keeping every handle valid.
    void MoveTo(GameObject& root, Scene& target);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void OnComponentAttached(Component& component);
    void OnActiveChanged(GameObject& object);
    void OnTagChanged(GameObject& object, const std::string& oldTag);
    // Drops the remembered find of the object's name: it took the name or was shown.
    void ForgetFoundName(const GameObject& object);
    void WakeComponent(Component& component);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void IndexTag(GameObject& object);
    void UnindexTag(GameObject& object, const std::string& tag);
    void Detach(GameObject& object);
    void DestroySubtrees(const std::vector<GameObject*>& roots);
    void RunDestroyCallbacks(const std::vector<GameObject*>& roots);
    // Removes the objects at these places of the object list, keeping the others in order.
    void EraseSlots(std::vector<size_t> slots);
    void DetachFromSurvivors(const std::vector<GameObject*>& roots,
                             const std::unordered_set<GameObject*>& doomed);
    void ForgetComponent(Component& component);
    // Drops blank and removed entries from the callback lists (end of frame only).
    void CompactLists();

    Engine* engine_;
    Kind kind_;
    std::string name_;
    int buildIndex_;
    std::string sourcePath_;
    bool live_ = false;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> updateList_;
    std::vector<Component*> lateUpdateList_;
    std::vector<Component*> fixedUpdateList_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> removeObjects_;
    std::vector<Ref<Component>> removeComponents_;
    // Objects by tag. A leaving object's place is emptied at once (its slot is kept on the object)
    // and the list closed up the next time it is read, so hiding or removing one costs the same
    // however many share its tag, and the others keep their order.
    struct TagList {
        std::vector<GameObject*> objects;
        size_t holes = 0;
    };
    void CloseUp(TagList& list) const;
    mutable std::map<std::string, TagList, std::less<>> tagIndex_;
    // The last object found by each name. Objects made later come after it in the list, so only
    // one that takes the name or is shown can come first: those drop the name's entry, and a
    // found object that left, was hidden or renamed fails the check on reading.
    GameObject* FoundByName(std::string_view name) const;
    mutable std::map<std::string, Ref<GameObject>, std::less<>> foundByName_;
    bool listsDirty_ = false;
};

}  // namespace kestrova
