/*
 * Drives the menu's weapon shop inside a running game and compares its own fields with what the
 * page shows and with the stored keys. A fixture test stores keys, loads the menu, opens the shop
 * page, and from there pages, toggles attachments or saves. Paging changes the weapon number and
 * the price at once, but the model and the name only a moment later, so a test that reads the
 * shown weapon has to step the game first.
 */
#include "ShopFixture.h"
#include "menus/SilahMenu.h"

namespace kestrova::test {
namespace {

constexpr int kLast = 23;  // the catalogue's last weapon number
const std::string kPage = "MenuUI/SilahMenu";
const std::string kRack = "Silahlar/WeaponRack/";

// The shop open on weapon `weapon`, reached by paging from the stored one.
class WeaponShop : public MenuShop {
protected:
    void OpenOn(int weapon, const std::map<std::string, int>& keys) {
        Open(keys);
        game.Call("Sistem.Menu.Menucu", {11});
        game.Step(1);
        // `Open` writes `keys` after the starter values, so a test may have stored another weapon;
        // the start is therefore read back and not taken as 23.
        int from = Shop("_silah").get<int>();
        if (from != weapon) {
            // The argument is a signed distance, not a weapon number: from 23 to weapon 6 it is
            // -17.
            game.Call("Sistem.SilahMenu.SilahTusu", {weapon - from});
            // 15 frames at 60 a second are 0.25 s, just past that delay.
            game.Step(15);  // the next weapon shows 0.2 s after paging
        }
        // The number and the selected model are checked apart because they change at different
        // moments; `seciliSilah` has to be the rack entry at the same index.
        ASSERT_EQ(Shop("_silah"), weapon);
        ASSERT_EQ(Shop("seciliSilah"), game.Get("Sistem.SilahMenu.silahlar")[weapon]);
    }
    void Toggle(const std::string& name) { Click(kPage + "/Ekler/" + name); }
};

// The expected values lie on a straight line from 0.1 (20 m) to 1.5 (150 m), cut to whole metres:
// 1.0 gives 20 + 0.9 / 1.4 * 130 = 103.57, so 103, and 1.2 gives 122.14, so 122.
TEST(SilahMenuRange, LabelMetresFollowTheRangeValue) {
    struct Case {
        float value;
        int metres;
    };
    // 1.0 with the 8x scope's bonus is summed in single precision, as the shop does.
    for (Case c : {Case{1.5f, 150}, Case{0.1f, 20}, Case{1.0f, 103}, Case{1.0f + 0.2f, 122}}) {
        EXPECT_EQ(SilahMenu::MenzilMetre(c.value), c.metres) << c.value;
    }
}

// Paying needs more money than the total; a total of 0 still needs money above 0.
TEST_F(WeaponShop, SavingNeedsMoneyAboveTheTotal) {
    struct Case {
        const char* what;
        int weapon;
        bool owned;
        int money;
        bool sold;
    };
    const Case cases[] = {
        {"money equal to the price", 0, false, 900, false},
        {"one more", 0, false, 901, true},
        {"owned, money 0", 3, true, 0, false},
        {"owned, money 1", 3, true, 1, true},
    };
    // All cases run in one game, so what a sale stores stays for the next one. `Open` puts
    // `kSilah` back to 23, and each case writes its own money and ownership, which keeps the cases
    // independent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenOn(c.weapon, {{"para", c.money}, {"silah" + std::to_string(c.weapon), c.owned ? 1 : 0}});
        EXPECT_EQ(Shop("ToplamFiyat"), c.owned ? 0 : 900);
        EXPECT_EQ(Shown(kPage + "/SatinAl"), true);
        EXPECT_EQ(Shown(kPage + "/SatinAl/Sec"), c.owned) << "the image stands for nothing to pay";
        EXPECT_EQ(TextOf(kPage + "/SatinAl/Fiyat"), c.owned ? "" : "900kk");
        game.Call("Sistem.SilahMenu.Kaydet");
        EXPECT_EQ(game.Pref("kSilah"), c.sold ? c.weapon : 23);
        // The condition groups as (sold or owned) ? 1 : 0, so a refused save must leave an owned
        // weapon owned.
        EXPECT_EQ(game.Pref("silah" + std::to_string(c.weapon)), c.sold || c.owned ? 1 : 0);
        // Only a weapon not yet owned costs anything: 901 - 900 leaves 1, while the owned weapon
        // with money 1 is saved and the 1 stays.
        EXPECT_EQ(Money(), c.sold && !c.owned ? c.money - 900 : c.money);
        EXPECT_EQ(game.Pref("para"), Money());
        EXPECT_EQ(Message(), c.sold ? "Satın alma başarılı." : "Yeterli paranız bulunmamaktadır.");
        // A finished save leaves nothing to buy and takes the button away; a refused one keeps it
        // for another try.
        EXPECT_EQ(Shown(kPage + "/SatinAl"), !c.sold);
    }
}

TEST_F(WeaponShop, PagingWrapsAtBothEndsAndShowsTheWeaponAfterAMoment) {
    // The stored weapon is 23, so this pages by -23 to the first one, from where one step back has
    // to wrap.
    OpenOn(0, {});
    game.Call("Sistem.SilahMenu.SilahTusu", {-1});
    EXPECT_EQ(Shop("_silah"), kLast);
    EXPECT_EQ(Shop("silahFiyati"), 0) << "the last weapon is the starter weapon, owned";
    // Number and price were right without a step; the model, its visibility and the name need the
    // delay to pass.
    game.Step(15);
    EXPECT_EQ(Shop("seciliSilah"), kRack + "23_JV1410");
    EXPECT_TRUE(Shown(kRack + "23_JV1410"));
    EXPECT_FALSE(Shown(kRack + "00_Serce"));
    EXPECT_EQ(TextOf(kPage + "/Isim"), "JV-1410");

    game.Call("Sistem.SilahMenu.SilahTusu", {1});
    EXPECT_EQ(Shop("_silah"), 0);
    // Read before any step: the price and the lock already belong to weapon 0 while its model is
    // still to come.
    EXPECT_EQ(Shop("ToplamFiyat"), 900);
    EXPECT_TRUE(Shown(kPage + "/Kilit")) << "not owned: locked";
    game.Step(15);
    EXPECT_EQ(TextOf(kPage + "/Isim"), "Serçe SM-9");
    EXPECT_EQ(game.Object(kRack + "00_Serce/Body")["localPosition"], Json::array({0.0, 0.0, 0.0}))
        << "a model that slid away with a page turn is back in place when shown again";
}

// Weapon 6 takes a silencer, the red dot, 2x and 4x scopes; its range value is 0.85.
TEST_F(WeaponShop, AScopeReplacesTheSightFittedBefore) {
    OpenOn(6, {{"silah6", 1}});
    const std::string model = kRack + "06_Ceylan/";
    Toggle("RedDot");
    EXPECT_EQ(Shop("redB"), true);
    // The price is compared with the model's own `SilahOzellik`, so a changed price in the scene
    // does not break the test.
    EXPECT_EQ(Shop("redFiyat"), game.Get(kRack + "06_Ceylan.SilahOzellik.redFiyat"));
    EXPECT_FLOAT_EQ(Shop("scopeGuc").get<float>(), 0.075f);
    EXPECT_TRUE(Shown(model + "RedDot"));

    Toggle("X4");
    EXPECT_EQ(Shop("redB"), false);
    EXPECT_EQ(Shop("redFiyat"), 0);
    EXPECT_FALSE(Shown(model + "RedDot"));
    // Only X4 was clicked, so the shop itself has to switch the red dot's toggle off; otherwise
    // the page would show two sights and charge for one.
    EXPECT_FALSE(game.Get(kPage + "/Ekler/RedDot.Toggle.isOn").get<bool>());
    EXPECT_EQ(Shop("x4B"), true);
    EXPECT_TRUE(Shown(model + "Scope4x"));
    EXPECT_FLOAT_EQ(Shop("scopeGuc").get<float>(), 0.15f);
    // The weapon is owned and the red dot's price is back to 0, which leaves the 4x scope as the
    // whole total.
    EXPECT_EQ(Shop("ToplamFiyat"), game.Get(kRack + "06_Ceylan.SilahOzellik.x4Fiyat"));
    // 0.85 + 0.15 for the 4x scope makes 1.0, which the range table above turns into 103 m.
    EXPECT_EQ(TextOf(kPage + "/Ozellikler/MenzilText"), "Menzil: 103m");

    Toggle("Susturucu");  // the silencer combines with any sight
    EXPECT_EQ(Shop("x4B"), true);
    EXPECT_FLOAT_EQ(Shop("susturucuGuc").get<float>(), 0.3f);
}

TEST_F(WeaponShop, AnAttachmentBoughtForOneWeaponIsPaidAgainOnAnother) {
    // Ownership is kept per weapon and attachment: `silah6red` is set, but no `silah5red`, so the
    // same red dot is free on weapon 6 only.
    OpenOn(6, {{"silah6", 1}, {"silah6red", 1}, {"silah5", 1}});
    Toggle("RedDot");
    EXPECT_EQ(Shop("redFiyat"), 0);
    EXPECT_EQ(Shop("ToplamFiyat"), 0);

    game.Call("Sistem.SilahMenu.SilahTusu", {-1});
    game.Step(15);
    EXPECT_EQ(Shop("redB"), false) << "a new weapon shows with nothing fitted";
    Toggle("RedDot");
    EXPECT_EQ(Shop("redFiyat"), game.Get(kRack + "05_Cakir.SilahOzellik.redFiyat"));
    // Without this the comparison above would also pass if both prices were 0.
    EXPECT_GT(Shop("redFiyat").get<int>(), 0);
}

// Paging keeps the previous weapon's attachments out of the next weapon's price and purchase, also
// in the moment before the next weapon shows.
TEST_F(WeaponShop, ABuyWhilePagingPaysForTheNextWeaponAlone) {
    OpenOn(6, {{"silah6", 1}, {"para", 5000}});
    Toggle("X4");
    // No step may come between this and `Kaydet`: the purchase has to fall inside the 0.2 s wait,
    // while the model of weapon 6 is still the one selected.
    game.Call("Sistem.SilahMenu.SilahTusu", {-1});
    EXPECT_EQ(Shop("ToplamFiyat"), 2600);
    game.Call("Sistem.SilahMenu.Kaydet");
    // 5000 - 2600 for weapon 5 alone; the 4x scope toggled on weapon 6 adds nothing.
    EXPECT_EQ(game.Pref("para"), 2400);
    EXPECT_EQ(game.Pref("kSilah"), 5);
    // Neither the stored selection nor weapon 5's ownership may pick up the scope fitted before
    // the page turn.
    EXPECT_EQ(game.Pref("k4x"), 0);
    EXPECT_EQ(game.Pref("silah5x4"), 0);
}

// The stored selection comes up fitted, owned attachments cost nothing, and the range label
// carries the sight's bonus; the buy button waits for a change.
TEST_F(WeaponShop, SetUpShowsTheStoredSelection) {
    // `kSilah` here replaces the starter weapon, and the page is opened without any paging,
    // because a page turn would show the weapon with nothing fitted.
    Open({{"kSilah", 6},
          {"silah6", 1},
          {"kSusturucu", 1},
          {"kRedDot", 1},
          {"silah6sust", 1},
          {"silah6red", 1}});
    game.Call("Sistem.Menu.Menucu", {11});
    game.Step(1);
    EXPECT_EQ(Shop("sustucuB"), true);
    EXPECT_EQ(Shop("redB"), true);
    EXPECT_TRUE(game.Get(kPage + "/Ekler/RedDot.Toggle.isOn").get<bool>());
    EXPECT_EQ(Shop("ToplamFiyat"), 0);
    EXPECT_FLOAT_EQ(Shop("scopeGuc").get<float>(), 0.075f);
    // Silencer and red dot are both fitted, but only the red dot's 0.075 is added to the weapon's
    // 0.85.
    EXPECT_EQ(TextOf(kPage + "/Ozellikler/MenzilText"),
              "Menzil: " + std::to_string(SilahMenu::MenzilMetre(0.85f + 0.075f)) + "m");
    EXPECT_FALSE(Shown(kPage + "/SatinAl"));
    EXPECT_EQ(Shop("sustucuBo"), 0) << "from now on only the toggles count";
}

TEST_F(WeaponShop, LeavingTheShopDressesTheMenuCharacterFromTheSavedSelection) {
    const std::string held =
        "MenuKarakter/hips/spine/chest/upperArmR/lowerArmR/handR/WeaponHolder/WeaponRack/";
    // Both attachments are owned, so saving costs 0, but it still needs money above 0; hence the
    // 10.
    Open({{"kSusturucu", 1}, {"kRedDot", 1}, {"silah23sust", 1}, {"silah23red", 1}, {"para", 10}});
    EXPECT_TRUE(Shown(held + "23_JV1410/Silencer"));
    EXPECT_TRUE(Shown(held + "23_JV1410/RedDot"));
    EXPECT_FALSE(Shown(held + "00_Serce"));

    game.Call("Sistem.Menu.Menucu", {11});
    game.Step(1);
    // The stored selection came up with the silencer on, so one click takes it off.
    Toggle("Susturucu");  // off
    game.Call("Sistem.SilahMenu.Kaydet");
    game.Call("Sistem.Menu.Menucu", {12});
    // The character is read right after the page change, without a step, so it has to be dressed
    // within that call.
    EXPECT_FALSE(Shown(held + "23_JV1410/Silencer"));
    EXPECT_TRUE(Shown(held + "23_JV1410/RedDot"));
    EXPECT_EQ(game.Pref("kSusturucu"), 0);
    EXPECT_EQ(game.Pref("silah23sust"), 1) << "still owned";
}

}  // namespace
}  // namespace kestrova::test
