/*
 * Turns text paths into game objects and back. Both resolvers cut the path at each '/', let
 * ParseSegment split a piece into a name and a sibling number, and let Pick choose among the
 * candidates, which are scene roots or one object's children. Of goes the other way, climbing from
 * an object to its root and numbering it by the same count that Pick uses. A resolver that fails
 * returns null with a message in `error`; on success `error` is left untouched.
 */
#include "platform/core/ObjectPath.h"

#include <charconv>

#include "platform/core/Scene.h"

namespace kestrova {

namespace {

struct Segment {
    std::string_view name;
    int index = 0;
};

// Splits at the last '#': "Door#2" gives Door and 2, "Door" gives Door and 0, while "Door#x",
// "Door#" and "Door#-1" stay whole names with index 0. False means the name is empty, as for "" or
// "#2".
bool ParseSegment(std::string_view text, Segment& out) {
    size_t hash = text.rfind('#');
    out = {text, 0};
    if (hash == std::string_view::npos) {
        return !text.empty();
    }
    std::string_view digits = text.substr(hash + 1);
    int index = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty() || index < 0) {
        // Not a sibling number: the '#' is part of the name.
        return !text.empty();
    }
    out = {text.substr(0, hash), index};
    return !out.name.empty();
}

template <class Range>
GameObject* Pick(const Range& candidates, const Segment& segment) {
    int seen = 0;
    for (GameObject* object : candidates) {
        // The && lets `seen` count same-named candidates only: with index 2, the candidates A, B,
        // A, A give the last A.
        if (object->Name() == segment.name && seen++ == segment.index) {
            return object;
        }
    }
    return nullptr;
}

std::vector<GameObject*> ChildrenOf(const GameObject& object) {
    std::vector<GameObject*> out;
    for (Transform* child : object.GetTransform().Children()) {
        out.push_back(&child->Owner());
    }
    return out;
}

// Counts the same-named siblings ahead of `object`, so the third "A" gets 2.
int SiblingIndex(const GameObject& object, const std::vector<GameObject*>& siblings) {
    int index = 0;
    for (GameObject* sibling : siblings) {
        if (sibling == &object) {
            return index;
        }
        if (sibling->Name() == object.Name()) {
            ++index;
        }
    }
    return index;
}

}  // namespace

GameObject* ObjectPath::ResolveUnder(GameObject& root, std::string_view path, std::string& error) {
    size_t slash = path.find('/');
    Segment first;
    // With no slash, substr takes the whole path. "Root#0" passes like "Root", but "Root#1" fails
    // because only one root is on offer.
    if (!ParseSegment(path.substr(0, slash), first) || first.name != root.Name() || first.index != 0) {
        error = "no object at \"" + std::string(path) + "\" (paths start with \"" + root.Name() + "\")";
        return nullptr;
    }
    GameObject* current = &root;
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    while (!rest.empty()) {
        size_t next = rest.find('/');
        Segment segment;
        if (!ParseSegment(rest.substr(0, next), segment) ||
            !(current = Pick(ChildrenOf(*current), segment))) {
            error = "no object at \"" + std::string(path) + "\"";
            return nullptr;
        }
        // A trailing slash leaves `rest` empty and is accepted; "A//B" fails on its empty middle
        // segment.
        rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
    }
    return current;
}

GameObject* ObjectPath::Resolve(const std::vector<const Scene*>& scenes, std::string_view path,
                                std::string& error) {
    if (path.empty()) {
        error = "empty object path";
        return nullptr;
    }
    if (path.front() == '@') {
        int id = 0;
        std::string_view digits = path.substr(1);
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
        // Every character must be used up, so "@17x" and a lone "@" are errors.
        if (ec != std::errc() || end != digits.data() + digits.size()) {
            error = "bad object id \"" + std::string(path) + "\"";
            return nullptr;
        }
        for (const Scene* scene : scenes) {
            if (GameObject* found = scene->FindById(id)) {
                return found;
            }
        }
        error = "no object with id " + std::string(digits);
        return nullptr;
    }
    GameObject* current = nullptr;
    std::string_view rest = path;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        Segment segment;
        if (!ParseSegment(rest.substr(0, slash), segment)) {
            error = "bad object path \"" + std::string(path) + "\"";
            return nullptr;
        }
        if (!current) {
            // Sibling numbers restart in each scene: "A#1" needs a single scene with two roots
            // named A. The first scene that matches is final, even if a later segment then fails.
            for (const Scene* scene : scenes) {
                if ((current = Pick(scene->Roots(), segment))) {
                    break;
                }
            }
        } else {
            current = Pick(ChildrenOf(*current), segment);
        }
        if (!current) {
            error = "no object at \"" + std::string(path) + "\"";
            return nullptr;
        }
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    return current;
}

std::string ObjectPath::Of(const GameObject& object) {
    const Transform* parent = object.GetTransform().Parent();
    std::vector<GameObject*> siblings = parent ? ChildrenOf(parent->Owner()) : object.GetScene().Roots();
    int index = SiblingIndex(object, siblings);
    std::string segment = index == 0 ? object.Name() : object.Name() + "#" + std::to_string(index);
    return parent ? Of(parent->Owner()) + "/" + segment : segment;
}

}  // namespace kestrova
