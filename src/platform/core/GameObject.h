#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/Transform.h"

namespace kestrova {

class Scene;

// A node of a scene: name, tag, layer, active flag, a Transform and components.
// Owned by its Scene; refer to it across frames only through Ref<GameObject>.
class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    // Engine-wide number shown as "@id" by the control interface; never reused in a run.
    int Id() const { return id_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void PrefetchActive() const { __builtin_prefetch(&activeInHierarchy_); }
    // Shows or hides the object and its children. OnEnable/OnDisable (and a first Awake) of the
    // affected components run at once.
    void SetActive(bool active);

    Transform& GetTransform() { return *transform_; }
    const Transform& GetTransform() const { return *transform_; }
    Scene& GetScene() const { return *scene_; }
    Engine& GetEngine() const;
    bool IsBeingDestroyed() const { return destroyPending_; }

    // Adds a component; its Awake and OnEnable run at once when the object is active in a live
    // scene, its Start before its first frame.
    template <class T>
    T& AddComponent() {
        auto component = std::make_unique<T>();
        T& ref = *component;
        Attach(std::move(component), CallbacksOf<T>());
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component, uint8_t callbacks);

    // A final type has no subtypes, so its exact type tells it, where a cast would walk each
    // component's bases; soldiers look their neighbours' parts up many times a frame. The type
    // records' hashes, kept from attaching, turn most components away with one comparison (the
    // records' own comparison compares names as strings when they differ).
    template <class T>
    static T* CastTo(Component* c) {
        if constexpr (std::is_final_v<T>) {
            static const size_t typeHash = typeid(T).hash_code();
            return c->typeHash_ == typeHash && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        } else {
            return dynamic_cast<T*>(c);
        }
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (auto* t = CastTo<T>(c.get()); t && !c->IsBeingDestroyed()) {
                return t;
            }
        }
        return nullptr;
    }
    Component* GetComponent(std::string_view typeName) const;
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        ForEachComponent<T>([&out](T& t) { out.push_back(&t); });
        return out;
    }
    // Calls fn on every live component of type T, in order, without building a list: for walks
    // that look at many objects every frame.
    template <class T, class Fn>
    void ForEachComponent(Fn&& fn) const {
        for (auto& c : components_) {
            if (auto* t = CastTo<T>(c.get()); t && !c->IsBeingDestroyed()) {
                fn(*t);
            }
        }
    }
    // Searches this object, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (Transform* child : transform_->Children()) {
            if (T* t = child->Owner().GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->Parent()) {
            if (T* c = t->Owner().GetComponent<T>()) {
                return c;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend class RoutineRunner;

    GameObject(Scene& scene, std::string name, int id);
    void Attach(std::unique_ptr<Component> component, uint8_t callbacks);
    void RefreshActiveInHierarchy();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int id_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    // Set once a routine of one of its components is left waiting: objects that never had one (shots,
    // effects) are left out when routines are stopped for a removal.
    bool ranRoutines_ = false;
    size_t sceneIndex_ = 0;  // its place in its scene's object list
    // On its scene's tag list (kept by Scene, so indexing twice needs no search).
    bool tagIndexed_ = false;
    size_t tagSlot_ = 0;  // place in its scene's list of its tag, while indexed
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace kestrova
