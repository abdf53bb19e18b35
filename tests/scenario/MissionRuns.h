#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "scenario/MissionPlay.h"

namespace kestrova::test {

// Scripted wins of the campaign's missions, each played from the moment its scene has opened on a
// running game. The player walks the mission's positions and fires the shots the mission turns
// on; the rest of the soldiers fall through their health's hit operation, one at a time, so that
// the mission sees them fall as it would in a fight. The player's health is refilled all along.
namespace runs {

inline const std::string kSystem = "KarakterHepsi/SistemKontrol";
inline const std::string kWin = "KarakterHepsi/OyunSonuEkrani/KazanmaMenu";
inline const std::string kNext = kWin + "/Panel/SonrakiTus";

inline bool Shown(GameHost& game, const std::string& path) {
    Json answer = game.Ask({{"cmd", "get"}, {"path", path}});
    return answer["ok"] == true && answer["activeInHierarchy"] == true;
}
inline bool Won(GameHost& game) {
    return Shown(game, kWin);
}
inline Json Controller(GameHost& game, const std::string& field) {
    return game.Get(kSystem + "." + field);
}

// Brings down one soldier standing now (by its id, since a death renumbers its siblings' paths);
// false when none stands.
inline bool KillOne(MissionPlay& play) {
    Json found = play.game.Ok({{"cmd", "find"}, {"tag", "dusman"}})["objects"];
    if (found.empty()) {
        return false;
    }
    play.game.Call("@" + found[0]["id"].dump() + ".DusmanCan.DusmanHit", {100000});
    return true;
}
// Brings the soldiers down one by one as they come until `done` holds or `seconds` run out.
inline bool KillUntil(MissionPlay& play, const std::function<bool()>& done, int seconds) {
    return play.StepUntil(
        [&] {
            if (done()) {
                return true;
            }
            KillOne(play);
            play.Frames(10);
            return done();
        },
        seconds * 6);
}

// The sniper view turned onto a soldier's chest, as the player does by dragging.
inline void AimSniperAt(GameHost& game, const std::string& target) {
    const std::string player = MissionPlay::kPlayer;
    MissionPlay play(game);
    Vec3 to =
        play.PositionOf(target) + Vec3{0, 1.2f, 0} - play.PositionOf("KarakterHepsi/Kamera/SniperKamera");
    float flat = std::sqrt(to.x * to.x + to.z * to.z);
    constexpr float kDegrees = 180 / std::numbers::pi_v<float>;
    game.Set(player + ".CameraControl.cameraPx", 0);
    game.Set("KarakterHepsi/Kamera.eulerAngles",
             Json::array({-std::atan2(to.y, flat) * kDegrees, std::atan2(to.x, to.z) * kDegrees, 0}));
    game.Step(1);
}

// Past the first wall, the two guards of the yard down; into the building, its three guards down,
// and on to the hostage.
inline void Hostage(MissionPlay& play) {
    ASSERT_TRUE(play.ArriveAt("Yerler/Baslangic"));
    play.Frames(30);
    ASSERT_TRUE(play.WalkTo("Yerler/DuvarSag"));
    KillUntil(
        play, [&] { return play.Enemies().empty(); }, 10);
    ASSERT_TRUE(play.WalkTo("Yerler/IleriKumSol"));
    ASSERT_TRUE(play.WalkTo("Yerler/Giris"));
    ASSERT_EQ(Controller(play.game, "Rehine.asama2"), true);
    play.Frames(2);
    KillUntil(
        play, [&] { return play.Enemies().empty(); }, 10);
    ASSERT_TRUE(play.WalkTo("Yerler/IcDuvarSag"));
    ASSERT_TRUE(play.WalkTo("Yerler/RehineYani"));
}

// Over the wall to the nest, the target shot through the sniper view, back behind the container and
// off to the truck.
inline void Sniper(MissionPlay& play) {
    GameHost& game = play.game;
    auto stage = [&](int n) { return Controller(game, "Sniper.asama" + std::to_string(n)) == true; };
    ASSERT_TRUE(play.ArriveAt("Yerler/Baslangic"));
    play.Frames(30);
    ASSERT_TRUE(play.WalkTo("Yerler/DuvarSag"));
    play.Frames(10);
    game.Ok({{"cmd", "tapObject"}, {"path", "Yerler/Atis"}});
    ASSERT_TRUE(play.StepUntil([&] { return stage(2); }, 900));
    AimSniperAt(game, "Dusmanlar/Hedef");
    game.Ok({{"cmd", "click"}, {"path", "KarakterHepsi/SniperTuslar/AtesTus"}});
    play.Frames(2);
    ASSERT_NE(game.Ask({{"cmd", "get"}, {"path", "Dusmanlar/Hedef"}})["ok"], true) << "the target stands";
    ASSERT_TRUE(play.StepUntil([&] { return stage(3); }, 70));
    ASSERT_TRUE(play.ArriveAt("Yerler/GeriCekil"));
    play.Frames(30);
    game.Ok({{"cmd", "tapObject"}, {"path", "Yerler/Kacis"}});
}

// Three squads, each coming in when the one before is down to its last soldier.
inline void LastMan(MissionPlay& play) {
    auto won = [&] { return Controller(play.game, "SonAdam.bitme") == true; };
    ASSERT_TRUE(play.ArriveAt("Yerler/Baslangic"));
    KillUntil(play, won, 120);
}

// The outpost's defenders down, then the wave held off from the defensive position.
inline void AttackDefend(MissionPlay& play) {
    auto defending = [&] { return Controller(play.game, "SaldirSavun.asama2") == true; };
    auto held = [&] { return !defending() && Won(play.game); };
    ASSERT_TRUE(play.ArriveAt("SaldirYerleri/Baslangic"));
    ASSERT_TRUE(KillUntil(play, defending, 60));
    ASSERT_TRUE(play.ArriveAt("SavunYerleri/Merkez"));
    ASSERT_TRUE(play.StepUntil([&] { return Controller(play.game, "SaldirSavun.oyun") == false; }, 400));
    KillUntil(play, held, 60);
}

// The yard's four soldiers and the juggernaut who comes in after the start screen.
inline void Juggernaut(MissionPlay& play) {
    ASSERT_TRUE(play.ArriveAt("Yerler/Baslangic"));
    play.Frames(30);
    ASSERT_TRUE(play.WalkTo("Yerler/DuvarSag"));
    ASSERT_TRUE(play.StepUntil([&] { return !Shown(play.game, "GorevEkrani/Baslama"); }, 600));
    play.Frames(2);
    KillUntil(
        play, [&] { return Won(play.game); }, 60);
}

// From the courtyard up to the parapet, and three waves held.
inline void Fortress(MissionPlay& play) {
    play.Frames(30);
    ASSERT_TRUE(play.WalkTo("Alan/Baslangic"));
    ASSERT_TRUE(play.WalkTo("Alan/MazgalSol/Sag"));
    KillUntil(
        play, [&] { return Won(play.game); }, 120);
}

}  // namespace runs
}  // namespace kestrova::test
