/*
 * Copies a tree in two passes over one shared map from originals to copies. CloneTree first builds
 * the objects and components, recording each pair, and then CopyFields fills in the values through
 * the reflector. The map and the pair list are cleared at the start of every Copy, so one copier
 * can serve several copies in turn.
 */
#include "platform/core/ObjectCopier.h"

#include <cassert>

#include "platform/core/NoLookupContext.h"
#include "platform/core/Reflector.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

namespace kestrova {

namespace {

// Copying only remaps handles; lookups by name belong to loading and never run here.
class RemapContext final : public NoLookupContext {
public:
    explicit RemapContext(const std::unordered_map<const Object*, Object*>& map)
        : NoLookupContext("copies"), map_(map) {}

    Object* Remap(Object* target) const override {
        auto it = map_.find(target);
        // A handle whose target is not in the map comes back unchanged.
        return it == map_.end() ? target : it->second;
    }

private:
    const std::unordered_map<const Object*, Object*>& map_;
};

// Objects and components in the tree: the copy's map is sized once, not grown part by part.
size_t PartsIn(const GameObject& object) {
    // An object with a Transform and two components counts 4; a child with only a Transform brings
    // it to 6. Components being destroyed count too, so this can exceed what is mapped.
    size_t parts = 1 + object.Components().size();
    for (const Transform* child : object.GetTransform().Children()) {
        parts += PartsIn(child->Owner());
    }
    return parts;
}

}  // namespace

GameObject& ObjectCopier::Copy(const GameObject& source, Scene& target, Transform* parent) {
    map_.clear();
    components_.clear();
    map_.reserve(PartsIn(source));
    GameObject& root = CloneTree(source, target, parent);
    // Fields wait until the whole tree exists: a root's handle to its child could not be remapped
    // while the child was still unbuilt.
    CopyFields();
    return root;
}

GameObject& ObjectCopier::CloneTree(const GameObject& source, Scene& target, Transform* parent) {
    GameObject& copy = target.CreateObject(source.Name(), parent);
    copy.SetTag(source.Tag());
    copy.SetLayer(source.Layer());
    map_[&source] = &copy;
    map_[&source.GetTransform()] = &copy.GetTransform();
    components_.emplace_back(&source.GetTransform(), &copy.GetTransform());
    const auto& components = source.Components();
    // Starts at 1 because index 0 is the Transform, which CreateObject already made and which is
    // paired above.
    for (size_t i = 1; i < components.size(); ++i) {
        const Component& original = *components[i];
        if (original.IsBeingDestroyed()) {
            continue;
        }
        const TypeRegistry::Entry* type = types_.Find(original.TypeName());
        assert(type && "component type was never registered");
        if (!type) {
            continue;
        }
        Component& made = copy.AddComponent(type->create(), type->callbacks);
        made.SetEnabled(original.Enabled());
        map_[&original] = &made;
        components_.emplace_back(&original, &made);
    }
    for (Transform* child : source.GetTransform().Children()) {
        CloneTree(child->Owner(), target, &copy.GetTransform());
    }
    // Set after the children are attached, so deactivating the copy also reaches them.
    copy.SetActive(source.ActiveSelf());
    return copy;
}

void ObjectCopier::CopyFields() {
    RemapContext ctx(map_);
    for (auto [source, target] : components_) {
        Reflector src = Reflector::Of(const_cast<Component&>(*source));
        Reflector dst = Reflector::Of(*target);
        // Fields are paired by position, which relies on both components listing them in the same
        // order.
        for (size_t i = 0; i < src.Fields().size() && i < dst.Fields().size(); ++i) {
            dst.Fields()[i].codec->copy(dst.Fields()[i].field, src.Fields()[i].field, ctx);
        }
        target->OnFieldsChanged();
    }
}

}  // namespace kestrova
