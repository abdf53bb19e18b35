#pragma once

#include <typeinfo>
#include <unordered_map>

namespace kestrova {

class Component;

// Which of the user interface's open kinds (graphic, selectable, pointer handler) a component's
// type is, found by casting once per type. The layout asks it of every component of every node
// every frame, and a cast that fails (most of the game's own components) walks the whole class
// tree comparing names.
class ComponentKinds {
public:
    struct Kinds {
        bool graphic = false;
        bool selectable = false;
        bool handler = false;
    };

    const Kinds& Of(const Component& component);

private:
    // One entry per type record; a type with several records (one per library) gets several.
    std::unordered_map<const std::type_info*, Kinds> known_;
};

}  // namespace kestrova
