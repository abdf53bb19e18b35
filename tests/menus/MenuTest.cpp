/*
 * Tests the menu's numbered options: which pages and cameras they leave active, which mission they
 * open and what happens when the build lacks it. MenuGame starts the real menu scene past its
 * first run, and the tests then call Menucu or click buttons. The pages are compared as whole
 * sets, so a page wrongly left on fails as surely as one that is missing. Mission tests read the
 * log instead, where a scene that cannot be opened leaves a line.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/GameHost.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

namespace kestrova {
namespace {

using test::GameHost;

constexpr const char* kMenu = "scenes/menu.json";

// The pages and views that the menu's options switch, by field, with their objects.
const std::map<std::string, std::string> kPages = {
    {"anaMenu", "MenuUI/AnaMenu"},
    {"baslaMenu", "MenuUI/BaslaMenu"},
    {"marketMenu", "MenuUI/MarketMenu"},
    {"karakterMenu", "MenuUI/KarakterMenu"},
    {"silahMenu", "MenuUI/SilahMenu"},
    {"silahlar", "Silahlar"},
    {"sonsuzMenu", "MenuUI/SonsuzMenu"},
    {"genelMenu", "MenuUI/GenelMenu"},
    {"klasikModMenu", "MenuUI/KlasikModMenu"},
    {"infoMenu", "MenuUI/InfoMenu"},
    {"menuKamera", "MenuKamera"},
    {"silahKamera", "SilahKamera"},
    {"Karakter", "MenuKarakter"},
    {"basMenu", "MenuUI/KarakterMenu/Listeler/BasListe"},
    {"govdeMenu", "MenuUI/KarakterMenu/Listeler/GovdeListe"},
    {"bacakMenu", "MenuUI/KarakterMenu/Listeler/BacakListe"},
    {"matMenu", "MenuUI/KarakterMenu/Listeler/MatListe"},
};

// Looks at each object's own switch, whatever its parents do. That is why basMenu counts as shown
// on the main page, although the outfit page around it is off.
std::set<std::string> ShownPages(GameHost& game) {
    std::set<std::string> shown;
    for (const auto& [field, path] : kPages) {
        if (game.Object(path)["active"].get<bool>()) {
            shown.insert(field);
        }
    }
    return shown;
}

// A started menu with the tutorial and shops out of the picture.
struct MenuGame {
    GameHost game{kMenu};
    // The preference has to be stored before the first frame, when the menu decides about its
    // first run. EXPECT is used because ASSERT cannot return from a constructor.
    MenuGame() {
        EXPECT_TRUE(game.Started()) << game.StartError();
        game.SetPref("ilkBaslama", 2);  // past the first-run tutorial
        game.Step(20);
    }
    void Menucu(int option) { game.Call("Sistem.Menu.Menucu", {option}); }
    // Lets a test ask what the loaded build list holds, so that it can judge either outcome.
    bool Built(int scene) { return game.GetEngine().Scenes().HasScene(scene); }
    // Tests call this once and drop the result just before the step they check. They rely on a
    // reading emptying the log, so that the next one holds new lines only.
    std::vector<std::string> Warnings() {
        std::vector<std::string> lines;
        Json answer = game.Ok({{"cmd", "log"}});
        for (const auto& line : answer["lines"]) {
            lines.push_back(line.get<std::string>());
        }
        return lines;
    }
};

TEST(Menu, SetUpShowsTheMainPageCameraAndCharacterAndHidesTheHeadsLater) {
    MenuGame m;
    std::set<std::string> expected = {"anaMenu", "menuKamera", "Karakter", "basMenu"};
    EXPECT_EQ(ShownPages(m.game), expected);
    EXPECT_FALSE(m.game.Object("Kafalar")["active"].get<bool>());
    EXPECT_FALSE(m.game.Object("MenuUI/LevelLoaderMenu")["active"].get<bool>());
}

TEST(Menu, EachPageOptionLeavesThePagesItsRowNames) {
    struct Case {
        int option;
        std::set<std::string> shown;  // after Baslat, then the option
    };
    const std::set<std::string> base = {"anaMenu", "menuKamera", "Karakter", "basMenu"};
    // Each row is the whole expected set. Option 11, for example, trades anaMenu and menuKamera
    // for silahMenu, silahlar and silahKamera, while 16 also hides the character. Options 24 to 27
    // swap the four lists and leave the pages alone; numbers without a page, such as -1, change
    // nothing.
    const std::vector<Case> cases = {
        {0, {"baslaMenu", "menuKamera", "Karakter", "basMenu"}},
        {1, {"baslaMenu", "menuKamera", "Karakter", "basMenu"}},
        {2, {"infoMenu", "menuKamera", "Karakter", "basMenu"}},
        {4, {"sonsuzMenu", "menuKamera", "Karakter", "basMenu"}},
        {6, base},
        {7, {"marketMenu", "menuKamera", "Karakter", "basMenu"}},
        {8, {"karakterMenu", "menuKamera", "Karakter", "basMenu"}},
        {9, {"marketMenu", "menuKamera", "Karakter", "basMenu"}},
        {10, base},
        {11, {"silahKamera", "silahMenu", "silahlar", "Karakter", "basMenu"}},
        {12, {"marketMenu", "menuKamera", "Karakter", "basMenu"}},
        {16, {"genelMenu", "menuKamera", "basMenu"}},
        {17, base},
        {23, base},
        {24, {"anaMenu", "menuKamera", "Karakter", "basMenu"}},
        {25, {"anaMenu", "menuKamera", "Karakter", "bacakMenu"}},
        {26, {"anaMenu", "menuKamera", "Karakter", "govdeMenu"}},
        {27, {"anaMenu", "menuKamera", "Karakter", "matMenu"}},
        {28, base},
        {-1, base},
    };
    MenuGame m;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // Baslat and option 24 bring back the starting set, with basMenu as the open list. Without
        // them a row would depend on the one before it, as after option 25, which leaves bacakMenu
        // open.
        m.game.Call("Sistem.Menu.Baslat");
        m.game.Call("Sistem.Menu.Menucu", {24});
        m.Menucu(c.option);
        EXPECT_EQ(ShownPages(m.game), c.shown);
    }
    // Every page has its way back to the main page.
    m.Menucu(11);
    // Option 11 changes the camera as well as the page, so the way back has to undo both.
    m.Menucu(6);
    EXPECT_EQ(ShownPages(m.game), base);
}

TEST(Menu, OutfitShopSetsTheCharacterPoseAndQuitEndsTheRun) {
    MenuGame m;
    Animator* anim = m.game.GetEngine().Find("MenuKarakter")->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    m.Menucu(8);
    // One frame is enough to enter the pose, while the way back to idle below is given 30.
    m.game.Step(1);
    EXPECT_TRUE(anim->GetBool("acik"));
    EXPECT_EQ(anim->CurrentState(), "acik");
    m.Menucu(9);
    m.game.Step(30);
    EXPECT_FALSE(anim->GetBool("acik"));
    EXPECT_EQ(anim->CurrentState(), "idle");
    // Checked just before option 3, so that the request seen afterwards can only come from that
    // option.
    EXPECT_FALSE(m.game.GetEngine().Scenes().QuitRequested());
    m.Menucu(3);
    EXPECT_TRUE(m.game.GetEngine().Scenes().QuitRequested());
}

// A mission the build holds opens behind the loading screen; one it lacks is named in a warning.
void ExpectOpens(MenuGame& m, int scene) {
    // Read once and kept, because both outcomes are judged by the same lines.
    std::vector<std::string> lines = m.Warnings();
    if (m.Built(scene)) {
        EXPECT_TRUE(lines.empty());
        EXPECT_TRUE(m.game.Object("MenuUI/LevelLoaderMenu")["active"].get<bool>());
        return;
    }
    ASSERT_EQ(lines.size(), 1u);
    // The space after the number is part of the search: without it, scene 1 would also be found in
    // a line about scene 10.
    EXPECT_NE(lines[0].find("scene " + std::to_string(scene) + " "), std::string::npos) << lines[0];
}

TEST(Menu, ClassicButtonOpensTheMissionTheCampaignProgressSelects) {
    // The stored progress is the index here: 0 opens scene 5, 1 opens scene 9, and so on up to 5,
    // which opens scene 6. Progress 6 lies past the end of the array and is handled before the
    // lookup.
    const int kScenes[] = {5, 9, 10, 7, 8, 6};
    for (int seviye = 0; seviye <= 6; ++seviye) {
        SCOPED_TRACE(seviye);
        // Opening a mission replaces the menu, so each value starts with a new one.
        MenuGame m;
        m.game.SetPref("seviye", seviye);
        m.Warnings();
        m.Menucu(5);
        // With the campaign finished the button does nothing: no scene, no warning and no message.
        if (seviye == 6) {
            EXPECT_TRUE(m.Warnings().empty());
            EXPECT_FALSE(m.game.Object("MenuUI/BilgiInfo")["active"].get<bool>());
            continue;
        }
        ExpectOpens(m, kScenes[seviye]);
    }
}

TEST(Menu, OptionSeventeenStartsTheCampaignAgain) {
    MenuGame m;
    m.game.SetPref("seviye", 6);
    // Progress goes from 6 to 0, so the classic button, which did nothing before, has to open
    // scene 5 again.
    m.Menucu(17);
    EXPECT_EQ(m.game.Pref("seviye"), 0);
    m.Warnings();
    m.Menucu(5);
    ExpectOpens(m, 5);
}

// The real content with a build list that keeps the hostage mission's and the first endless map's
// places free, in a folder the tests run from while it lives.
class ContentWithout {
public:
    // The process number in the folder's name keeps test processes that run side by side apart,
    // and a folder left by an earlier run is cleared first.
    ContentWithout()
        : dir_(std::filesystem::temp_directory_path() /
               ("kestrova-partial-content-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::copy("content", dir_ / "content", std::filesystem::copy_options::recursive);
        // The stream is a temporary that closes at the end of this statement, before the same file
        // is opened again for writing.
        Json list = Json::parse(std::ifstream(dir_ / "content/build.json"));
        // Null keeps the place in the list. Erasing the entry would move the later scenes down by
        // one, and their numbers would no longer fit.
        list["scenes"][2] = nullptr;
        list["scenes"][5] = nullptr;
        std::ofstream(dir_ / "content/build.json") << list.dump();
        // The content is found relative to the working directory, so this object has to exist
        // before a host is created.
        std::filesystem::current_path(dir_);
    }
    ~ContentWithout() {
        // The process has to leave the folder before it is deleted, and later tests need the old
        // directory to find their content.
        std::filesystem::current_path(home_);
        std::filesystem::remove_all(dir_);
    }

private:
    // Set before the constructor's body runs, so it still holds the directory from before the
    // change.
    std::filesystem::path home_ = std::filesystem::current_path();
    std::filesystem::path dir_;
};

TEST(Menu, AMissionNotInTheBuildSaysSoInTheLanguageAndTheMenuGoesOn) {
    // Declared outside the loop so that it outlives each MenuGame that loads from its folder.
    ContentWithout partial;
    struct Case {
        int dil;
        const char* text;
    };
    for (const Case& c :
         {Case{0, "Bu görev henüz hazır değil."}, Case{1, "This mission is not ready yet."}}) {
        SCOPED_TRACE(c.dil);
        MenuGame m;
        ASSERT_FALSE(m.Built(5));
        m.game.SetPref("seviye", 0);
        m.game.SetPref("dil", c.dil);
        m.game.Ok({{"cmd", "click"}, {"path", "MenuUI/AnaMenu/Basla"}});
        m.game.Ok({{"cmd", "click"}, {"path", "MenuUI/BaslaMenu/Klasik"}});
        EXPECT_TRUE(m.game.Object("MenuUI/BilgiInfo")["active"].get<bool>());
        EXPECT_EQ(m.game.Get("MenuUI/BilgiInfo/InfoText.Text.text"), c.text);
        EXPECT_FALSE(m.game.Object("MenuUI/LevelLoaderMenu")["active"].get<bool>());
        // The endless map's button leaves the menu where it is too.
        m.Menucu(13);
        // The answer to a step names the running scene; it is kept to show below that the menu is
        // still the one running.
        Json scene = m.game.Ok({{"cmd", "step"}, {"frames", 1}})["scene"];
        // Long enough for the message to disappear by itself.
        m.game.Step(130);
        EXPECT_FALSE(m.game.Object("MenuUI/BilgiInfo")["active"].get<bool>());
        EXPECT_EQ(m.game.Ok({{"cmd", "step"}, {"frames", 1}})["scene"], scene);
        m.game.Ok({{"cmd", "click"}, {"path", "MenuUI/BaslaMenu/Geri"}});
        EXPECT_TRUE(m.game.Object("MenuUI/AnaMenu")["active"].get<bool>());
    }
}

TEST(Menu, ABuiltSceneLoadsBehindTheLoadingScreen) {
    MenuGame m;
    // Called directly with scene 0, so no page or progress is involved. The loading screen has to
    // be up at once, before a frame has passed.
    m.game.Call("Sistem.Menu.LoadScene", {0});
    EXPECT_TRUE(m.game.Object("MenuUI/LevelLoaderMenu")["active"].get<bool>());
    m.game.Step(2);
    EXPECT_EQ(m.game.Ok({{"cmd", "step"}, {"frames", 1}})["scene"], 0);
    EXPECT_TRUE(m.game.Object("StartUI")["active"].get<bool>());
}

}  // namespace
}  // namespace kestrova
