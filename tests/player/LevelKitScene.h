/*
 * Holds a complete level as JSON together with a host class that runs it and reads its state back.
 * Fields in the scene refer to other objects by their full path from the root, and the path
 * constants and the tests repeat those paths, so renaming or moving an object means changing them
 * all. A test builds a LevelKitGame, checks that it started, steps it, and then asks about panels,
 * labels and the log. The numbers in the scene matter as well: the health test counts down from
 * the player's 10.
 */
#pragma once

#include <string>

#include "game/GameHost.h"

namespace kestrova::test {

// A level with the end screen, health display, sniper controls and
// scope overlay placed from their templates and wired as the player kit wires them: the player (health,
// camera control, sniper rifle) and the money display with the end screen under "KarakterHepsi"; a soldier
// straight in front of the sniper camera, a second one to the side, a crate to its right, and the level's
// "NavMesh".
inline const char* const kLevelKitScene = R"({"name": "levelkit", "objects": [
  {"name": "Zemin", "components": [{"type": "NavMeshSource"}], "children": [
     {"name": "Taban", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [80, 1, 80]}]}]},
  {"name": "NavMesh"},
  {"name": "Kasa", "position": [6, 1, 20], "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]},
  {"name": "Asker", "tag": "dusman", "position": [0, 0, 20], "components": [
     {"type": "NavMeshAgent", "speed": 2},
     {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
     {"type": "AudioSource", "playOnAwake": false},
     {"type": "Animator", "controller": "Soldier"},
     {"type": "DusmanAI", "yerdeMi": 1},
     {"type": "DusmanCan", "dusmanOlme": {"template": "enemies/TestCorpse"}}],
   "children": [{"name": "Dusman", "position": [0, 1.6, 0]}]},
  {"name": "Asker2", "tag": "dusman", "position": [-6, 0, 20], "components": [
     {"type": "NavMeshAgent", "speed": 2},
     {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
     {"type": "AudioSource", "playOnAwake": false},
     {"type": "Animator", "controller": "Soldier"},
     {"type": "DusmanAI", "yerdeMi": 1},
     {"type": "DusmanCan", "dusmanOlme": {"template": "enemies/TestCorpse"}}],
   "children": [{"name": "Dusman", "position": [0, 1.6, 0]}]},
  {"name": "KarakterHepsi", "children": [
    {"name": "Karakter", "tag": "Player", "components": [
       {"type": "AudioSource", "playOnAwake": false},
       {"type": "KarakterCan", "can": 10, "canT": "KarakterHepsi/CanGostergesi/Can/Deger"},
       {"type": "CameraControl", "follow": "KarakterHepsi/Kamera", "SniperKamera": "KarakterHepsi/Kamera/SniperKamera"},
       {"type": "SniperAtes", "fpsCam": "KarakterHepsi/Kamera/SniperKamera", "shoot": "ShotRifle",
        "sniperUIanim": "KarakterHepsi/SniperDurbun/Durbun"}]},
    {"name": "Kamera", "position": [0, 1, 0], "children": [
       {"name": "SniperKamera", "components": [{"type": "Camera", "fieldOfView": 30}]}]},
    {"name": "AnaKamera", "position": [0, 3, -6], "components": [{"type": "Camera", "isMain": true}]},
    {"name": "SistemKontrol", "components": [
       {"type": "AudioSource", "playOnAwake": false},
       {"type": "ParaKontrol"},
       {"type": "OyunSonu",
        "oyunSonuKazanmaMenu": "KarakterHepsi/OyunSonuEkrani/KazanmaMenu",
        "oyunSonuKaybetmeMenu": "KarakterHepsi/OyunSonuEkrani/KaybetmeMenu",
        "yildiz1": "KarakterHepsi/OyunSonuEkrani/KazanmaMenu/Panel/Yildiz1",
        "yildiz2": "KarakterHepsi/OyunSonuEkrani/KazanmaMenu/Panel/Yildiz2",
        "yildiz3": "KarakterHepsi/OyunSonuEkrani/KazanmaMenu/Panel/Yildiz3",
        "yildiz1Text": "KarakterHepsi/OyunSonuEkrani/KazanmaMenu/Panel/Yildiz1/Text",
        "yildiz2Text": "KarakterHepsi/OyunSonuEkrani/KazanmaMenu/Panel/Yildiz2/Text",
        "yildiz3Text": "KarakterHepsi/OyunSonuEkrani/KazanmaMenu/Panel/Yildiz3/Text",
        "kazanlianParaT": "KarakterHepsi/OyunSonuEkrani/KazanmaMenu/Panel/KazanilanPara",
        "bitirmeSureT": "KarakterHepsi/OyunSonuEkrani/KazanmaMenu/Panel/BitisSure",
        "bitirmeSureArtiT": "KarakterHepsi/OyunSonuEkrani/KazanmaMenu/Panel/BitisSureArti",
        "etkisizT": "KarakterHepsi/OyunSonuEkrani/KazanmaMenu/Panel/Etkisiz",
        "etkisizArtiT": "KarakterHepsi/OyunSonuEkrani/KazanmaMenu/Panel/EtkisizArti",
        "bilgiT": "KarakterHepsi/OyunSonuEkrani/KazanmaMenu/Panel/Baslik",
        "oyunSonuBaslik": "KarakterHepsi/OyunSonuEkrani/KaybetmeMenu/Panel/Baslik",
        "oyunSonuAciklama": "KarakterHepsi/OyunSonuEkrani/KaybetmeMenu/Panel/Aciklama"}]},
    {"template": "level/CanGostergesi", "name": "CanGostergesi"},
    {"template": "level/OyunSonuEkrani", "name": "OyunSonuEkrani"},
    {"template": "level/SniperDurbun", "name": "SniperDurbun"},
    {"template": "level/SniperTuslar", "name": "SniperTuslar", "fields": {
       "AtesTus.Button.onClick": [{"target": "KarakterHepsi/Karakter", "component": "SniperAtes", "method": "AtesTusu"}],
       "Zoom.Slider.onValueChanged": [{"target": "KarakterHepsi/Karakter", "component": "SniperAtes", "method": "SetZoom"}]}}
  ]}
]})";

