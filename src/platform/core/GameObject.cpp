/*
 * Keeps an object's components, tag, layer and active state, and passes changes on to the
 * components or the owning scene. Components enter through Attach, which records the type hash and
 * callback flags before the scene hears of them. The setters for tag, layer and active flag return
 * early when nothing changes, so no callback runs for a repeated value.
 */
#include "platform/core/GameObject.h"

#include <typeinfo>

#include "platform/core/Scene.h"

namespace kestrova {

void GameObject::SetLayer(int layer) {
    if (layer == layer_) {
        return;
    }
    layer_ = layer;
    for (const auto& component : components_) {
        component->OnLayerChanged();
    }
}

GameObject::GameObject(Scene& scene, std::string name, int id)
    : scene_(&scene), name_(std::move(name)), id_(id) {
    // The Transform goes in first, so it holds index 0 for the object's whole life.
    Attach(std::make_unique<Transform>(), CallbacksOf<Transform>());
}

GameObject::~GameObject() {
    // Components go before the transform they may still refer to.
    while (components_.size() > 1) {
        // Popping from the back destroys components in reverse order of attachment.
        components_.pop_back();
    }
}

Engine& GameObject::GetEngine() const {
    return scene_->GetEngine();
}

void GameObject::SetName(std::string name) {
    name_ = std::move(name);
    scene_->ForgetFoundName(*this);
}

void GameObject::SetTag(std::string tag) {
    if (tag == tag_) {
        return;
    }
    // The scene gets the old tag as an argument because the object already holds the new one by
    // then.
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    scene_->OnTagChanged(*this, old);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* parent = transform_->Parent();
    // With an inactive parent and activeSelf_ true, this gives false. If the flag was already
    // false the walk ends here, since the descendants cannot change either.
    bool now = activeSelf_ && (!parent || parent->Owner().activeInHierarchy_);
    if (now == activeInHierarchy_) {
        return;
    }
    // Stored before the callbacks and the walk, because each child reads its parent's flag.
    activeInHierarchy_ = now;
    scene_->OnActiveChanged(*this);
    // Callbacks may re-parent; walk a copy of the children.
    std::vector<Transform*> children = transform_->Children();
    for (Transform* child : children) {
        child->Owner().RefreshActiveInHierarchy();
    }
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component, uint8_t callbacks) {
    Component& ref = *component;
    Attach(std::move(component), callbacks);
    return ref;
}

void GameObject::Attach(std::unique_ptr<Component> component, uint8_t callbacks) {
    Component& c = *component;
    c.owner_ = this;
    c.typeHash_ = typeid(c).hash_code();
    c.callbacks_ = callbacks;
    // The cast is unchecked, so the first component attached must be a Transform.
    if (!transform_) {
        transform_ = static_cast<Transform*>(&c);
    }
    components_.push_back(std::move(component));
    scene_->OnComponentAttached(c);
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    for (auto& c : components_) {
        if (c->TypeName() == typeName && !c->IsBeingDestroyed()) {
            return c.get();
        }
    }
    return nullptr;
}

}  // namespace kestrova
