#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "game/GameHost.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/TemplateStore.h"

namespace kestrova::test {

// Stands in for the enemies' health component, found by its type name as the BB finds the real
// one: records the damage it was dealt.
class DusmanCan final : public Component {
    KESTROVA_COMPONENT(DusmanCan)

public:
    void Reflect(Reflector& r) override { r.Method("DusmanHit", &DusmanCan::DusmanHit); }
    void DusmanHit(float hasar) { hits.push_back(hasar); }

    std::vector<float> hits;
};

// A template tree built from JSON into the template store, as if it came from content/templates.
inline GameObject* MakeTemplate(Engine& engine, const Json& doc) {
    std::string error;
    GameObject* root = SceneLoader(engine).BuildTemplate(
        doc, "test-template", engine.Templates().TemplatesScene(), [](GameObject*) {}, error);
    EXPECT_TRUE(root) << error;
    return root;
}

// A BB as the game's template has it: a rigid body without gravity, a small continuous trigger.
inline const char* const kBbTemplate = R"({"name": "BB", "tag": "kursun", "components": [
    {"type": "RigidBody", "useGravity": false, "mass": 0.01, "freezeRotation": true},
    {"type": "SphereCollider", "radius": 0.1, "isTrigger": true, "continuous": true},
    {"type": "Kursun", "hiz": 20, "hasar": 25}]})";

inline std::vector<std::string> TakeLog(GameHost& game) {
    return game.Ok({{"cmd", "log"}})["lines"].get<std::vector<std::string>>();
}

inline bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace kestrova::test
