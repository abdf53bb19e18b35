#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "enemies/EnemyFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace kestrova::test {

// A soldier as EnemyScene makes one (agent, body, voice, AI, health, eye point "Dusman" at 1.6),
// with further components and children for the weapon choice, the looks and the view cone, and
// children of the eye (a view cone's mesh holder).
inline Json KitSoldier(const std::string& name, Json position, Json ai, Json extraComponents,
                       Json extraChildren = Json::array(), Json eyeChildren = Json::array()) {
    Json aiComponent = {
        {"type", "DusmanAI"}, {"yerdeMi", 1}, {"yakinGorme", 6}, {"yakinMaske", kSoldierMask}};
    aiComponent.update(ai);
    Json components =
        Json::array({{{"type", "NavMeshAgent"}, {"speed", 2}},
                     {{"type", "CapsuleCollider"}, {"radius", 0.4}, {"height", 1.8}, {"center", {0, 0.9, 0}}},
                     {{"type", "AudioSource"}, {"playOnAwake", false}},
                     aiComponent,
                     {{"type", "DusmanCan"}, {"dusmanOlme", {{"template", "enemies/TestCorpse"}}}}});
    for (const Json& c : extraComponents) {
        components.push_back(c);
    }
    Json children =
        Json::array({{{"name", "Dusman"}, {"position", {0, 1.6, 0}}, {"children", std::move(eyeChildren)}}});
    for (const Json& c : extraChildren) {
        children.push_back(c);
    }
    return {{"name", name},
            {"tag", "dusman"},
            {"layer", kSoldierLayer},
            {"position", std::move(position)},
            {"components", std::move(components)},
            {"children", std::move(children)}};
}

// A scene of plain objects only: no floor, no player unless given.
inline std::string PlainScene(Json objects) {
    return Json{{"name", "kitTest"}, {"objects", std::move(objects)}}.dump();
}

// Live objects carrying a component of the given type, not on their way out.
inline std::vector<GameObject*> WithComponent(GameHost& game, std::string_view type) {
    std::vector<GameObject*> out;
    for (Scene* scene : game.GetEngine().Scenes().LiveScenes()) {
        for (auto& object : scene->Objects()) {
            if (object->ActiveInHierarchy() && !object->IsBeingDestroyed() && object->GetComponent(type)) {
                out.push_back(object.get());
            }
        }
    }
    return out;
}

inline size_t CountNamed(GameHost& game, const std::string& name) {
    return game.Ok({{"cmd", "find"}, {"name", name}})["objects"].size();
}

}  // namespace kestrova::test
