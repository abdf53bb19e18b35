#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

class GameObject;
class Scene;

// Paths name an object by the names from its root ("KarakterHepsi/SistemKontrol"), a segment
// "Name#2" picks the third sibling of that name, and "@17" names an object by its id. Hidden
// objects are reachable, so that content and tools can refer to panels that start hidden.
class ObjectPath {
public:
    // Searches the roots of `scenes` in order; null with `error` set when nothing matches.
    static GameObject* Resolve(const std::vector<const Scene*>& scenes, std::string_view path,
                               std::string& error);
    // Resolves a path whose first segment names `root` itself (paths inside one template).
    static GameObject* ResolveUnder(GameObject& root, std::string_view path, std::string& error);
    // The path that resolves back to `object` (#k only where siblings share a name).
    static std::string Of(const GameObject& object);
};

}  // namespace kestrova
