/*
 * Checks where rects land on the screen, which object a pointer hits, what the draw list contains,
 * and how text is decoded and broken into lines. The layout tests build objects under the
 * fixture's canvas, refresh the layout or run a frame, and compare with pixel values worked out by
 * hand. The text tests skip the engine and call TextLayout directly with one font shared by the
 * suite. After a change to an object or the screen, the layout has to be refreshed before rects or
 * hits are read.
 */
#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

namespace kestrova::testing {
namespace {

// The tolerance absorbs float rounding, since scales such as 1.2 have no exact binary form.
void ExpectRect(const UiRect& got, const UiRect& want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.width, want.width, 0.01f);
    EXPECT_NEAR(got.height, want.height, 0.01f);
}

using LayoutTest = UiTest;

TEST_F(LayoutTest, AnchoredRectsFollowTheScreenSize) {
    // A panel stretched with 10-unit margins, a 100 x 40 button pinned to the panel's top-right
    // corner 5 units inside it, and a child stretched over the right half of the button.
    GameObject& panel = engine.Scenes().Active().CreateObject("Panel", &canvasObject->GetTransform());
    auto& panelRect = panel.AddComponent<RectTransform>();
    panelRect.SetAnchors({0, 0}, {1, 1});
    // With stretched anchors the size is relative to the parent: 800 - 20 = 780 wide, which leaves
    // 10 units on each side.
    panelRect.sizeDelta = {-20, -20};
    GameObject& button = engine.Scenes().Active().CreateObject("Button", &panel.GetTransform());
    auto& buttonRect = button.AddComponent<RectTransform>();
    buttonRect.SetAnchors({1, 1}, {1, 1});
    buttonRect.pivot = {1, 1};
    // The pivot is the button's own top-right corner, so that corner lands 5 units inside the
    // panel's: 790 - 5 = 785, and the left edge is 785 - 100 = 685.
    buttonRect.anchoredPosition = {-5, -5};
    buttonRect.sizeDelta = {100, 40};
    GameObject& half = engine.Scenes().Active().CreateObject("Half", &button.GetTransform());
    auto& halfRect = half.AddComponent<RectTransform>();
    halfRect.SetAnchors({0.5f, 0}, {1, 1});
    halfRect.sizeDelta = {0, 0};

    struct Case {
        int width, height;
        float match;
        UiRect panel, button, half;  // screen pixels
    };
    // In the last case the scale is 720 / 600 = 1.2, so the canvas is 1440 / 1.2 = 1200 units
    // wide. The panel ends at 1190, the button starts at 1190 - 5 - 100 = 1085 units, and 1085 x
    // 1.2 = 1302 pixels.
    const Case cases[] = {
        {800, 600, 0, {10, 10, 780, 580}, {685, 545, 100, 40}, {735, 545, 50, 40}},
        // Twice the reference: everything doubles.
        {1600, 1200, 0, {20, 20, 1560, 1160}, {1370, 1090, 200, 80}, {1470, 1090, 100, 80}},
        // A wider screen matched on height: scale 1.2 from the height, 1200 units wide.
        {1440, 720, 1, {12, 12, 1416, 696}, {1302, 654, 120, 48}, {1362, 654, 60, 48}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine.GetScreen().SetSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        ui.RefreshLayout();
        ExpectRect(panelRect.ScreenRect(), c.panel);
        ExpectRect(buttonRect.ScreenRect(), c.button);
        ExpectRect(halfRect.ScreenRect(), c.half);
    }
}

// Box() puts the pivot at the bottom-left corner, so Bar keeps its left edge at 100 while its
// width halves. Tip's offset shrinks along with its size: 100 + 190 x 0.5 = 195, and 10 x 0.5 = 5
// wide.
TEST_F(LayoutTest, ScaleShrinksARectAboutItsPivotWithItsChildren) {
    GameObject& bar = Box("Bar", {100, 100, 200, 20});
    Box("Tip", {190, 0, 10, 20}, &bar);
    bar.GetTransform().SetLocalScale({0.5f, 1, 1});
    ui.RefreshLayout();
    ExpectRect(bar.GetComponent<RectTransform>()->ScreenRect(), {100, 100, 100, 20});
    ExpectRect(bar.GetTransform().GetChild(0)->Owner().GetComponent<RectTransform>()->ScreenRect(),
               {195, 100, 5, 20});
}

TEST_F(LayoutTest, TheTopmostShownTargetTakesThePointer) {
    GameObject& under = Box("Under", {100, 100, 200, 100});
    under.AddComponent<Button>();
    GameObject& over = Box("Over", {150, 100, 200, 100});
    over.AddComponent<Button>();
    // Label covers y from 100 to 150 on the screen, yet the point (160, 150) is expected to hit
    // Over: the top edge does not belong to a rect.
    GameObject& label = Box("Label", {0, 0, 50, 50}, &over);
    label.AddComponent<Text>();
    GameObject& glass = Box("Glass", {0, 0, 800, 300});
    // Glass is the last sibling and covers the lower half of the screen, so it would take the hits
    // below if it were a raycast target.
    glass.AddComponent<Image>().raycastTarget = false;

    EXPECT_EQ(ui.HitTest({160, 150}), &over) << "later siblings lie on top";
    EXPECT_EQ(ui.HitTest({120, 150}), &under);
    EXPECT_EQ(ui.HitTest({160, 110}), &label) << "children lie on top of their parent";
    EXPECT_EQ(ui.HandlerAt({160, 110}), &over) << "a child's hit goes to the control it belongs to";
    EXPECT_EQ(ui.HitTest({500, 500}), nullptr);

    over.SetActive(false);
    ui.RefreshLayout();
    EXPECT_EQ(ui.HitTest({160, 150}), &under) << "hidden objects are not hit";

    glass.GetComponent<Image>()->raycastTarget = true;
    ui.RefreshLayout();
    EXPECT_EQ(ui.HitTest({160, 150}), &glass) << "a raycast-target panel blocks what lies below";
    // Glass has an Image but no control, and neither it nor its parent can handle the pointer. The
    // hit is still not passed on to the Button underneath.
    EXPECT_EQ(ui.HandlerAt({160, 150}), nullptr);

    glass.AddComponent<CanvasGroup>().blocksRaycasts = false;
    ui.RefreshLayout();
    EXPECT_EQ(ui.HitTest({160, 150}), &under) << "a see-through group lets the pointer pass";
}

// Both boxes cover (50, 50), and the one on the lower canvas is created last, so creation order of
// the boxes must not decide the hit.
TEST_F(LayoutTest, CanvasesWithAHigherSortOrderLieOnTop) {
    GameObject& top = engine.Scenes().Active().CreateObject("Top");
    top.AddComponent<Canvas>().sortOrder = 1;
    GameObject& a = Box("OnTop", {0, 0, 100, 100}, &top);
    a.AddComponent<Image>();
    Box("Below", {0, 0, 100, 100}).AddComponent<Image>();
    ui.RefreshLayout();
    EXPECT_EQ(ui.HitTest({50, 50}), &a);
}

// Uses a bare Engine because the fixture adds UiSystem before it creates its canvas, the opposite
// of the order tested here. The hit test is made without a frame or a refresh in between.
TEST(UiSystemStart, FindsCanvasesThatWokeBeforeIt) {
    Engine engine;
    RegisterUiComponents(engine.Types());
    GameObject& root = engine.Scenes().Active().CreateObject("Early");
    root.AddComponent<Canvas>();
    GameObject& panel = engine.Scenes().Active().CreateObject("Panel", &root.GetTransform());
    panel.AddComponent<RectTransform>().Fill();
    panel.AddComponent<Image>();
    auto& input = engine.AddModule(std::make_unique<TouchInput>(engine));
    auto& ui = engine.AddModule(std::make_unique<UiSystem>(engine, input));
    EXPECT_EQ(ui.HitTest({10, 10}), &panel);
}

TEST_F(LayoutTest, DrawListHoldsShownGraphicsBackToFront) {
    Box("Back", {0, 0, 100, 100}).AddComponent<Image>().color = Color::Red();
    GameObject& hidden = Box("Hidden", {0, 0, 100, 100});
    hidden.AddComponent<Image>();
    hidden.SetActive(false);
    GameObject& faded = Box("Front", {50, 50, 100, 100});
    faded.AddComponent<Image>().color = {0, 0, 1, 1};
    faded.AddComponent<CanvasGroup>().alpha = 0.5f;
    engine.Frame(1.0f / 60, true);

    const OverlayDrawList& list = ui.DrawList();
    // Two shown quads of 4 vertices and 6 indices each; the inactive one adds nothing. Front
    // starts at vertex 4, with its opposite corner two vertices later at 50 + 100 = 150.
    ASSERT_EQ(list.vertices.size(), 8u);
    ASSERT_EQ(list.batches.size(), 1u) << "untextured quads share one batch";
    EXPECT_EQ(list.batches[0].indexCount, 12u);
    EXPECT_EQ(list.vertices[0].color, Color::Red());
    EXPECT_EQ(list.vertices[4].color, Color(0, 0, 1, 0.5f));
    EXPECT_EQ(list.vertices[4].position, Vec2(50, 50));
    EXPECT_EQ(list.vertices[6].position, Vec2(150, 150));
}

TEST_F(LayoutTest, TextShowsTurkishLettersAsGlyphsInTheFontAtlas) {
    GameObject& label = Box("Label", {0, 0, 400, 100});
    label.AddComponent<Text>().text = "Çığ";
    engine.Frame(1.0f / 60, true);
    const OverlayDrawList& list = ui.DrawList();
    ASSERT_EQ(list.batches.size(), 1u);
    // Three letters at 6 indices a quad. The text is 6 bytes long in UTF-8, so a quad per byte
    // would give 36.
    EXPECT_EQ(list.batches[0].indexCount, 18u);
    ASSERT_NE(list.batches[0].texture, nullptr);
    EXPECT_EQ(list.batches[0].texture, &ui.GetAtlas(false)->Image());
    // Every glyph quad lies inside the label, below its top edge.
    for (const OverlayVertex& v : list.vertices) {
        EXPECT_LE(v.position.y, 100);
        EXPECT_GE(v.position.x, 0);
    }
}

class TextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // The suite takes ownership from the smart pointer here and gives the font back in
        // TearDownTestSuite, so the tests share one load and must not delete it.
        font = Font::Load(std::string(UiSystem::kDefaultFontDir) + "/DejaVuSans.ttf", error).release();
        ASSERT_NE(font, nullptr) << error;
    }
    static void TearDownTestSuite() { delete font; }
    static Font* font;
};
Font* TextLayoutTest::font = nullptr;

