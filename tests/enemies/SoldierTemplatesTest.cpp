/*
 * Loads the game's own soldier templates into small scenes and checks that they arrive complete,
 * log no complaints and die properly. The soldiers are tried both placed in the scene file and
 * instantiated while the game runs, since the two ways set an object up differently; a practice
 * target is tested separately. TemplateScene gives whatever it places the name Asker, so the same
 * paths work for each template. Complaints and ShownCount supply the repeated checks: a quiet log,
 * and exactly one model showing in a list.
 */
#include <string>
#include <vector>

#include "enemies/DusmanGenel.h"
#include "enemies/DusmanSilahBelirle.h"
#include "enemies/EnemyFixture.h"
#include "enemies/FieldOfView.h"
#include "enemies/KitFixture.h"
#include "enemies/SkinGiydir.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TemplateStore.h"
#include "platform/physics/Collider.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// Errors and warnings, but the small scene's bare money display's.
std::vector<std::string> Complaints(GameHost& game) {
    // The lines themselves are returned rather than a count, so a failed comparison with an empty
    // vector prints what was logged.
    std::vector<std::string> out;
    for (const std::string& line : game.GetEngine().GetLog().Pending()) {
        bool complaint = line.starts_with("error: ") || line.starts_with("warning: ");
        if (complaint && line.find("ParaKontrol") == std::string::npos) {
            out.push_back(line);
        }
    }
    return out;
}

// The level soldiers fight in: ground on the ground layer, walls on Default.
std::string TemplateScene(const std::string& templateName) {
    EnemyScene scene;
    scene.Object({{"template", "enemies/" + templateName}, {"name", "Asker"}, {"position", {0, 0, 0}}});
    // The cover place lies within reach of the soldier; the death test expects its slot to be free
    // again afterwards.
    scene.Object({{"template", "enemies/SiperYeri"}, {"name", "Siper"}, {"position", {3, 0, 2}}});
    return scene.Text();
}

// Empty references count as not shown. ActiveSelf looks at the model's own switch, so a model
// under an inactive parent still counts.
int ShownCount(const std::vector<Ref<GameObject>>& models) {
    int shown = 0;
    for (const Ref<GameObject>& model : models) {
        shown += model && model->ActiveSelf() ? 1 : 0;
    }
    return shown;
}

// What sets one template apart from another: `smart` must agree with the AI's flag and with the
// presence of a view cone, `juggernaut` with the flags on both the AI and the health component.
struct SoldierCase {
    const char* name;
    bool smart;
    bool juggernaut;
};

