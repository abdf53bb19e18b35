#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kestrova {

class Component;
class GameObject;
class Object;
class Scene;
class Transform;
class TypeRegistry;

// Copies an object tree: names, tags, layers, active flags, placement, components and their
// fields. Handles that pointed inside the source tree point to the matching part of the copy;
// handles pointing elsewhere are kept. Components of the copy do not wake here.
class ObjectCopier {
public:
    explicit ObjectCopier(const TypeRegistry& types) : types_(types) {}

    GameObject& Copy(const GameObject& source, Scene& target, Transform* parent);

private:
    GameObject& CloneTree(const GameObject& source, Scene& target, Transform* parent);
    void CopyFields();

    const TypeRegistry& types_;
    std::unordered_map<const Object*, Object*> map_;
    // Each copied component beside its original, in the order they were made.
    std::vector<std::pair<const Component*, Component*>> components_;
};

}  // namespace kestrova