TEST_F(TextLayoutTest, TurkishSentenceWithALineBreakLaysOutTwoLinesOfRealGlyphs) {
    const std::string sentence = "Çalışkan öğrenci ĞÜŞİÖÇ\nışık ve gölge";
    TextLayout layout = TextLayout::Build(*font, sentence, {20, 1000, 100, true, 0, 1});
    ASSERT_EQ(layout.Lines().size(), 2u);
    // 8 + 7 + 6 letters and 2 spaces; the line break itself leaves no glyph.
    EXPECT_EQ(layout.Lines()[0].glyphs.size(), 23u);
    for (const LaidLine& line : layout.Lines()) {
        for (const LaidGlyph& g : line.glyphs) {
            EXPECT_GT(g.advance, 0) << "U+" << std::hex << static_cast<uint32_t>(g.codepoint);
            if (g.codepoint != U' ') {
                // Glyph index 0 is the font's "missing character" box in TrueType.
                EXPECT_NE(g.glyph, 0) << "missing glyph U+" << std::hex << static_cast<uint32_t>(g.codepoint);
            }
        }
    }
    EXPECT_GT(layout.Lines()[1].baseline, layout.Lines()[0].baseline);
    EXPECT_NEAR(layout.Height(), 2 * layout.LineHeight(), 1e-3);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndAlignsEachLine) {
    // A width of 0 has to mean no limit: otherwise the word would be broken between letters and
    // Width() would not be that of the whole word.
    TextLayout one = TextLayout::Build(*font, "gölge", {20, 0, 0, true, 0, 1});
    float word = one.Width();
    // Room for one word per line: three lines, each centred in the box.
    float box = word * 1.5f;
    TextLayout layout = TextLayout::Build(*font, "gölge gölge gölge", {20, box, 200, true, 4, 1});
    ASSERT_EQ(layout.Lines().size(), 3u);
    for (const LaidLine& line : layout.Lines()) {
        EXPECT_NEAR(line.width, word, 0.01f);
        EXPECT_NEAR(line.x, (box - word) / 2, 0.01f);
    }
    EXPECT_NEAR(layout.Lines()[0].baseline - font->Ascent(20), (200 - layout.Height()) / 2, 0.5f);

    TextLayout noWrap = TextLayout::Build(*font, "gölge gölge gölge", {20, box, 200, false, 2, 1});
    ASSERT_EQ(noWrap.Lines().size(), 1u);
    // The line is wider than three words in a box of one and a half, so aligning its right end
    // puts x below minus one and a half words.
    EXPECT_LT(noWrap.Lines()[0].x, 0) << "right-aligned overflow runs out to the left";
}

TEST_F(TextLayoutTest, AWordWiderThanTheBoxBreaksBetweenLetters) {
    TextLayout layout = TextLayout::Build(*font, "şşşşşşşşşş", {20, 40, 0, true, 0, 1});
    ASSERT_GT(layout.Lines().size(), 1u);
    for (const LaidLine& line : layout.Lines()) {
        EXPECT_FALSE(line.glyphs.empty());
        EXPECT_LE(line.width, 40.01f);
    }
}

TEST(Utf8, BadBytesBecomeReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u32string want;
    };
    // Each byte that cannot be part of a valid sequence gives its own replacement character. 0xC0
    // is no legal lead byte, which leaves 0xAF stray, hence two; after 0xED the byte 0xA0 is out
    // of range, hence three. The final four bytes are valid and give one character.
    const Case cases[] = {
        {"ağ", U"ağ"},
        {"\xC4", U"\uFFFD"},                      // cut short
        {"a\x80z", U"a\uFFFDz"},                  // stray continuation byte
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextLayout::DecodeUtf8(c.bytes), c.want);
    }
}

}  // namespace
}  // namespace kestrova::testing
