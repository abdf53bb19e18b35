/*
 * Checks that the Escape key leads back through the menu just as the buttons on the pages do. The
 * tests open a page through the menu's options, record which views are active, and compare those
 * records after a click and after the key. Waiting out the fade belongs to each opening and each
 * way back, because the buttons cannot be reached before it ends.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/GameHost.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

namespace kestrova {
namespace {

using test::GameHost;

// What the menu's options switch: the pages, both cameras, the weapons and the menu character.
const char* const kViews[] = {
    "MenuUI/AnaMenu", "MenuUI/BaslaMenu",  "MenuUI/MarketMenu", "MenuUI/KarakterMenu",  "MenuUI/SilahMenu",
    "Silahlar",       "MenuUI/SonsuzMenu", "MenuUI/GenelMenu",  "MenuUI/KlasikModMenu", "MenuUI/InfoMenu",
    "MenuKamera",     "SilahKamera",       "MenuKarakter"};

struct EscapeMenu {
    GameHost game{"scenes/menu.json"};
    // A constructor cannot use ASSERT, which returns from the function, so a failed start is only
    // noted with EXPECT.
    EscapeMenu() {
        EXPECT_TRUE(game.Started()) << game.StartError();
        game.Step(20);
    }
    std::map<std::string, bool> Views() {
        std::map<std::string, bool> shown;
        for (const char* path : kViews) {
            shown[path] = game.Object(path)["active"].get<bool>();
        }
        return shown;
    }
    // The options are called in order, as someone would walk from page to page: {7, 11} passes the
    // market on its way to the weapons. An empty list just waits.
    void Open(const std::vector<int>& options) {
        for (int option : options) {
            game.Call("Sistem.Menu.Menucu", {option});
        }
        game.Step(90);  // past the fade, so that the page's buttons can be reached
    }
    void Escape() { game.Ok({{"cmd", "key"}, {"key", "Escape"}}); }
};

// Escape on a page does what that page's back button does.
TEST(MenuEscape, GoesBackOnePageAsThePagesBackButtonDoes) {
    struct Case {
        const char* page;
        std::vector<int> options;  // from the main page to it
    };
    const Case cases[] = {
        {"BaslaMenu", {0}},     {"SonsuzMenu", {0, 4}}, {"MarketMenu", {7}},     {"KarakterMenu", {7, 8}},
        {"SilahMenu", {7, 11}}, {"GenelMenu", {7, 16}}, {"InfoMenu/Panel", {2}}, {"KlasikModMenu", {}},
    };
    EscapeMenu m;
    // Taken once before the first case; each return through option 6 has to give exactly this
    // again.
    const std::map<std::string, bool> main = m.Views();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const std::string page = "MenuUI/" + std::string(c.page);
        // A failed ASSERT in here leaves the lambda alone, and the case itself goes on.
        auto open = [&] {
            m.Open(c.options);
            if (c.options.empty()) {  // a page no option opens; the scene may show it otherwise
                m.game.Set("MenuUI/KlasikModMenu.active", true);
            }
            ASSERT_TRUE(m.game.Object(page)["activeInHierarchy"].get<bool>());
        };
        open();
        m.game.Ok({{"cmd", "click"}, {"path", page + "/Geri"}});
        m.game.Step(90);
        const std::map<std::string, bool> byButton = m.Views();
        // The key has to start from the same state as the click did, so the menu returns to the
        // main page before the page is opened a second time.
        m.Open({6});
        ASSERT_EQ(m.Views(), main);

        open();
        m.Escape();
        m.game.Step(90);
        EXPECT_EQ(m.Views(), byButton);
        m.Open({6});
    }
}

// The settings panel is not among kViews, so its own state is checked next to them. The second
// Escape finds the panel closed and must neither open it again nor leave the main page.
TEST(MenuEscape, ClosesTheSettingsPanelAsItsCloseButtonDoesAndStaysOnTheMainPage) {
    EscapeMenu m;
    const std::map<std::string, bool> main = m.Views();
    m.game.Ok({{"cmd", "click"}, {"path", "MenuUI/AnaMenu/Ayarlar"}});
    m.game.Step(5);
    ASSERT_TRUE(m.game.Object("MenuUI/AyarlarMenu")["activeInHierarchy"].get<bool>());
    m.Escape();
    m.game.Step(5);
    EXPECT_FALSE(m.game.Object("MenuUI/AyarlarMenu")["activeInHierarchy"].get<bool>());
    EXPECT_EQ(m.Views(), main);
    m.Escape();
    m.game.Step(5);
    EXPECT_EQ(m.Views(), main);
    EXPECT_FALSE(m.game.Object("MenuUI/AyarlarMenu")["activeInHierarchy"].get<bool>());
}

TEST(MenuEscape, DoesNothingOnTheMainPageNorWhileASceneLoads) {
    EscapeMenu m;
    const std::map<std::string, bool> main = m.Views();
    m.Escape();
    m.Escape();
    EXPECT_EQ(m.Views(), main) << "the main page has no way back";
    EXPECT_FALSE(m.game.GetEngine().Scenes().QuitRequested()) << "Escape never quits the game";

    m.Open({0});
    const std::map<std::string, bool> start = m.Views();
    // The loading screen is switched on by hand, so no scene change is needed. Escape would
    // normally leave this page, as the first test shows, so unchanged views mean that the loading
    // screen held it back.
    m.game.Set("MenuUI/LevelLoaderMenu.active", true);
    m.Escape();
    EXPECT_EQ(m.Views(), start) << "the loading screen stays until its scene comes";
}

}  // namespace
}  // namespace kestrova
