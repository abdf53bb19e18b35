/*
 * Pushes absurd font sizes, canvas scales and reference resolutions through a text label and an
 * opened dropdown list, then checks the geometry that comes out. Each table entry becomes one run
 * of the parameterised test: canvas settings first, then the widgets, a frame, the opened list,
 * and a last frame whose draw list is read. A separate test pins down how a float size becomes
 * whole pixels.
 */
#include <cmath>
#include <limits>

#include "UiFixture.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

using namespace kestrova;
using namespace kestrova::testing;

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Sizes from scene data that no screen shows: laying out and drawing them must stay defined (the
// sanitizers check the conversions to whole pixels) and give finite geometry.
struct ExtremeCase {
    const char* name;
    int fontSize;
    CanvasScaleMode scaleMode;
    float scaleFactor;
    Vec2 referenceResolution;
};

// On the 800 x 600 screen a reference of 1e-39 gives 800 / 1e-39, which overflows a float to
// infinity, while an infinite reference gives a scale of 0.
const ExtremeCase kExtremes[] = {
    {"HugeFontSize", std::numeric_limits<int>::max(), CanvasScaleMode::kScaleWithScreenSize, 1, {800, 600}},
    {"NegativeFontSize", -40, CanvasScaleMode::kScaleWithScreenSize, 1, {800, 600}},
    {"InfiniteReferenceResolution", 14, CanvasScaleMode::kScaleWithScreenSize, 1, {kInfinity, kInfinity}},
    {"TinyReferenceResolution", 14, CanvasScaleMode::kScaleWithScreenSize, 1, {1e-39f, 1e-39f}},
    {"HugeScaleFactor", 14, CanvasScaleMode::kConstantPixelSize, 1e30f, {800, 600}},
    {"NaNScaleFactor", 14, CanvasScaleMode::kConstantPixelSize, std::nanf(""), {800, 600}},
};

class UiExtremes : public UiTest, public ::testing::WithParamInterface<ExtremeCase> {};

TEST_P(UiExtremes, TextAndDropDownStayFinite) {
    const ExtremeCase& c = GetParam();
    canvas->scaleMode = c.scaleMode;
    canvas->scaleFactor = c.scaleFactor;
    canvas->referenceResolution = c.referenceResolution;
    GameObject& label = Box("Label", {0, 0, 400, 100});
    Text& text = label.AddComponent<Text>();
    text.text = "Çok büyük yazı";
    text.fontSize = c.fontSize;
    GameObject& list = Box("List", {0, 200, 200, 30});
    Dropdown& dropdown = list.AddComponent<Dropdown>();
    dropdown.options = {"Düşük", "Yüksek"};
    dropdown.listFontSize = c.fontSize;
    dropdown.captionText = Ref<Text>(text);
    Frame();
    dropdown.Show();
    // This frame comes after Show(), so the opened list is part of the draw list read below; the
    // fixture's Frame() would pass false here.
    engine.Frame(1.0f / 60, true);
    for (const OverlayVertex& v : ui.DrawList().vertices) {
        ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y)) << v.position.x;
    }
    EXPECT_LE(text.Layout().LineHeight(), 2 * TextLayout::kMaxPixelSize);
}

INSTANTIATE_TEST_SUITE_P(Sizes, UiExtremes, ::testing::ValuesIn(kExtremes),
                         [](const ::testing::TestParamInfo<ExtremeCase>& param) { return param.param.name; });

TEST(TextLayoutSize, WholePixelSizeIsClampedAndRounded) {
    // As a float, 2147483647 rounds up to 2147483648, one more than an int holds, so the clamp has
    // to come before a conversion to int.
    const std::pair<float, float> cases[] = {
        {14.4f, 14},
        {0.4f, 0},
        {-3, 0},
        {std::nanf(""), 0},
        {2147483647.0f, TextLayout::kMaxPixelSize},
        {kInfinity, TextLayout::kMaxPixelSize},
        {-kInfinity, 0},
    };
    for (const auto& [size, expected] : cases) {
        EXPECT_EQ(TextLayout::WholePixelSize(size), expected) << size;
    }
}

}  // namespace
