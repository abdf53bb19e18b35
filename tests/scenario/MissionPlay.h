#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/GameHost.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/PhysicsWorld.h"

namespace kestrova::test {

// Plays a mission level as a player would: walks between the level's positions with taps, taps a
// soldier to select him and holds the fire button until he falls. The player is kept standing (his
// health is refilled every half second), since these runs are about the mission, not about dodging.
class MissionPlay {
public:
    static constexpr const char* kPlayer = "KarakterHepsi/Karakter";
    static constexpr const char* kFire = "KarakterHepsi/KarakterTuslar/AtesTusu";

    explicit MissionPlay(const std::string& scene)
        : scene_(scene), owned_(std::make_unique<GameHost>(scene)), game(*owned_) {}
    // Plays on a game already running, whichever level it has open.
    explicit MissionPlay(GameHost& running) : game(running) {}

    // As in the game, the main menu has run before (it makes the first-run grant), and the BBs and
    // battery of a long fight have been bought; then the level starts anew.
    void Begin() {
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.Step(1);
        game.SetPref("boncukAdeti", 5000);
        game.SetPref("pilAdeti", 5000);
        std::string error;
        ASSERT_TRUE(game.GetEngine().Scenes().LoadNowFromFile(scene_, error)) << error;
        game.Step(1);
    }

