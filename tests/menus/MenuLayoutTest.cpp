/*
 * Opens the menu's pages one by one at three screen shapes and measures the buttons that are
 * showing. Each shape gets its own host, whose size and language are set before the first frame,
 * so that the layout is worked out for them from the start.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/GameHost.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPath.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRect.h"

namespace kestrova {
namespace {

using test::GameHost;

// Every shown button of every page lies wholly on screen, at the desktop size and at phone and
// tablet shapes.
TEST(MenuLayout, EveryPageFitsTheScreenAtCommonShapes) {
    struct Shape {
        int width, height;
    };
    const int kPageOptions[] = {6, 0, 4, 7, 8, 11, 16, 2};
    for (const Shape& s : {Shape{1280, 720}, Shape{2340, 1080}, Shape{2048, 1536}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        GameHost game("scenes/menu.json");
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.GetEngine().GetScreen().SetSize(s.width, s.height);
        game.SetPref("dil", 1);
        game.Step(2);
        for (int option : kPageOptions) {
            SCOPED_TRACE(option);
            // Going through the main page first clears the page before, so its buttons are not
            // measured again.
            game.Call("Sistem.Menu.Menucu", {6});
            game.Call("Sistem.Menu.Menucu", {option});
            game.Step(1);
            int checked = 0;
            for (const auto& object : game.GetEngine().Scenes().Active().Objects()) {
                auto* button = object->GetComponent<Button>();
                auto* rect = object->GetComponent<RectTransform>();
                // Hidden buttons may lie anywhere, so they are passed over.
                if (!button || !rect || !object->ActiveInHierarchy()) {
                    continue;
                }
                const UiRect& r = rect->ScreenRect();
                // Half a pixel is allowed for rounding: at a width of 1280 a right edge of 1280.5
                // still passes.
                EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= s.width + 0.5f &&
                            r.y + r.height <= s.height + 0.5f)
                    << ObjectPath::Of(*object) << " at " << r.x << "," << r.y << " " << r.width << "x"
                    << r.height;
                ++checked;
            }
            // A page without a shown button would otherwise pass with nothing measured.
            EXPECT_GT(checked, 0);
        }
    }
}

}  // namespace
}  // namespace kestrova
