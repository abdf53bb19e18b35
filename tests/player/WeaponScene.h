/*
 * Provides a small firing range as scene text and a fixture that gets the gun on it ready to
 * shoot. SetUp starts the game, builds the BB template and gives it to the gun, puts a controller
 * on both counters and then runs one frame, so a test begins with everything wired. From there a
 * test stocks BBs and battery, selects the enemy, holds the fire button for some frames and looks
 * at the BBs in flight, the panels or the player's animator. Input goes through the host's
 * commands, while `gun` gives direct access to the component.
 */
#pragma once

#include <string>

#include "platform/anim/Animator.h"
#include "platform/anim/ControllerLoader.h"
#include "platform/core/Engine.h"
#include "player/KarakterSilah.h"
#include "player/WeaponFixture.h"

namespace kestrova::test {

// A firing range: the camera behind the player, the player at the origin facing +z (Karakter
// switched off, so that only the gun drives its fields), the gun centre with its muzzle points,
// counters, panels and the fire button, an enemy straight ahead and a wall that can block the line.
inline const char* const kWeaponScene = R"({"name": "range", "objects": [
  {"name": "Kamera", "position": [0, 1, -10], "components": [{"type": "Camera", "isMain": true}]},
  {"name": "Karakter", "components": [
     {"type": "Karakter", "enabled": false, "atesTusu": "Canvas/AtesTusu", "kAnimator": "Karakter/karakterModel",
      "karakterSilahMerkezi": "Silah"}],
   "children": [
     {"name": "karakterModel", "components": [{"type": "Animator", "controller": "Soldier"}]},
     {"name": "Ici", "position": [0, 1, 0]}]},
  {"name": "Silah", "position": [0, 1, 0], "components": [
     {"type": "AudioSource", "playOnAwake": false, "clip": "ShotRifle"},
     {"type": "KarakterSilah", "AtesBaslamaSure": 0.02, "atesBaslamaSureDuz": 0.01,
      "karakterIci": "Karakter/Ici", "kursunYeri": "Silah/Namlu", "kursunYeri2": "Silah/Namlu2",
      "kursunYeri3": "Silah/Namlu3", "silahMesafe": 0.5,
      "boncukAnim": "Sayaclar/Boncuk", "pilAnim": "Sayaclar/Pil", "boncukText": "Sayaclar/Boncuk",
      "pilText": "Sayaclar/Pil", "boncukMenu": "BoncukMenu", "pilMenu": "PilMenu",
      "boncukMenuPara": "BoncukMenu/Para", "pilMenuPara": "PilMenu/Para",
      "boncukBaslik": "BoncukMenu/Baslik", "pilBaslik": "PilMenu/Baslik",
      "bbReklamT": "BoncukMenu/Reklam", "pilReklamT": "PilMenu/Reklam", "pil500T": "PilMenu/Pil500",
      "atesBilgisi": "Bilgi", "AtesEdememObje": "Edemem"}],
   "children": [
     {"name": "Namlu", "position": [0, 0, 0.5]},
     {"name": "Namlu2", "position": [0.2, 0, 0.5]},
     {"name": "Namlu3", "position": [-0.2, 0, 0.5]}]},
  {"name": "Sayaclar", "children": [
     {"name": "Boncuk", "components": [{"type": "Text"}, {"type": "Animator"}]},
     {"name": "Pil", "components": [{"type": "Text"}, {"type": "Animator"}]}]},
  {"name": "BoncukMenu", "active": false, "children": [
     {"name": "Para", "components": [{"type": "Text"}]},
     {"name": "Baslik", "components": [{"type": "Text"}]},
     {"name": "Reklam", "components": [{"type": "Text"}]}]},
  {"name": "PilMenu", "active": false, "children": [
     {"name": "Para", "components": [{"type": "Text"}]},
     {"name": "Baslik", "components": [{"type": "Text"}]},
     {"name": "Reklam", "components": [{"type": "Text"}]},
     {"name": "Pil500", "components": [{"type": "Text"}]}]},
  {"name": "Bilgi", "components": [{"type": "Text", "text": "eski"}]},
  {"name": "Edemem"},
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}], "children": [
     {"name": "AtesTusu", "active": false, "components": [
        {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
         "anchoredPosition": [-20, 20], "sizeDelta": [120, 120]},
        {"type": "Image"},
        {"type": "AtesTusu", "SilahMerkezi": "Silah"}]}]},
  {"name": "Hedef", "tag": "dusman", "position": [0, 1, 5],
   "components": [{"type": "BoxCollider", "size": [1, 2, 1]}],
   "children": [
     {"name": "Dusman", "position": [0, 0.5, 0]},
     {"name": "SecilmeObj", "active": false}]},
  {"name": "Duvar", "active": false, "position": [0, 1, 2.5],
   "components": [{"type": "BoxCollider", "size": [3, 3, 0.2]}]}
]})";

