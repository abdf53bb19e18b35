#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/GameHost.h"
#include "platform/core/SceneManager.h"

namespace kestrova::test {

// A wave level of the real game, headless, with stored keys of its own and the moves a scripted
// run makes: walking to a position, shooting a soldier with the player's gun, or killing one by
// calling its health's hit operation where fighting it out would take too long.
class WaveLevel {
public:
    static constexpr const char* kPlayer = "KarakterHepsi/Karakter";
    static constexpr const char* kSystem = "KarakterHepsi/SistemKontrol";
    static constexpr const char* kFire = "KarakterHepsi/KarakterTuslar/AtesTusu";

    WaveLevel(std::string scene, std::string controller)
        : scene_(std::move(scene)), controller_(std::move(controller)), game(scene_) {}

    // The money display makes the first-run grant in its set-up, after the gun read its counts; in the
    // game the main menu has always run first. One frame, then the level anew.
    void Open() {
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.Step(1);
        std::string error;
        ASSERT_TRUE(game.GetEngine().Scenes().LoadNowFromFile(scene_, error)) << error;
        game.Ok({{"cmd", "log"}});
    }

    Json Field(const std::string& name) {
        return game.Get(std::string(kSystem) + "." + controller_ + "." + name);
    }
    std::string Label(const std::string& path) { return game.Get(path + ".Text.text").get<std::string>(); }
    bool Shown(const std::string& path) { return game.Object(path)["activeInHierarchy"] == true; }

    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) {
                return true;
            }
            game.Step(1);
        }
        return done();
    }

    // Health no bullet brings below zero in a run of a few minutes.
    void Unhittable() { game.Set(std::string(kPlayer) + ".KarakterCan.can", 1e7); }

    std::vector<std::string> Soldiers() {
        std::vector<std::string> paths;
        Json found = game.Ok({{"cmd", "find"}, {"tag", "dusman"}});
        for (const Json& o : found["objects"]) {
            paths.push_back("@" + o["id"].dump());
        }
        return paths;
    }
    // The path of the soldier `id` ("@17") now: a sibling's death renumbers "DalgaAskeri#2".
    std::string PathOf(const std::string& id) {
        Json found = game.Ok({{"cmd", "find"}, {"tag", "dusman"}});
        for (const Json& o : found["objects"]) {
            if ("@" + o["id"].dump() == id) {
                return o["path"].get<std::string>();
            }
        }
        return {};
    }
    // Waits for the start screen to close and the wave to come.
    bool WaveArrives(int frames = 600) {
        return StepUntil([&] { return !Field("oyun").get<bool>() && !Soldiers().empty(); }, frames);
    }
    // Waits until the character stands at `position`.
    bool WalkTo(const std::string& position, int frames = 900) {
        game.Ok({{"cmd", "tapObject"}, {"path", position}});
        return StepUntil([&] { return game.Get(std::string(kPlayer) + ".Karakter.yerim") == position; },
                         frames);
    }
    // Selects the soldier by a tap on it and holds the fire button until it falls; false if it
    // still stands after `frames`.
    bool Shoot(const std::string& soldier, int frames = 1800) {
        auto gone = [&] { return game.Ask({{"cmd", "get"}, {"path", soldier}})["ok"] != true; };
        bool down = false;
        for (int tries = 0; tries < frames / 60 && !gone(); ++tries) {
            game.Ok({{"cmd", "tapObject"}, {"path", PathOf(soldier) + "/Dusman"}});
            game.Ok({{"cmd", "press"}, {"path", kFire}});
            down = StepUntil(gone, 60);
            game.Ok({{"cmd", "release"}, {"path", kFire}});
        }
        game.Step(1);
        return down || gone();
    }
    void Kill(const std::string& soldier) { game.Call(soldier + ".DusmanCan.DusmanHit", {100000}); }
    void KillAll() {
        for (const std::string& s : Soldiers()) {
            Kill(s);
        }
        game.Step(1);
    }

private:
    std::string scene_;
    std::string controller_;

public:
    GameHost game;
};

}  // namespace kestrova::test
