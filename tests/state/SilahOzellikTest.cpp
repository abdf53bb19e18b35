/*
 * Checks the weapon catalogue as data: each weapon on the rack must carry a consistent record, and
 * the models that record refers to must exist and sit where the game needs them. A shared
 * attachment table pairs flag, price, model and range bonus, so the rack and armoury tests can
 * loop over attachments instead of naming them. The rack test relies on child order matching the
 * catalogue number. A further test reads a hand-written record back field by field, and the last
 * one tries to save a picture of the armoury.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/GameHost.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "state/SilahOzellik.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// One attachment of the record: its availability flag, its price and its model.
struct Attachment {
    // Used only in failure messages, to tell which attachment broke a rule.
    const char* name;
    // Pointers to members, applied as record->*a.offered, let one loop read the same attachment
    // from whichever weapon's record is at hand.
    bool SilahOzellik::*offered;
    int SilahOzellik::*price;
    Ref<GameObject> SilahOzellik::*model;
    float rangeBonus;  // what the shop adds to the range while it is fitted
};

// The bonuses are written out here and not read from the shop, so a change to the shop's values
// must be repeated in this table or the range limit below is checked against old numbers.
const std::vector<Attachment>& Attachments() {
    static const std::vector<Attachment> list = {
        {"silencer", &SilahOzellik::susturucu, &SilahOzellik::susturucuFiyat, &SilahOzellik::_susturucuObj,
         0},
        {"holographic", &SilahOzellik::holo, &SilahOzellik::holoFiyat, &SilahOzellik::_holoObj, 0.05f},
        {"red dot", &SilahOzellik::redDot, &SilahOzellik::redFiyat, &SilahOzellik::_redDotObj, 0.075f},
        {"2x", &SilahOzellik::_2x, &SilahOzellik::x2Fiyat, &SilahOzellik::_2xObj, 0.1f},
        {"4x", &SilahOzellik::_4x, &SilahOzellik::x4Fiyat, &SilahOzellik::_4xObj, 0.15f},
        {"8x", &SilahOzellik::_8x, &SilahOzellik::x8Fiyat, &SilahOzellik::_8xObj, 0.2f},
    };
    return list;
}

// Looks one level down only and returns the first match, or null. A part of the same name nested
// deeper does not count.
GameObject* DirectChild(const GameObject& parent, const std::string& name) {
    for (Transform* child : parent.GetTransform().Children()) {
        if (child->Owner().Name() == name) {
            return &child->Owner();
        }
    }
    return nullptr;
}

// The farthest forward any part of the weapon's body reaches, in the weapon's own frame.
float FrontOfBody(const GameObject& weapon) {
    // A part counts by its origin, not by the extent of its mesh. Converting into the weapon's
    // frame cancels the weapon's place on the rack. Without body parts the result stays at -1e9.
    const GameObject* body = DirectChild(weapon, "Body");
    float front = -1e9f;
    if (body) {
        for (Transform* part : body->GetTransform().Children()) {
            front = std::max(front, weapon.GetTransform().InverseTransformPoint(part->Position()).z);
        }
    }
    return front;
}

// The index in the returned list is the child's position under the rack, which the tests treat as
// the weapon number. A missing rack gives an empty list, which the callers' size checks report.
std::vector<GameObject*> RackWeapons(GameHost& game) {
    std::vector<GameObject*> weapons;
    GameObject* rack = game.GetEngine().Scenes().Active().Find("WeaponRack");
    if (rack) {
        for (Transform* child : rack->GetTransform().Children()) {
            weapons.push_back(&child->Owner());
        }
    }
    return weapons;
}

TEST(WeaponCatalogueTest, EveryWeaponOfTheRackKeepsTheCatalogueRules) {
    GameHost game(
        R"({"name": "rack", "objects": [{"template": "weapons/WeaponRack", "name": "WeaponRack"}]})");
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(1);
    std::vector<GameObject*> weapons = RackWeapons(game);
    // Must stop the test when it fails, since weapons 13 and 23 are indexed directly further down.
    ASSERT_GE(weapons.size(), 24u) << "the first-run grant selects weapon 23";

    std::set<std::string> names;
    std::set<int> types;
    for (size_t number = 0; number < weapons.size(); ++number) {
        const GameObject& weapon = *weapons[number];
        SCOPED_TRACE("weapon " + std::to_string(number) + " (" + weapon.Name() + ")");
        const SilahOzellik* record = weapon.GetComponent<SilahOzellik>();
        // The record is dereferenced from here on, so a weapon without one ends the test instead
        // of crashing it.
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->id, static_cast<int>(number)) << "the rack holds the weapons in catalogue order";
        EXPECT_FALSE(record->isim.empty());
        EXPECT_FALSE(record->silahTipi.empty());
        // The insert reports false when an earlier weapon already used the name.
        EXPECT_TRUE(names.insert(record->isim).second) << "names are unique: " << record->isim;
        ASSERT_GE(record->tipi, 0);
        ASSERT_LE(record->tipi, 3);
        types.insert(record->tipi);

        EXPECT_GT(record->fiyat, 0);
        EXPECT_TRUE(std::isfinite(record->Fps) && record->Fps >= 250 && record->Fps <= 600) << record->Fps;
        EXPECT_TRUE(std::isfinite(record->fireRate) && record->fireRate > 0 && record->fireRate <= 20)
            << record->fireRate;
        // There is no upper bound on this line, so the finite check is what rejects an infinite
        // range.
        EXPECT_TRUE(std::isfinite(record->mesafe) && record->mesafe > 0) << record->mesafe;

        // Only the largest bonus counts, not the sum. A weapon with no sights, or only a silencer,
        // keeps 0.
        float bestBonus = 0;
        for (const Attachment& a : Attachments()) {
            GameObject* model = (record->*a.model).Get();
            if (!(record->*a.offered)) {
                // An attachment that is not offered may lack a price and a model, so none of the
                // rules below apply to it.
                continue;
            }
            bestBonus = std::max(bestBonus, a.rangeBonus);
            EXPECT_GT(record->*a.price, 0) << a.name << " is offered, so it has a price";
            ASSERT_NE(model, nullptr) << a.name << " is offered, so the weapon carries its model";
            EXPECT_TRUE(model->GetTransform().IsChildOf(weapon.GetTransform()))
                << a.name << " model sits on this weapon, not on another";
            EXPECT_FALSE(model->ActiveSelf()) << a.name << " model starts hidden until it is fitted";
        }
        // The shop maps range 0.1..1.5 onto 20..150 m; keep the best sight inside that scale.
        EXPECT_LE(record->mesafe + bestBonus, 1.5f + 1e-6f);

        std::vector<std::string> muzzles = {"SilahUcu"};
        // Type 2 needs three muzzles, the other types just the one.
        if (record->tipi == 2) {
            muzzles.insert(muzzles.end(), {"SilahUcu2", "SilahUcu3"});
        }
        for (const std::string& name : muzzles) {
            GameObject* muzzle = DirectChild(weapon, name);
            ASSERT_NE(muzzle, nullptr) << name;
            // The muzzle is a direct child, so its local z is in the same weapon frame as the
            // body's front and the two can be compared.
            EXPECT_GE(muzzle->GetTransform().LocalPosition().z, FrontOfBody(weapon))
                << name << " is at the front end: the barrel runs along +z";
        }
        if (record->susturucu) {
            // Both positions are in world space, so it does not matter how deep in the weapon the
            // silencer model is nested. The model and the muzzle were asserted to exist above.
            Vec3 offset = record->_susturucuObj->GetTransform().Position() -
                          DirectChild(weapon, "SilahUcu")->GetTransform().Position();
            EXPECT_LT(offset.Length(), 0.01f) << "the silencer sits on the muzzle";
        }
    }
    // The range check already keeps types within 0 to 3, so this can only fail when one of the
    // four is absent.
    EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3})) << "every type of weapon is on sale";

    const SilahOzellik* starter = weapons[23]->GetComponent<SilahOzellik>();
    EXPECT_EQ(starter->isim, "JV-1410");
    EXPECT_EQ(starter->tipi, 0) << "the starter is an automatic";
    const SilahOzellik* training = weapons[13]->GetComponent<SilahOzellik>();
    EXPECT_TRUE(training->susturucu && training->_2x) << "the training level fits a silencer and a 2x scope";
}

TEST(WeaponCatalogueTest, RecordReadsEveryFieldFromASceneUnderItsOwnName) {
    // Prices and object paths all differ, so a field bound to a neighbour's name would read back
    // the wrong value. The fractions 350.5, 12.5 and 0.75 are exact in binary, which lets them be
    // compared without a tolerance.
    GameHost game(R"({"name": "one", "objects": [{"name": "Gun", "components": [{
        "type": "SilahOzellik", "id": 7, "isim": "Deneme", "silahTipi": "AEG", "fiyat": 1200,
        "susturucu": true, "susturucuFiyat": 11, "_2x": true, "x2Fiyat": 12, "_4x": true, "x4Fiyat": 13,
        "_8x": true, "x8Fiyat": 14, "holo": true, "holoFiyat": 15, "redDot": true, "redFiyat": 16,
        "silahTurleri": true, "tipi": 2, "Fps": 350.5, "fireRate": 12.5, "mesafe": 0.75,
        "_susturucuObj": "Gun/A", "_2xObj": "Gun/B", "_4xObj": "Gun/C", "_8xObj": "Gun/D",
        "_holoObj": "Gun/E", "_redDotObj": "Gun/F", "_silahTurleriObj": ["Gun/A", "Gun/F"]}],
        "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"}, {"name": "E"},
                     {"name": "F"}]}]})");
    ASSERT_TRUE(game.Started()) << game.StartError();
    // Object references are expected back as scene paths, and the list of objects as an array of
    // paths in the same order.
    const std::vector<std::pair<std::string, Json>> fields = {
        {"id", 7},
        {"isim", "Deneme"},
        {"silahTipi", "AEG"},
        {"fiyat", 1200},
        {"susturucu", true},
        {"susturucuFiyat", 11},
        {"_2x", true},
        {"x2Fiyat", 12},
        {"_4x", true},
        {"x4Fiyat", 13},
        {"_8x", true},
        {"x8Fiyat", 14},
        {"holo", true},
        {"holoFiyat", 15},
        {"redDot", true},
        {"redFiyat", 16},
        {"silahTurleri", true},
        {"tipi", 2},
        {"Fps", 350.5},
        {"fireRate", 12.5},
        {"mesafe", 0.75},
        {"_susturucuObj", "Gun/A"},
        {"_2xObj", "Gun/B"},
        {"_4xObj", "Gun/C"},
        {"_8xObj", "Gun/D"},
        {"_holoObj", "Gun/E"},
        {"_redDotObj", "Gun/F"},
        {"_silahTurleriObj", Json::array({"Gun/A", "Gun/F"})},
    };
    for (const auto& [name, value] : fields) {
        EXPECT_EQ(game.Get("Gun.SilahOzellik." + name), value) << name;
    }
}

// The armoury lays the whole rack out with every attachment shown; its picture is written next to
// the build for reviewing the models.
TEST(WeaponCatalogueTest, ArmouryShowsEveryWeaponWithItsAttachments) {
    GameHost game("scenes/armoury.json");
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(3);
    std::vector<GameObject*> weapons = RackWeapons(game);
    ASSERT_GE(weapons.size(), 24u);
    for (GameObject* weapon : weapons) {
        const SilahOzellik* record = weapon->GetComponent<SilahOzellik>();
        for (const Attachment& a : Attachments()) {
            if (record->*a.offered) {
                // The opposite of the rack test, where the models must start hidden. The hierarchy
                // check also fails if a parent of the model is inactive.
                EXPECT_TRUE((record->*a.model)->ActiveInHierarchy()) << weapon->Name() << ": " << a.name;
            }
        }
    }
    const char* binDir = std::getenv("KESTROVA_BIN_DIR");
    // Without the environment variable the picture goes into the game host's own folder.
    std::filesystem::path file = (binDir ? std::filesystem::path(binDir) : game.Dir()) / "armoury.png";
    Json answer = game.Ask({{"cmd", "screenshot"}, {"file", file.string()}});
    // A failed screenshot skips the test instead of failing it. The attachment checks above have
    // already run, and a failure among them still counts.
    if (answer["ok"] != true) {
        GTEST_SKIP() << "no GL context for screenshots here: " << answer.dump();
    }
    EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
