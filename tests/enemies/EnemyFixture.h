#pragma once

#include <string>
#include <utility>
#include <vector>

#include "enemies/DusmanAI.h"
#include "enemies/DusmanCan.h"
#include "game/GameHost.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace kestrova::test {

// Layer of soldiers and corpses in these scenes, and the near-sight mask that collects it.
constexpr int kSoldierLayer = 8;
constexpr uint32_t kSoldierMask = uint32_t{1} << kSoldierLayer;
constexpr float kFrame = 1.0f / 60;

// A small level as scene text: a walkable floor (layer 0) 80 by 80 around the origin, the player
// "Karakter", the money display at KarakterHepsi/SistemKontrol, and the soldiers and other
// objects a test adds.
class EnemyScene {
public:
    EnemyScene() {
        objects_.push_back(
            {{"name", "Zemin"},
             {"components", Json::array({{{"type", "NavMeshSource"}}})},
             {"children",
              Json::array(
                  {{{"name", "Taban"},
                    {"position", {0, -0.5, 0}},
                    {"components", Json::array({{{"type", "BoxCollider"}, {"size", {80, 1, 80}}}})}}})}});
        objects_.push_back({{"name", "Karakter"}, {"position", {0, 0, 30}}});
        objects_.push_back(
            {{"name", "KarakterHepsi"},
             {"children", Json::array({{{"name", "SistemKontrol"},
                                        {"components", Json::array({{{"type", "ParaKontrol"}}})}}})}});
    }

    // A soldier tagged "dusman" at `position` with its agent, body, voice, AI and health, and
    // (unless `eye` is false) its eye point "Dusman"; `ai` and `can` override fields of DusmanAI
    // and DusmanCan.
    EnemyScene& Soldier(const std::string& name, Json position, Json ai = Json::object(),
                        Json can = Json::object(), Json extraChildren = Json::array(), bool eye = true) {
        Json aiComponent = {
            {"type", "DusmanAI"}, {"yerdeMi", 1}, {"yakinGorme", 6}, {"yakinMaske", kSoldierMask}};
        aiComponent.update(ai);
        Json canComponent = {{"type", "DusmanCan"}, {"dusmanOlme", {{"template", "enemies/TestCorpse"}}}};
        canComponent.update(can);
        Json children = Json::array();
        if (eye) {
            children.push_back({{"name", "Dusman"}, {"position", {0, 1.6, 0}}});
        }
        for (const Json& child : extraChildren) {
            children.push_back(child);
        }
        objects_.push_back(
            {{"name", name},
             {"tag", "dusman"},
             {"layer", kSoldierLayer},
             {"position", std::move(position)},
             {"components",
              Json::array(
                  {{{"type", "NavMeshAgent"}, {"speed", 2}},
                   {{"type", "CapsuleCollider"}, {"radius", 0.4}, {"height", 1.8}, {"center", {0, 0.9, 0}}},
                   {{"type", "AudioSource"}, {"playOnAwake", false}},
                   {{"type", "Animator"}, {"controller", "Soldier"}},
                   aiComponent,
                   canComponent})},
             {"children", std::move(children)}});
        return *this;
    }

    EnemyScene& Object(Json object) {
        objects_.push_back(std::move(object));
        return *this;
    }

    std::string Text() const { return Json{{"name", "enemyTest"}, {"objects", objects_}}.dump(); }

private:
    Json objects_ = Json::array();
};

// Direct access to a soldier's components in a running host.
inline DusmanAI& AI(GameHost& game, const std::string& name) {
    GameObject* object = game.GetEngine().Find(name);
    EXPECT_NE(object, nullptr) << name;
    return *object->GetComponent<DusmanAI>();
}

inline DusmanCan& Can(GameHost& game, const std::string& name) {
    GameObject* object = game.GetEngine().Find(name);
    EXPECT_NE(object, nullptr) << name;
    return *object->GetComponent<DusmanCan>();
}

// Steps frames until `done` holds or `maxFrames` have passed; the number of frames stepped.
template <class Done>
int StepUntil(GameHost& game, int maxFrames, Done done) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
        game.Step(1);
        if (done()) {
            return frame;
        }
    }
    return -1;
}

inline bool LogHas(GameHost& game, const std::string& text) {
    for (const std::string& line : game.GetEngine().GetLog().Pending()) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace kestrova::test