// Ends in a dot because the name of a field or method of the end screen component is appended
// directly, as in kEnd + "sure". It fits only a scene that keeps this component at the same path,
// so the test with its own bare scene spells its paths out.
inline const std::string kEnd = "KarakterHepsi/SistemKontrol.OyunSonu.";
// An object path without a closing separator: a child is added with "/Panel/...", a field with a
// dot, as in kLoss + ".active".
inline const std::string kWin = "KarakterHepsi/OyunSonuEkrani/KazanmaMenu";
inline const std::string kLoss = "KarakterHepsi/OyunSonuEkrani/KaybetmeMenu";

// The level in the real game, with the questions these tests ask of it.
class LevelKitGame : public GameHost {
public:
    // Takes another scene when a test needs one, for instance to leave objects out. The helpers
    // that build on kWin work only if that scene has the end screen at the same path. Construction
    // does not report a failed start, so tests assert Started() before their first step.
    explicit LevelKitGame(const std::string& scene = kLevelKitScene) : GameHost(scene) {}

    // Reads the state that includes the parents, so a star badge inside the win panel counts as
    // shown only while the panel itself is active too. Reading the object's own flag instead would
    // report a badge as shown under a hidden panel.
    bool Shown(const std::string& path) { return Object(path)["activeInHierarchy"].get<bool>(); }
    // Expects the path of the object that carries the Text component and returns its current
    // string, so numbers come back as they are displayed, such as "-0.5".
    std::string Label(const std::string& path) { return Get(path + ".Text.text").get<std::string>(); }
    // Takes a path relative to the win panel, which may be nested: "Yildiz1/Text" reads the
    // caption below the first badge.
    std::string WinLabel(const std::string& child) { return Label(kWin + "/Panel/" + child); }
    std::string LogText() {
        std::string text;
        // Kept in a named variable because the loop below walks a part of it; looping straight
        // over a subscript of the returned temporary could leave the loop with a destroyed object.
        Json answer = Ok({{"cmd", "log"}});
        for (const Json& line : answer["lines"]) {
            // Each entry ends in a newline, so a search for text without one cannot match across
            // two neighbouring entries.
            text += line.get<std::string>() + "\n";
        }
        return text;
    }
};

}  // namespace kestrova::test
