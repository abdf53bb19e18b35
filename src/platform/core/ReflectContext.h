#pragma once

#include <string>
#include <string_view>

namespace kestrova {

class Asset;
class GameObject;
class Object;

// How handle fields turn into text and back, and how a copy remaps them. The scene loader, the
// copier and the control interface each supply their own.
class ReflectContext {
public:
    virtual ~ReflectContext() = default;

    // An object named by a path ("A/B", "@17"); null with `error` set when there is none.
    virtual GameObject* ResolveObject(std::string_view path, std::string& error) = 0;
    // The root of the template stored under `name` in content/templates.
    virtual GameObject* ResolveTemplate(std::string_view name, std::string& error) = 0;
    virtual Asset* ResolveAsset(std::string_view kind, std::string_view name, std::string& error) = 0;
    // The text a handle to `object` reads as.
    virtual std::string PathOf(const GameObject& object) const = 0;
    // Where a copied handle should point: its counterpart in the copy, or itself.
    virtual Object* Remap(Object* target) const { return target; }
};

}  // namespace kestrova
