/*
 * Runs soldiers built from JSON in the headless game and checks the burst they fire, the corpse
 * they leave and when a view cone makes them engage. KitScene takes the base soldier from
 * EnemyScene, then parses the scene text again to append one more component; the view cone test
 * does the same in its own body. Time passes only through stepped frames, 60 to the second, so
 * each wait is a frame count. Models and Paths must be given the same prefix and count, because
 * one makes the children and the other the paths that refer to them.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "enemies/DusmanKursun.h"
#include "enemies/EnemyFixture.h"
#include "enemies/SkinGiydir.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// Models("Bas", 3) gives bare objects named Bas0, Bas1 and Bas2.
Json Models(const std::string& prefix, int count) {
    Json models = Json::array();
    for (int i = 0; i < count; ++i) {
        models.push_back({{"name", prefix + std::to_string(i)}});
    }
    return models;
}

// Paths("Tam", "Bas", 3) gives Tam/Bas0, Tam/Bas1 and Tam/Bas2.
Json Paths(const std::string& parent, const std::string& prefix, int count) {
    Json paths = Json::array();
    for (int i = 0; i < count; ++i) {
        paths.push_back(parent + "/" + prefix + std::to_string(i));
    }
    return paths;
}

// A soldier dressed by its looks component, armed by its weapon choice (one shotgun on the weapon
// holder child), dying into a dressed corpse.
std::string KitScene(Json ai) {
    // Three heads leave the pick room to vary; the other parts get one model each, with the suffix
    // 0 their paths below expect.
    Json children = Models("Bas", 3);
    for (const char* part : {"Beden", "Bacak", "OnCanta", "ArkaCanta"}) {
        children.push_back({{"name", std::string(part) + "0"}});
    }
    Json shotgun = {{"name", "Pompali"},
                    {"components", Json::array({{{"type", "SilahOzellik"}, {"tipi", 2}}})},
                    {"children", Json::array({{{"name", "SilahUcu"}, {"position", {0, 1.4, 0.7}}},
                                              {{"name", "SilahUcu2"}, {"position", {-0.1, 1.4, 0.7}}},
                                              {{"name", "SilahUcu3"}, {"position", {0.1, 1.4, 0.7}}}})}};
    children.push_back({{"name", "SilahTutucu"},
                        {"components", Json::array({{{"type", "DusmanSilahBelirle"},
                                                     {"silahlar", {"Tam/SilahTutucu/Pompali"}}}})},
                        {"children", Json::array({shotgun})}});
    Json fields = {{"mermi", {{"template", "enemies/TestBullet"}}}, {"beklemeSuresi", 1}};
    // Keys in `ai` replace the defaults above, so a caller may pass its own beklemeSuresi or
    // mermi.
    fields.update(ai);
    EnemyScene scene;
    scene.Soldier(
        "Tam", {0, 0, 0}, fields,
        {{"dusmanOlme", {{"template", "enemies/TestDressedCorpse"}}}, {"vuruldumSes", {"DeathCry1"}}},
        children);
    Json text = Json::parse(scene.Text());
    // back() relies on the soldier being the last object of the text; an object added after it
    // would receive the component instead.
    Json& soldier = text["objects"].back();
    soldier["components"].push_back({{"type", "DusmanGenel"},
                                     {"bas", Paths("Tam", "Bas", 3)},
                                     {"beden", {"Tam/Beden0"}},
                                     {"bacak", {"Tam/Bacak0"}},
                                     {"onCanta", {"Tam/OnCanta0"}},
                                     {"arkaCanta", {"Tam/ArkaCanta0"}},
                                     {"materiaL", {"camo_woodland", "camo_desert"}}});
    return text.dump();
}

TEST(SoldierKitTest, TheWeaponChoiceOnTheHolderSetsTheBurstAndEachShotgunShotFiresThreeBullets) {
    GameHost game(KitScene({{"sightRange", 100}, {"attackRange", 100}}));
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(1);
    DusmanAI& ai = AI(game, "Tam");
    EXPECT_EQ(ai.silahTuru, 2);
    EXPECT_FLOAT_EQ(ai.saldiriBekleme, 6);
    EXPECT_EQ(ai.atisSayisi, 2) << "a burst of 3, one shot fired in the first engaged frame";
    std::vector<float> spreads;
    for (GameObject* object : game.GetEngine().FindAllWithTag("Untagged")) {
        if (DusmanKursun* bullet = object->GetComponent<DusmanKursun>()) {
            spreads.push_back(bullet->sapma);
        }
    }
    // Sorting makes the comparison independent of the order in which the bullets are found.
    std::sort(spreads.begin(), spreads.end());
    EXPECT_EQ(spreads, (std::vector<float>{0.04f, 0.05f, 0.05f}));
    game.Step(60 * 4 + 1);
    EXPECT_TRUE(game.Ok({{"cmd", "find"}, {"name", "TestBullet"}})["objects"].size() == 0u)
        << "bullets of the first shot are gone after 4 s";
}

TEST(SoldierKitTest, TheDressedCorpseWearsTheSoldiersModelsAndLiesFourSeconds) {
    GameHost game(KitScene(Json::object()));
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.SetPref("ilkMi", 1);
    game.Step(1);
    int bas = game.Get("Tam.DusmanGenel._bas").get<int>();
    EXPECT_LT(bas, 2) << "the last head model is never picked";
    // No frame is stepped between the hit and the search, so the corpse has to be made within this
    // call. The head index was read beforehand, while the soldier was still alive.
    game.Call("Tam.DusmanCan.DusmanHit", {100});
    std::vector<GameObject*> corpses = game.GetEngine().FindAllWithTag("oluDusman");
    ASSERT_EQ(corpses.size(), 1u);
    EXPECT_EQ(corpses[0]->GetComponent<SkinGiydir>()->_bas, bas);
    // 234 frames after death the corpse must still lie there, and at 246 it must be gone. That
    // brackets the 240 frames of four seconds with six frames of slack on either side.
    game.Step(60 * 4 - 6);
    EXPECT_EQ(game.GetEngine().CountWithTag("oluDusman"), 1u);
    game.Step(12);
    EXPECT_EQ(game.GetEngine().CountWithTag("oluDusman"), 0u);
}

}  // namespace

namespace {

TEST(SoldierKitTest, ASmartSoldiersViewConeEngagesAfterTheNoticeDelayButNotThroughAWall) {
    for (bool wall : {false, true}) {
        EnemyScene scene;
        scene.Soldier("Gozcu", {0, 0, 0}, {{"zekiMi", true}});
        if (wall) {
            // Layer 9 is the one bit set in the cone's obstacleMask below. Centred at height 1 and
            // 3 high, the wall reaches from -0.5 to 2.5 and so crosses the eye height of 1.6.
            scene.Object({{"name", "Duvar"},
                          {"layer", 9},
                          {"position", {0, 1, 12}},
                          {"components", Json::array({{{"type", "BoxCollider"}, {"size", {6, 3, 0.5}}}})}});
        }
        Json text = Json::parse(scene.Text());
        // The soldier is looked up by name because the wall, when present, is added after it and
        // back() could return the wall.
        for (Json& object : text["objects"]) {
            if (object["name"] == "Gozcu") {
                object["components"].push_back({{"type", "FieldOfView"},
                                                {"viewRadius", 40},
                                                {"viewAngle", 90},
                                                {"posYeri", "Gozcu/Dusman"},
                                                {"obstacleMask", 1 << 9},
                                                {"meshResolution", 0.2},
                                                {"edgeResolveIterations", 2},
                                                {"edgeDstThreshold", 0.5}});
            }
        }
        GameHost game(text.dump());
        ASSERT_TRUE(game.Started()) << game.StartError();
        int engaged = StepUntil(game, 60 * 3, [&] { return AI(game, "Gozcu").gorme; });
        if (wall) {
            // -1 means the three seconds ran out without engagement. The check after it is
            // stricter: the soldier must not even have begun to notice.
            EXPECT_EQ(engaged, -1);
            EXPECT_FALSE(AI(game, "Gozcu").sesFarketme);
        } else {
            // First check 0.2 s after set-up, seen by the AI the frame after, then 1 s of notice.
            EXPECT_NEAR(engaged * kFrame, 1.2f + 2 * kFrame, 2 * kFrame);
        }
    }
}

}  // namespace