    void Frame() {
        game.Step(1);
        if (++frames_ % 30 == 0 && refill) {
            game.Set(std::string(kPlayer) + ".KarakterCan.can", 100);
        }
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) {
                return true;
            }
            Frame();
        }
        return done();
    }

    Vec3 PositionOf(const std::string& path) {
        Json v = game.Object(path)["position"];
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }
    std::string Yerim() {
        Json at = game.Get(std::string(kPlayer) + ".Karakter.yerim");
        return at.is_string() ? at.get<std::string>() : "";
    }
    // Waits until the character stands still at `position`.
    bool ArriveAt(const std::string& position, int frames = 900) {
        Vec3 last{1e9f, 0, 0};
        return StepUntil(
            [&] {
                Vec3 now = PositionOf(kPlayer);
                bool still = (now - last).Length() < 1e-4f;
                last = now;
                return still && Yerim() == position;
            },
            frames);
    }
    // A tap on the position, then the walk there.
    bool WalkTo(const std::string& position) {
        game.Ok({{"cmd", "tapObject"}, {"path", position}});
        bool arrived = ArriveAt(position);
        Frames(20);  // taps are accepted again
        return arrived;
    }

    std::vector<std::string> Enemies() {
        std::vector<std::string> paths;
        Json found = game.Ok({{"cmd", "find"}, {"tag", "dusman"}})["objects"];
        for (const Json& enemy : found) {
            paths.push_back(enemy["path"].get<std::string>());
        }
        return paths;
    }
    bool Alive(const std::string& soldier) {
        std::vector<std::string> all = Enemies();
        return std::find(all.begin(), all.end(), soldier) != all.end();
    }

    // The shown positions from which a line at the gun's height reaches the soldier's eye first:
    // cover positions before open middle ones, then the nearest to the player first.
    std::vector<std::string> PositionsInSight(const std::string& soldier) {
        PhysicsWorld* physics = game.GetEngine().GetModule<PhysicsWorld>();
        Vec3 eye = PositionOf(soldier + "/Dusman");
        Vec3 me = PositionOf(kPlayer);
        std::vector<std::pair<float, std::string>> found;
        constexpr float kOpenPenalty = 1000;
        Json positions = game.Ok({{"cmd", "find"}, {"tag", "git"}})["objects"];
        for (const Json& position : positions) {
            std::string path = position["path"].get<std::string>();
            Vec3 from = PositionOf(path);
            from.y = 1.5f;
            RaycastHit hit;
            if (physics->Raycast(from, eye - from, hit, PhysicsWorld::kUnlimited,
                                 LayerTable::kDefaultRaycastMask, TriggerQuery::kIgnore) &&
                hit.object && hit.object->CompareTag("dusman")) {
                bool open = game.Get(path + ".YerBilgi.yerTipin") == 2;
                found.emplace_back((from - me).Length() + (open ? kOpenPenalty : 0), path);
            }
        }
        std::sort(found.begin(), found.end());
        std::vector<std::string> out;
        for (auto& [distance, path] : found) {
            out.push_back(path);
        }
        return out;
    }

    // Goes to a position in sight of the soldier (staying where it is when that one will do),
    // selects him and holds fire until he falls or `frames` run out.
    bool Engage(const std::string& soldier, int frames = 480) {
        std::vector<std::string> inSight = PositionsInSight(soldier);
        if (inSight.empty()) {
            return false;
        }
        if (std::find(inSight.begin(), inSight.end(), Yerim()) == inSight.end() && !WalkTo(inSight.front())) {
            return false;
        }
        game.Ok({{"cmd", "tapObject"}, {"path", soldier + "/Dusman"}});
        game.Step(2);
        if (game.Object(kFire)["activeInHierarchy"] != true) {
            Frames(20);  // the tap did not select him (taps wait after a walk or firing)
            return false;
        }
        bool down = burstFrames > 0 ? Peek(soldier, frames) : Hold(soldier, frames);
        Frames(20);
        return down;
    }
    // Holds the fire button until the soldier falls.
    bool Hold(const std::string& soldier, int frames) {
        game.Ok({{"cmd", "press"}, {"path", kFire}});
        bool down = StepUntil([&] { return !Alive(soldier); }, frames);
        game.Ok({{"cmd", "release"}, {"path", kFire}});
        return down;
    }
    // Short bursts with pauses between, in which a crouched player is back behind the cover.
    bool Peek(const std::string& soldier, int frames) {
        for (int used = 0; used < frames && Alive(soldier); used += burstFrames + pauseFrames) {
            if (game.Object(kFire)["activeInHierarchy"] != true) {
                // Out of sight he is no longer selected: tap him again once he shows.
                game.Ask({{"cmd", "tapObject"}, {"path", soldier + "/Dusman"}});
                Frames(2);
                if (game.Object(kFire)["activeInHierarchy"] != true) {
                    Frames(pauseFrames);
                    continue;
                }
            }
            game.Ok({{"cmd", "press"}, {"path", kFire}});
            bool down = StepUntil([&] { return !Alive(soldier); }, burstFrames);
            game.Ok({{"cmd", "release"}, {"path", kFire}});
            if (down) {
                return true;
            }
            Frames(pauseFrames);
        }
        return !Alive(soldier);
    }

    // Engages the nearest soldier in sight of some position, over and over, until `done` holds;
    // the number of soldiers brought down.
    int Fight(const std::function<bool()>& done, int rounds) {
        int kills = 0;
        for (int round = 0; round < rounds && !done(); ++round) {
            std::vector<std::string> enemies = Enemies();
            Vec3 me = PositionOf(kPlayer);
            std::sort(enemies.begin(), enemies.end(), [&](const std::string& a, const std::string& b) {
                return (PositionOf(a) - me).Length() < (PositionOf(b) - me).Length();
            });
            bool engaged = false;
            for (const std::string& soldier : enemies) {
                if (!PositionsInSight(soldier).empty()) {
                    kills += Engage(soldier) ? 1 : 0;
                    engaged = true;
                    break;
                }
            }
            if (!engaged) {
                Frames(30);  // nobody in sight: wait for them to come out
            }
        }
        return kills;
    }

    // The player's health is refilled every half second.
    bool refill = true;
    // Fire in bursts this long with pauses between (0: hold fire until the soldier falls).
    int burstFrames = 0;
    int pauseFrames = 0;

private:
    std::string scene_;
    int frames_ = 0;
    std::unique_ptr<GameHost> owned_;

public:
    GameHost& game;
};

}  // namespace kestrova::test
