/*
 * Plays the menu's two shops through clicks and reads back what the screen shows, what the
 * preferences store and, for weapons, which objects are active on the character. The fixture
 * starts the game and checks the first-run grant; Reopen then sets the money and loads the menu
 * again, so a test begins from a known balance. The weapon test goes on into a level to prove that
 * the purchase survives a scene change. The last test measures screen rectangles instead of stored
 * values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/GameHost.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPath.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

using namespace kestrova;

namespace {

const std::string kShop = "MenuUI/SilahMenu/";
const std::string kSupplies = "MenuUI/GenelMenu/";
const std::string kHeld = "MenuKarakter/hips/spine/chest/upperArmR/lowerArmR/handR/WeaponHolder/WeaponRack/";
// The level's counterpart of kHeld, under another root. It has no trailing slash because it also
// serves as the object part of a component path (".SilahObje"); the rack below it is added where
// needed.
const std::string kLevelHolder =
    "KarakterHepsi/Karakter/karakterModel/hips/spine/chest/upperArmR/lowerArmR/handR/WeaponHolder/Rifle";

// The menu of a new installation in the real game, driven by clicks on what the screen shows.
class Shops : public ::testing::Test {
protected:
    Shops() : game("scenes/menu.json") {}
    void SetUp() override {
        // A constructor cannot use ASSERT macros, so a failed start is caught here, where a fatal
        // failure also keeps the test body from running.
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.Step(2);  // the first-run grant
        ASSERT_EQ(game.Pref("ilkMi"), 1);
    }
    // The menu anew with `money` (as when it is next opened).
    void Reopen(int money) {
        // Written before the load, so that the new menu is set up with this amount already stored.
        game.SetPref("para", money);
        Load("scenes/menu.json");
    }
    void Load(const std::string& scene) {
        std::string error;
        ASSERT_TRUE(game.GetEngine().Scenes().LoadNowFromFile(scene, error)) << error;
        game.Step(2);
    }
    void Click(const std::string& path, int settle = 2) {
        game.Ok({{"cmd", "click"}, {"path", path}});
        game.Step(settle);
    }
    // An object under an inactive parent also counts as not shown, so a false answer does not tell
    // which of the two is off.
    bool Shown(const std::string& path) { return game.Object(path)["activeInHierarchy"] == true; }
    std::string TextOf(const std::string& path) { return game.Get(path + ".Text.text").get<std::string>(); }
    // Takes an attachment's price from the weapon component in the scene, so the expected total
    // follows the scene's data; the weapon's own 18000 is fixed in the test.
    int Price(const std::string& field) {
        return game.Get("Silahlar/WeaponRack/22_Baykus.SilahOzellik." + field);
    }

    test::GameHost game;
};

TEST_F(Shops, AWeaponBoughtWithAttachmentsInTheMenuIsHeldInTheMenuAndInALevel) {
    Reopen(40000);
    Click("MenuUI/AnaMenu/Market");
    Click("MenuUI/MarketMenu/SilahMarket");
    EXPECT_TRUE(Shown("SilahKamera"));
    EXPECT_EQ(TextOf(kShop + "Isim"), "JV-1410");
    Click(kShop + "Onceki", 15);  // back from the starter weapon: the last but one
    EXPECT_EQ(TextOf(kShop + "Isim"), "Baykuş SR-9");
    EXPECT_TRUE(Shown(kShop + "Kilit"));
    EXPECT_FALSE(game.Get(kShop + "Ekler/Holo.Toggle.interactable").get<bool>()) << "no holographic sight";
    Click(kShop + "Ekler/Susturucu");
    Click(kShop + "Ekler/X4");
    Click(kShop + "Ekler/X8");  // the 8x scope takes the 4x one's place
    // The 4x scope was clicked too but is left out of the sum, because choosing the 8x one must
    // deselect it and drop its price.
    int total = 18000 + Price("susturucuFiyat") + Price("x8Fiyat");
    EXPECT_EQ(TextOf(kShop + "SatinAl/Fiyat"), std::to_string(total) + "kk");
    Click(kShop + "SatinAl");

    // Money is checked in the stored key and in the label, which could drift apart if the label
    // were not refreshed after the purchase.
    EXPECT_EQ(game.Pref("para"), 40000 - total);
    EXPECT_EQ(TextOf("MenuUI/Para/ParaT"), " :" + std::to_string(40000 - total));
    EXPECT_EQ(game.Pref("kSilah"), 22);
    for (const char* key : {"silah22", "silah22sust", "silah22x8", "kSusturucu", "k8x"}) {
        EXPECT_EQ(game.Pref(key), 1) << key;
    }
    // The 4x keys prove that an attachment chosen and then replaced is neither bought nor
    // equipped.
    for (const char* key : {"silah22x4", "k4x", "kHolo", "kRedDot", "k2x"}) {
        EXPECT_EQ(game.Pref(key), 0) << key;
    }
    EXPECT_FALSE(Shown(kShop + "SatinAl"));
    EXPECT_FALSE(Shown(kShop + "Kilit"));

    Click(kShop + "Geri");
    EXPECT_TRUE(Shown(kHeld + "22_Baykus"));
    EXPECT_FALSE(Shown(kHeld + "23_JV1410"));
    EXPECT_TRUE(Shown(kHeld + "22_Baykus/Silencer"));
    EXPECT_TRUE(Shown(kHeld + "22_Baykus/Scope8x"));
    // Its parent weapon was just found active, so this false means that the scope itself is
    // switched off.
    EXPECT_FALSE(Shown(kHeld + "22_Baykus/Scope4x"));

    // The level replaces the menu scene, so what the character holds there has to come from what
    // the purchase stored.
    Load("scenes/range.json");
    const std::string rack = kLevelHolder + "/WeaponRack/";
    EXPECT_EQ(game.Get(kLevelHolder + ".SilahObje.seciliSilah"), rack + "22_Baykus");
    EXPECT_TRUE(Shown(rack + "22_Baykus/Silencer"));
    EXPECT_TRUE(Shown(rack + "22_Baykus/Scope8x"));
    EXPECT_FALSE(Shown(rack + "22_Baykus/Scope4x"));
    EXPECT_FALSE(Shown(rack + "23_JV1410"));
    // The muzzle reference must move along with the weapon; left on another one, it would point
    // into a hidden object.
    EXPECT_EQ(game.Get("KarakterHepsi/Karakter/SilahMerkezi.KarakterSilah.kursunYeri"),
              rack + "22_Baykus/SilahUcu");
}

TEST_F(Shops, PacksAndBagsBoughtInTheSuppliesMarket) {
    Reopen(2000);
    Click("MenuUI/AnaMenu/Market");
    Click("MenuUI/MarketMenu/Malzemeler");
    EXPECT_EQ(TextOf(kSupplies + "Sayaclar/BoncukT"), ": 125");
    EXPECT_EQ(TextOf(kSupplies + "Sayaclar/PilT"), ": 250");

    // The packs add to the stock already there: 125 + 150 = 275 and 250 + 125 = 375. Together they
    // cost 400, which leaves 1600 of the 2000.
    Click(kSupplies + "Piller/Boncuk150");
    Click(kSupplies + "Piller/Atis125");
    EXPECT_EQ(game.Pref("boncukAdeti"), 275);
    EXPECT_EQ(game.Pref("pilAdeti"), 375);
    EXPECT_EQ(TextOf(kSupplies + "Sayaclar/BoncukT"), ": 275");
    EXPECT_EQ(TextOf(kSupplies + "Sayaclar/PilT"), ": 375");
    EXPECT_EQ(game.Pref("para"), 1600);

    // The two bags cost 1500 together, taking 1600 down to 100. Both write the same key, so the
    // second one bought is the one worn.
    Click(kSupplies + "Cantalar/KamoCanta");
    Click(kSupplies + "Cantalar/SirtCanta");
    EXPECT_EQ(game.Pref("kArkaCanta"), 2);
    EXPECT_EQ(game.Pref("para"), 100);
    Click(kSupplies + "Cantalar/BBelCantasi");  // 1500 more than there is
    EXPECT_EQ(game.Pref("kOnCanta"), 0);
    EXPECT_EQ(TextOf("MenuUI/BilgiInfo/InfoText"), "Yeterli paranız bulunmamaktadır.");

    // The offers priced in real currency say so and do nothing.
    for (const char* offer :
         {"Piller/SinirsizBB", "Piller/SinirsizPil", "Cantalar/AvciBelCantasi", "Cantalar/MultiCanta"}) {
        SCOPED_TRACE(offer);
        EXPECT_EQ(TextOf(kSupplies + offer + "/Yok/Text"), "Satışta değil");
        Click(kSupplies + offer);
    }
    // The same values as before the four clicks, so none of them took money, added stock or
    // changed a bag.
    EXPECT_EQ(game.Pref("para"), 100);
    EXPECT_EQ(game.Pref("boncukAdeti"), 275);
    EXPECT_EQ(game.Pref("pilAdeti"), 375);
    EXPECT_EQ(game.Pref("kOnCanta"), 0);
    EXPECT_EQ(game.Pref("kArkaCanta"), 2);
}

// On both pages, in both languages, at the desktop's and a wide phone's shape, the controls lie
// on screen and none covers another; with KESTROVA_SHOT_DIR set the pages are also saved as PNGs
// for a look.
TEST_F(Shops, ThePagesLayOutTheirControlsApartAtDesktopAndPhoneShapes) {
    struct Shape {
        int width, height;
    };
    const char* shotDir = std::getenv("KESTROVA_SHOT_DIR");
    // Two shapes, two languages and two pages give eight layouts, each on a freshly loaded menu.
    for (Shape s : {Shape{1280, 720}, Shape{2340, 1080}}) {
        for (int dil : {0, 1}) {
            for (int page : {11, 16}) {
                // Names the trace and the picture alike: page 11 in language 0 at 1280 wide gives
                // "silah_tr_1280".
                std::string name = std::string(page == 11 ? "silah" : "genel") + "_" + (dil ? "en" : "tr") +
                                   "_" + std::to_string(s.width);
                SCOPED_TRACE(name);
                // Stored before Reopen, so the menu comes up in this language; text length differs
                // between languages and can change the layout.
                game.SetPref("dil", dil);
                Reopen(5000);
                game.GetEngine().GetScreen().SetSize(s.width, s.height);
                game.Call("Sistem.Menu.Menucu", {page});
                if (page == 11) {
                    game.Call("Sistem.SilahMenu.SilahTusu", {-1});
                }
                // A second's worth of frames lets the page settle at the new size before
                // rectangles are read.
                game.Step(60);
                std::vector<std::pair<std::string, UiRect>> controls;
                // Walks the whole scene rather than a list of names, so a control added to a page
                // later is checked too. Inactive ones are passed over, since hidden pages may
                // share the same area.
                for (const auto& object : game.GetEngine().Scenes().Active().Objects()) {
                    auto* rect = object->GetComponent<RectTransform>();
                    if (!rect || !object->ActiveInHierarchy() ||
                        !(object->GetComponent<Button>() || object->GetComponent<Toggle>())) {
                        continue;
                    }
                    const UiRect& r = rect->ScreenRect();
                    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= s.width &&
                                r.y + r.height <= s.height)
                        << ObjectPath::Of(*object);
                    // Compares with the controls gathered so far, which covers each pair once.
                    // Edges that merely touch give an intersection of zero width or height and
                    // pass.
                    for (const auto& [other, o] : controls) {
                        UiRect both = r.Intersect(o);
                        EXPECT_TRUE(both.width <= 0 || both.height <= 0)
                            << ObjectPath::Of(*object) << " covers " << other;
                    }
                    controls.emplace_back(ObjectPath::Of(*object), r);
                }
                // Guards against an empty success: if the page failed to open, there would be few
                // or no controls to find fault with.
                EXPECT_GT(controls.size(), 8u);
                if (shotDir) {
                    std::string file = (std::filesystem::path(shotDir) / (name + ".png")).string();
                    game.Ok({{"cmd", "screenshot"}, {"file", file}});
                }
            }
        }
    }
}

}  // namespace
