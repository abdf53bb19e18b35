#pragma once

#include <functional>
#include <string>

#include "game/GameHost.h"
#include "player/PlayerScene.h"

namespace kestrova::test {

// The player fixture in the real game, with the questions the player's tests ask of it.
class PlayerGame : public GameHost {
public:
    explicit PlayerGame(const Json& scene = PlayerSceneJson()) : GameHost(scene.dump()) {}

    Json K(const std::string& field) { return Get("Karakter.Karakter." + field); }
    bool Anim(const std::string& parameter) {
        return Call("Karakter/karakterModel.Animator.GetBool", Json::array({parameter}))["value"].get<bool>();
    }
    Json Position(const std::string& path) { return Object(path)["position"]; }
    bool Shown(const std::string& path) { return Object(path)["active"].get<bool>(); }

    // Steps until `done` holds (checked after every frame); false when it did not within `frames`.
    bool StepUntil(const std::function<bool()>& done, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            Step(1);
            if (done()) {
                return true;
            }
        }
        return false;
    }
    // Steps until the character stands at `position` and has stopped, then past the tap hold.
    bool ArriveAt(const std::string& position) {
        Json last;
        bool arrived = StepUntil([&] {
            Json now = Object("Karakter")["position"];
            bool still = now == last;
            last = now;
            return still && K("yerim") == position;
        });
        Step(30);
        return arrived;
    }
    void Tap(const std::string& path) { Ok({{"cmd", "tapObject"}, {"path", path}}); }
    void Drag(const std::string& path, float dx, float dy, int frames) {
        Ok({{"cmd", "drag"}, {"path", path}, {"dx", dx}, {"dy", dy}, {"frames", frames}});
        Step(1);  // the finger is lifted
    }
    std::string LogText() {
        std::string text;
        Json answer = Ok({{"cmd", "log"}});
        for (const Json& line : answer["lines"]) {
            text += line.get<std::string>() + "\n";
        }
        return text;
    }
};

}  // namespace kestrova::test
