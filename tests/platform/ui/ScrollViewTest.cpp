#include <algorithm>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollView.h"

namespace kestrova::testing {
namespace {

// A 200 x 300 viewport at (100, 100) holding ten 200 x 100 buttons in a column (or ten 100 x 300
// buttons in a row), so exactly three (two) are in view at a time.
class ScrollViewTest : public UiTest {
protected:
    void Build(bool vertical) {
        GameObject& viewport = Box("View", {100, 100, 200, 300});
        view = &viewport.AddComponent<ScrollView>();
        view->vertical = vertical;
        GameObject& list = engine.Scenes().Active().CreateObject("List", &viewport.GetTransform());
        auto& layout = list.AddComponent<LayoutGroup>();
        layout.vertical = vertical;
        layout.cellSize = vertical ? Vec2{200, 100} : Vec2{100, 300};
        view->content = &list.AddComponent<RectTransform>();
        for (int i = 0; i < 10; ++i) {
            GameObject& item = engine.Scenes().Active().CreateObject("Item", &list.GetTransform());
            item.AddComponent<RectTransform>();
            item.AddComponent<Image>();
            auto& button = item.AddComponent<Button>();
            button.onClick.AddListener([this, i] { clicks.push_back(i); });
            items.push_back(&item);
        }
        Frame();
    }

    UiRect ItemRect(int i) {
        ui.LayoutIfDirty();
        return items[i]->GetComponent<RectTransform>()->ScreenRect();
    }

    void Drag(Vec2 from, Vec2 step, int frames) {
        input.QueuePointer(0, true, from.x, from.y);
        Frame();
        for (int i = 1; i <= frames; ++i) {
            input.QueuePointer(0, true, from.x + step.x * i, from.y + step.y * i);
            Frame();
        }
        input.QueuePointer(0, false, from.x + step.x * frames, from.y + step.y * frames);
        Frame();
    }

    // The rects the last drawing filled, one per quad.
    std::vector<UiRect> Drawn() {
        ui.Render();
        const auto& v = ui.DrawList().vertices;
        std::vector<UiRect> out;
        for (size_t i = 0; i + 3 < v.size(); i += 4) {
            out.push_back({v[i].position.x, v[i].position.y, v[i + 2].position.x - v[i].position.x,
                           v[i + 2].position.y - v[i].position.y});
        }
        return out;
    }

    ScrollView* view = nullptr;
    std::vector<GameObject*> items;
    std::vector<int> clicks;
};

TEST_F(ScrollViewTest, DragScrollsAlongItsAxisAndStopsAtBothEnds) {
    struct Case {
        bool vertical;
        Vec2 forward;  // a finger movement per frame that scrolls towards the end
        float max;
    };
    for (Case c : {Case{true, {0, 20}, 700}, Case{false, {-20, 0}, 800}}) {
        SCOPED_TRACE(c.vertical ? "vertical" : "horizontal");
        items.clear();
        clicks.clear();
        LoadScene(Json{{"objects", Json::array()}});
        canvasObject = &engine.Scenes().Active().CreateObject("Canvas");
        canvasObject->AddComponent<Canvas>().referenceResolution = {800, 600};
        Build(c.vertical);
        UiRect first = ItemRect(0);

        Drag({150, 250}, c.forward, 5);  // starts on a button: 100 units along
        EXPECT_FLOAT_EQ(view->position, 100);
        EXPECT_TRUE(clicks.empty()) << "a drag is not a click on the button it started on";
        EXPECT_FALSE(items[1]->GetComponent<Button>()->IsPressed());
        UiRect moved = ItemRect(0);
        EXPECT_FLOAT_EQ(moved.y - first.y + first.x - moved.x, 100) << "the content follows the finger";

        Drag({150, 250}, c.forward, 100);
        EXPECT_FLOAT_EQ(view->position, c.max);
        Drag({150, 250}, c.forward * -1, 100);
        EXPECT_FLOAT_EQ(view->position, 0);
        EXPECT_EQ(ItemRect(0), first);
    }
}

TEST_F(ScrollViewTest, WheelScrollsTheViewUnderThePointerOnly) {
    Build(true);
    input.QueueWheel(150, 250, {0, -2});  // two notches towards the user
    Frame();
    EXPECT_FLOAT_EQ(view->position, 2 * view->wheelStep);
    input.QueueWheel(600, 250, {0, -2});  // beside the view
    Frame();
    EXPECT_FLOAT_EQ(view->position, 2 * view->wheelStep);
    input.QueueWheel(150, 250, {0, 50});
    Frame();
    EXPECT_FLOAT_EQ(view->position, 0) << "clamped at the start";

    view->vertical = false;
    view->content->Owner().GetComponent<LayoutGroup>()->vertical = false;
    Frame();
    input.QueueWheel(150, 250, {1, 0});  // a sideways tilt scrolls a row directly
    Frame();
    EXPECT_FLOAT_EQ(view->position, view->wheelStep);
}

TEST_F(ScrollViewTest, ChildrenOutsideTheViewportAreNeitherDrawnNorTappable) {
    Build(true);
    auto drawn = [this](int i, const std::vector<UiRect>& rects) {
        UiRect r = ItemRect(i);
        return std::any_of(rects.begin(), rects.end(), [&r](const UiRect& d) {
            return d.Intersect(r).width > 0 && d.Intersect(r).height > 0;
        });
    };
    std::vector<UiRect> rects = Drawn();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(drawn(i, rects), i < 3) << "item " << i;
    }
    Tap(ItemRect(3).Center());  // below the viewport, where the fourth button lies
    EXPECT_TRUE(clicks.empty());

    view->position = 250;  // items 2 to 5 in view, 2 and 5 only in part
    Frame();
    rects = Drawn();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(drawn(i, rects), i >= 2 && i <= 5) << "item " << i;
    }
    Tap({150, 395});  // the top edge of the view: the visible half of item 2
    Tap({150, 405});  // just above it: item 2's hidden half
    EXPECT_EQ(clicks, std::vector<int>{2});
}

TEST_F(ScrollViewTest, TapsAndSmallWobblesStillClickTheButtons) {
    Build(true);
    view->position = 100;
    Frame();
    Tap(ItemRect(2).Center());
    Drag(ItemRect(3).Center(), {0, 2}, 3);  // 6 pixels: below the threshold
    EXPECT_EQ(clicks, (std::vector<int>{2, 3}));
    EXPECT_FLOAT_EQ(view->position, 100);
}

}  // namespace
}  // namespace kestrova::testing
