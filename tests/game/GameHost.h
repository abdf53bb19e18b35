#pragma once

#include <string>

#include "GameComponents.h"
#include "platform/app/SceneHost.h"

namespace kestrova::test {

// The real game in the headless host, for game tests: every engine module and game component, the
// real content folder and a data folder of its own (so stored keys start empty), with the questions
// game tests ask through the control interface.
class GameHost : public SceneHost {
public:
    explicit GameHost(const std::string& sceneFileOrJson, uint64_t seed = 1)
        : SceneHost(sceneFileOrJson, RegisterGameComponents, seed) {}

    Json Ok(const Json& command) {
        Json answer = Ask(command);
        EXPECT_EQ(answer["ok"], true) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    // A field's value ("Karakter.Karakter.ates").
    Json Get(const std::string& path) { return Ok({{"cmd", "get"}, {"path", path}})["value"]; }
    // An object's properties ("Karakter"): name, tag, active, position, components and so on.
    Json Object(const std::string& path) { return Ok({{"cmd", "get"}, {"path", path}}); }
    void Set(const std::string& path, const Json& value) {
        Ok({{"cmd", "set"}, {"path", path}, {"value", value}});
    }
    Json Call(const std::string& path, const Json& args = Json::array()) {
        return Ok({{"cmd", "call"}, {"path", path}, {"args", args}});
    }
    void Step(int frames) { Ok({{"cmd", "step"}, {"frames", frames}}); }
    int Pref(const std::string& key) { return Ok({{"cmd", "pref"}, {"key", key}})["int"].get<int>(); }
    void SetPref(const std::string& key, int value) {
        Ok({{"cmd", "setpref"}, {"key", key}, {"int", value}});
    }
};

}  // namespace kestrova::test
