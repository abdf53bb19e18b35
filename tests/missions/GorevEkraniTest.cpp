/*
 * Measures the mission screen's texts in the real hostage scene, once for each pairing of two
 * screen sizes and two values of the dil key. Each pairing has a host of its own, which is set up,
 * stepped, sent the OyunuBitir call and stepped again. One pass over the active scene then
 * compares the visible, non-empty texts under GorevEkrani with their boxes, and those boxes with
 * the screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/GameHost.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPath.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace kestrova {
namespace {

using test::GameHost;

// Every text the mission screens show fits its box, and every box lies on the screen, in both
// languages, on a 16:9 screen and a phone-wide one: the start screen with the objective, then the
// failure panel with the longest reason.
TEST(GorevEkrani, TheMissionTextsFitTheirPanelsInBothLanguagesAndShapes) {
    struct Shape {
        int width, height;
    };
    for (const Shape& s : {Shape{1280, 720}, Shape{2340, 1080}}) {
        for (int dil : {0, 1}) {
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " dil " +
                         std::to_string(dil));
            GameHost game("scenes/hostage.json");
            ASSERT_TRUE(game.Started()) << game.StartError();
            // Size and language are set before the steps, so both frames run with them.
            game.GetEngine().GetScreen().SetSize(s.width, s.height);
            game.SetPref("dil", dil);
            game.Step(2);
            game.Call("KarakterHepsi/SistemKontrol.Rehine.OyunuBitir", {0});
            game.Step(1);
            game.GetEngine().GetModule<UiSystem>()->LayoutIfDirty();
            int checked = 0;
            for (const auto& object : game.GetEngine().Scenes().Active().Objects()) {
                const std::string path = ObjectPath::Of(*object);
                auto* text = object->GetComponent<Text>();
                auto* rect = object->GetComponent<RectTransform>();
                // A match at position 0 means the path starts with the prefix; the null check on
                // text must come before its string is read.
                if (path.rfind("GorevEkrani/", 0) != 0 || !text || !rect || !object->ActiveInHierarchy() ||
                    text->text.empty()) {
                    continue;
                }
                TextLayout layout = text->Layout();
                const UiRect& box = rect->Rect();
                EXPECT_LE(layout.Width(), box.width + 0.5f) << path << ": " << text->text;
                EXPECT_LE(layout.Height(), box.height + 0.5f) << path << ": " << text->text;
                const UiRect& r = rect->ScreenRect();
                // Half a pixel of slack at each edge: on the 1280 wide screen a right edge at
                // 1280.5 still passes.
                EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= s.width + 0.5f &&
                            r.y + r.height <= s.height + 0.5f)
                    << path;
                ++checked;
            }
            // Skipped objects fail nothing, so this minimum keeps a renamed root or a hidden
            // screen from passing unmeasured.
            EXPECT_GE(checked, 6);
        }
    }
}

}  // namespace
}  // namespace kestrova