TEST(SoldierTemplatesTest, EachSoldierLoadsArmedDressedAndQuietThenDiesIntoItsLookalikeCorpse) {
    for (SoldierCase c : {SoldierCase{"BasitAsker", false, false}, SoldierCase{"ZekiAsker", true, false},
                          SoldierCase{"Juggernoat", false, true}}) {
        // The seed feeds the game's random choices, so five of them for each of the three
        // templates give 15 games with differing weapons and looks to check.
        for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            GameHost game(TemplateScene(c.name), seed);
            ASSERT_TRUE(game.Started()) << game.StartError();
            game.Step(90);
            EXPECT_EQ(Complaints(game), std::vector<std::string>{});

            GameObject& soldier = *game.GetEngine().Find("Asker");
            EXPECT_TRUE(soldier.CompareTag("dusman"));
            EXPECT_NE(soldier.GetTransform().Find("Dusman"), nullptr);
            Transform* marker = soldier.GetTransform().Find("SecilmeObj");
            ASSERT_NE(marker, nullptr);
            EXPECT_FALSE(marker->Owner().ActiveSelf()) << "the selection marker waits to be selected";

            auto* choice = soldier.GetComponentInChildren<DusmanSilahBelirle>();
            ASSERT_NE(choice, nullptr);
            EXPECT_GE(choice->silahlar.size(), 3u);
            EXPECT_EQ(ShownCount(choice->silahlar), 1);
            DusmanAI& ai = *soldier.GetComponent<DusmanAI>();
            EXPECT_TRUE(ai.silahTuru >= 0 && ai.silahTuru <= 3);
            EXPECT_GT(ai.atisSayisi, 0);
            // Comparing the pointers shows that the AI shoots from the muzzle of the chosen
            // weapon, not merely from some muzzle.
            EXPECT_EQ(ai.kursunYeri.Get(), choice->silahUcu.Get());
            EXPECT_EQ(ai.zekiMi, c.smart);
            EXPECT_EQ(soldier.GetComponent<FieldOfView>() != nullptr, c.smart);
            EXPECT_EQ(ai.juggernoat, c.juggernaut);

            DusmanGenel& looks = *soldier.GetComponent<DusmanGenel>();
            for (const auto* list :
                 {&looks.bas, &looks.beden, &looks.bacak, &looks.onCanta, &looks.arkaCanta}) {
                // With at least three models and the last one never worn, at least two are left to
                // choose from.
                EXPECT_GE(list->size(), 3u);
                EXPECT_EQ(ShownCount(*list), 1);
                EXPECT_FALSE(list->back()->ActiveSelf()) << "the last model is never worn";
            }

            DusmanCan& health = *soldier.GetComponent<DusmanCan>();
            EXPECT_EQ(health.juggernoat, c.juggernaut);
            if (c.juggernaut) {
                ASSERT_TRUE(health.canBar);
                EXPECT_GT(health.dusmanCanDepo, 0);
                // A quarter of the full health is taken, so the bar must shrink to 0.75 of its
                // width.
                game.Call("Asker.DusmanCan.DusmanHit", {health.dusmanCanDepo / 4});
                EXPECT_FLOAT_EQ(health.canBar->GetTransform().LocalScale().x, 0.75f);
            }
            // The damage is exactly the health left, read after the juggernaut's earlier hit, so
            // reaching zero must be enough to die.
            game.Call("Asker.DusmanCan.DusmanHit", {health.dusmanCan});
            std::vector<GameObject*> corpses = game.GetEngine().FindAllWithTag("oluDusman");
            ASSERT_EQ(corpses.size(), 1u);
            GameObject& corpse = *corpses[0];
            // The mask holds one bit per layer: a corpse on layer 10, for example, needs bit 1 <<
            // 10, or 1024, to be set.
            EXPECT_NE(ai.yakinMaske & (uint32_t{1} << corpse.Layer()), 0u)
                << "smart soldiers' near sight must collect corpses";
            EXPECT_NE(corpse.GetComponent<Collider>(), nullptr);
            SkinGiydir* skin = corpse.GetComponent<SkinGiydir>();
            ASSERT_NE(skin, nullptr);
            // The indices are copied before the next step because `looks` belongs to the dead
            // soldier, which may be gone after that frame. Their order must match `lists` below,
            // as both are read with the same i.
            const int worn[] = {looks._bas, looks._beden, looks._bacak, looks._onCanta, looks._arkaCanta};
            game.Step(1);
            const std::vector<Ref<GameObject>>* lists[] = {&skin->bas, &skin->beden, &skin->bacak,
                                                           &skin->onCanta, &skin->arkaCanta};
            for (int i = 0; i < 5; ++i) {
                // The corpse has model lists of its own, which could be shorter than the
                // soldier's. The assertion stops the test before a bad subscript; a negative index
                // turns into a huge size_t and fails here too.
                ASSERT_LT(static_cast<size_t>(worn[i]), lists[i]->size());
                EXPECT_TRUE((*lists[i])[static_cast<size_t>(worn[i])]->ActiveSelf());
                EXPECT_EQ(ShownCount(*lists[i]), 1);
            }
            EXPECT_EQ(game.GetEngine().FindAllWithTag("dusmanGit").size(), 1u)
                << "its cover slot is free again";
            // The second look at the log covers the hits, the death and the dressing of the
            // corpse.
            EXPECT_EQ(Complaints(game), std::vector<std::string>{});
        }
    }
}

TEST(SoldierTemplatesTest, SoldiersCopiedDuringPlayAsWavesComeUpArmedAndQuiet) {
    EnemyScene scene;
    GameHost game(scene.Text());
    ASSERT_TRUE(game.Started()) << game.StartError();
    // A few frames pass first, so the copies below are made in a running game rather than during
    // its start.
    game.Step(5);
    // Ref is kept instead of a plain pointer so that a soldier destroyed during the 60 frames
    // shows up as empty and fails the assertion.
    std::vector<Ref<GameObject>> spawned;
    for (const char* name : {"BasitAsker", "ZekiAsker", "Juggernoat"}) {
        std::string error;
        GameObject* original = game.GetEngine().Templates().Get(std::string("enemies/") + name, error);
        ASSERT_TRUE(original) << error;
        spawned.emplace_back(&game.GetEngine().Instantiate(*original, Vec3{0, 0, 0}, Quat::Identity()));
    }
    game.Step(60);
    for (const Ref<GameObject>& soldier : spawned) {
        ASSERT_TRUE(soldier);
        SCOPED_TRACE(soldier->Name());
        DusmanAI& ai = *soldier->GetComponent<DusmanAI>();
        EXPECT_GT(ai.atisSayisi, 0);
        EXPECT_TRUE(ai.kursunYeri);
        EXPECT_EQ(ShownCount(soldier->GetComponentInChildren<DusmanSilahBelirle>()->silahlar), 1);
    }
    EXPECT_EQ(Complaints(game), std::vector<std::string>{});
}

TEST(SoldierTemplatesTest, ThePracticeTargetFallsAndStaysWithoutCoverOrCry) {
    GameHost game(TemplateScene("Hedef"));
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(10);
    EXPECT_TRUE(game.GetEngine().Find("Asker")->GetTransform().Find("Dusman"));
    game.Call("Asker.DusmanCan.DusmanHit", {100});
    // Six seconds is well past the four after which the kit test's dressed corpse disappears, so a
    // target removed on a similar timer would be noticed.
    game.Step(60 * 6);
    EXPECT_EQ(game.GetEngine().CountWithTag("dusman"), 0u);
    EXPECT_EQ(CountNamed(game, "DusenHedef"), 1u) << "a fallen target lies for the rest of the scene";
    // Each host has its own data folder and stored keys start empty, so 1 is this kill alone.
    EXPECT_EQ(game.Pref("killSayi"), 1);
    EXPECT_EQ(Complaints(game), std::vector<std::string>{});
}

}  // namespace
