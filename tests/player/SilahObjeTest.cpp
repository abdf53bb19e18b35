/*
 * Sets up the weapon holder from its template beside a gun, stores a player's choices as prefs,
 * and checks what SilahObje then shows in the rack and writes into the gun. Holder does the
 * preparation for every test here: it builds the scene, stores the prefs and steps one frame. The
 * tests read the results straight after that step, so a choice stored later would come too late
 * for them. Each table row gets a Holder of its own.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "player/LevelKitScene.h"

namespace kestrova::test {
namespace {

// The weapon holder from its template with the whole rack, configuring a gun of its own.
std::string HolderScene(bool egitim = false) {
    // The gun is a separate object, and the template's `ks` field is pointed at it by name. Values
    // read under kGun therefore show what the holder handed over to an object outside its own
    // tree.
    Json scene = {{"name", "holder"},
                  {"objects",
                   {{{"name", "Silah"}, {"components", {{{"type", "KarakterSilah"}}}}},
                    {{"template", "level/SilahTutucu"},
                     {"name", "SilahTutucu"},
                     {"fields", {{"SilahObje.ks", "Silah"}, {"SilahObje.Egitim", egitim}}}}}}};
    return scene.dump();
}

// Prefixes that end in a dot, completed by a field name: kHolder + "_silah" reads
// "SilahTutucu.SilahObje._silah".
constexpr const char* kHolder = "SilahTutucu.SilahObje.";
constexpr const char* kGun = "Silah.KarakterSilah.";

// Object references read back as paths of this form, so the result serves both for comparing a
// reference and for finding an object. A child can be part of the name, as in
// Model("23_JV1410/Silencer").
std::string Model(const std::string& name) {
    return "SilahTutucu/WeaponRack/" + name;
}

// A holder set up with the given stored choices (on an installation past its first run).
struct Holder : LevelKitGame {
    explicit Holder(const std::map<std::string, int>& prefs, bool egitim = false)
        : LevelKitGame(HolderScene(egitim)) {
        // EXPECT and not ASSERT, because a fatal assertion returns from its function, which
        // GoogleTest does not allow in a constructor.
        EXPECT_TRUE(Started()) << StartError();
        for (const auto& [key, value] : prefs) {
            SetPref(key, value);
        }
        Step(1);
    }
    bool ModelShown(const std::string& child) { return Shown(Model(child)); }
};

TEST(SilahObje, NewInstallationCarriesTheFirstRunWeaponAlone) {
    // With no prefs at all, `ilkMi` is unset as well, which is what makes this a first run; the
    // other tests set it to 1 so that their stored weapon counts.
    Holder game({});
    EXPECT_EQ(game.Get(std::string(kHolder) + "_silah"), 23);
    EXPECT_EQ(game.Get(std::string(kHolder) + "seciliSilah"), Model("23_JV1410"));
    EXPECT_TRUE(game.ModelShown("23_JV1410"));
    Json shown = game.Ok({{"cmd", "find"}, {"component", "SilahOzellik"}})["objects"];
    // One hit means that the search finds no second weapon model beside the chosen one.
    ASSERT_EQ(shown.size(), 1u) << shown.dump();
    EXPECT_EQ(shown[0]["path"], Model("23_JV1410"));
}

TEST(SilahObje, HandsTypeRateRangeAndMuzzlesToTheGun) {
    struct Case {
        int weapon;
        const char* model;
        int tipi;
        float fireRate;
        float mesafe;
    };
    // One weapon for each of the types 0, 1 and 2, with different rates and ranges, so a value
    // left over from another weapon would show.
    for (const Case& c : std::vector<Case>{{23, "23_JV1410", 0, 10, 0.5f},
                                           {1, "01_Kivilcim", 1, 3, 0.6f},
                                           {2, "02_Lodos", 2, 1.2f, 0.4f}}) {
        Holder game({{"ilkMi", 1}, {"kSilah", c.weapon}});
        std::string gun = kGun;
        EXPECT_EQ(game.Get(gun + "silahTuru"), c.tipi) << c.model;
        EXPECT_FLOAT_EQ(game.Get(gun + "fireRate").get<float>(), c.fireRate) << c.model;
        EXPECT_FLOAT_EQ(game.Get(gun + "silahMesafe").get<float>(), c.mesafe) << c.model;
        EXPECT_EQ(game.Get(gun + "kursunYeri"), Model(c.model) + "/SilahUcu") << c.model;
        // The extra muzzles belong to type 2: weapon 2 must hand over "02_Lodos/SilahUcu2" and
        // "02_Lodos/SilahUcu3" below the rack, while weapons 23 and 1 must leave both references
        // null.
        Json second = c.tipi == 2 ? Json(Model(c.model) + "/SilahUcu2") : Json(nullptr);
        Json third = c.tipi == 2 ? Json(Model(c.model) + "/SilahUcu3") : Json(nullptr);
        EXPECT_EQ(game.Get(gun + "kursunYeri2"), second) << c.model;
        EXPECT_EQ(game.Get(gun + "kursunYeri3"), third) << c.model;
    }
}

TEST(SilahObje, ShowsOnlyTheChosenAttachmentsTheWeaponOffers) {
    struct Case {
        const char* label;
        std::map<std::string, int> prefs;
        bool egitim;
        // Flags and attachments missing from a row are not checked, so a new row has to list each
        // one it cares about, those expected to be off included.
        std::map<std::string, bool> flags;        // SilahObje flags
        std::map<std::string, bool> attachments;  // the model's attachment children shown
    };
    std::vector<Case> cases = {
        // Weapon 23 takes a silencer and a red dot, not a 4x scope or a holographic sight.
        {"offered and not offered",
         {{"ilkMi", 1}, {"kSilah", 23}, {"kSusturucu", 1}, {"k4x", 1}, {"kHolo", 1}},
         false,
         {{"sustucuB", true}, {"x4B", false}, {"holoB", false}, {"redB", false}},
         {{"23_JV1410/Silencer", true}, {"23_JV1410/RedDot", false}}},
        {"red dot only",
         {{"ilkMi", 1}, {"kSilah", 23}, {"kRedDot", 1}},
         false,
         {{"sustucuB", false}, {"redB", true}},
         {{"23_JV1410/Silencer", false}, {"23_JV1410/RedDot", true}}},
        // Two stored sights: the first in order is fitted, the other stays off.
        {"two sights",
         {{"ilkMi", 1}, {"kSilah", 13}, {"kRedDot", 1}, {"k2x", 1}},
         false,
         {{"redB", true}, {"x2B", false}},
         {{"13_Caylak/RedDot", true}, {"13_Caylak/Scope2x", false}, {"13_Caylak/HoloSight", false}}},
        // Training: weapon 13 with silencer and 2x scope, whatever is stored.
        {"training",
         {{"ilkMi", 1}, {"kSilah", 23}, {"kRedDot", 1}, {"kSusturucu", 0}},
         true,
         {{"sustucuB", true}, {"x2B", true}, {"redB", false}},
         {{"13_Caylak/Silencer", true}, {"13_Caylak/Scope2x", true}, {"13_Caylak/RedDot", false}}},
    };
    for (const Case& c : cases) {
        Holder game(c.prefs, c.egitim);
        for (const auto& [flag, value] : c.flags) {
            EXPECT_EQ(game.Get(std::string(kHolder) + flag), value) << c.label << ": " << flag;
        }
        for (const auto& [child, shown] : c.attachments) {
            EXPECT_EQ(game.ModelShown(child), shown) << c.label << ": " << child;
        }
    }
}

TEST(SilahObje, AWeaponNumberOutsideTheListIsReportedAndTheGunKeepsItsStats) {
    // Both edges of the 24 models, whose numbers run from 0 to 23: 24 is one past the end and -1
    // is one before the start.
    for (int weapon : {24, -1}) {
        Holder game({{"ilkMi", 1}, {"kSilah", weapon}});
        std::string log = game.LogText();
        EXPECT_NE(log.find("SilahObje on \"SilahTutucu\": weapon number " + std::to_string(weapon) +
                           " has no model in silahlar (24 listed)"),
                  std::string::npos)
            << log;
        // 15 is none of the rates in the weapon table above, so it shows that no weapon's stats
        // reached the gun.
        EXPECT_FLOAT_EQ(game.Get(std::string(kGun) + "fireRate").get<float>(), 15);
        EXPECT_EQ(game.Get(std::string(kGun) + "kursunYeri"), nullptr);
        // One more frame with no model fitted, to show that the holder and the gun still run in
        // that state.
        game.Step(1);
    }
}

}  // namespace
}  // namespace kestrova::test