// The range with the BB template in place and a warning controller on both counters.
class WeaponTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fatal, because the lines below dereference objects of the scene without checking them.
        ASSERT_TRUE(game.Started()) << game.StartError();
        Engine& engine = game.GetEngine();
        GameObject* bbTemplate = MakeTemplate(engine, Json::parse(kBbTemplate));
        ASSERT_TRUE(bbTemplate);
        gun = engine.Find("Silah")->GetComponent<KarakterSilah>();
        // The scene text leaves `kursun` out: the template is built after the game has started, so
        // the reference has to be set here, ahead of the frame stepped at the end.
        gun->kursun = bbTemplate;
        std::string error;
        // The smallest controller that has the bool `boncukBitti`: one state with one pose. It
        // gives the counters a parameter to hold without any animation content.
        auto warning = ControllerLoader::Build(
            "CounterWarning", Json::parse(R"({"parameters": {"boncukBitti": "bool"}, "poses": {"rest": {}},
                            "states": {"idle": {"pose": "rest"}}})"),
            error);
        ASSERT_TRUE(warning) << error;
        // Ownership moves to the engine's assets, so `warning` must not be used after this line;
        // the reference that comes back is what both counters share.
        auto& controller =
            static_cast<AnimatorController&>(engine.Assets().Add("AnimatorController", std::move(warning)));
        for (const char* counter : {"Sayaclar/Boncuk", "Sayaclar/Pil"}) {
            engine.Find(counter)->GetComponent<Animator>()->SetController(&controller);
        }
        game.Step(1);
    }

    // Selects the enemy as a tap on it would, and lets the gun take aim (the angle test uses the
    // previous frame's line of sight).
    void SelectTarget() {
        // The enemy at (0, 1, 5) stands straight ahead of the muzzle at (0, 1, 0.5). The wall at z
        // = 2.5 lies between them but is inactive, so the line is free until a test switches it
        // on.
        game.Ok({{"cmd", "tapObject"}, {"path", "Hedef"}});
        game.Step(2);
    }
    // Press and release are separate commands, so the frames stepped between them are the time the
    // button is held.
    void Press() { game.Ok({{"cmd", "press"}, {"path", "Canvas/AtesTusu"}}); }
    void Release() { game.Ok({{"cmd", "release"}, {"path", "Canvas/AtesTusu"}}); }
    void Stock(int bbs, int battery) {
        game.SetPref("boncukAdeti", bbs);
        game.SetPref("pilAdeti", battery);
    }
    // Counts by the name "BB" given in kBbTemplate, so a new name there has to be repeated here.
    size_t BbsInFlight() { return game.Ok({{"cmd", "find"}, {"name", "BB"}})["objects"].size(); }
    bool PlayerBool(const std::string& name) {
        return game.Call("Karakter/karakterModel.Animator.GetBool", {name})["value"].get<bool>();
    }
    // Reads the object's own `active` value and not `activeInHierarchy`, as the scenario tests do,
    // so ask about a panel itself and not about a text inside it.
    bool Shown(const std::string& path) { return game.Object(path)["active"].get<bool>(); }
    // Frames of 1/60 s.
    void Seconds(double s) { game.Step(static_cast<int>(s * 60 + 0.5)); }

    GameHost game{kWeaponScene};
    // Points into the running scene and is not owned; it is null until SetUp has found the gun.
    KarakterSilah* gun = nullptr;
};

}  // namespace kestrova::test
