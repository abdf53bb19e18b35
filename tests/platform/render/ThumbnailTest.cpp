/*
 * Checks the renderer's pictures of a single object, which go into an OverlayImage and not into
 * the frame. Build sets up an item together with things that must not appear, each in its own
 * colour, so counting pixels by colour shows what was drawn. The tests also make sure that normal
 * frames are unaffected afterwards and that requests which cannot be met return an error.
 */
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/render/OverlayDrawList.h"

namespace kestrova::test {
namespace {

const Color kBackground = {0, 0, 0};

// Pictures of one object drawn alone: a red box with a hidden blue child, beside a green box of the
// scene that must stay out of the picture.
class ThumbnailTest : public RenderFixture {
protected:
    void Build() {
        Material& red = MakeMaterial("red", {1, 0, 0}, true);
        Material& blue = MakeMaterial("blue", {0, 0, 1}, true);
        Material& green = MakeMaterial("green", {0, 1, 0}, true);
        item = &Place("item", BuiltIn("box"), &red, {5, 0, 0}, {0.2f, 0.5f, 0.2f});
        GameObject& hidden = Place("hidden", BuiltIn("box"), &blue, {5, 0, 0.3f});
        hidden.GetTransform().SetParent(&item->GetTransform());
        hidden.SetActive(false);
        // This box spans x from 4.8 to 5.8 and is larger than the item in height and depth, so it
        // encloses the item and would hide it if it were drawn.
        Place("other", BuiltIn("box"), &green, {5.3f, 0, 0});
    }

    int Count(const OverlayImage& image, bool (*match)(Pixel)) const {
        int n = 0;
        // Steps over whole RGBA pixels; alpha is not looked at.
        for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
            n += match({image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]}) ? 1 : 0;
        }
        return n;
    }

    GameObject* item = nullptr;
};

bool Red(Pixel p) {
    return p.r > 200 && p.g < 40 && p.b < 40;
}
bool Blue(Pixel p) {
    return p.b > 200 && p.r < 40;
}
bool Green(Pixel p) {
    return p.g > 200 && p.r < 40;
}
bool Background(Pixel p) {
    return p.r + p.g + p.b == 0;
}

TEST_F(ThumbnailTest, TheObjectAloneFillsThePictureWhereverItStands) {
    Build();
    OverlayImage image;
    std::string error;
    ASSERT_TRUE(renderer->RenderObjectImage(*item, 64, kBackground, image, error)) << error;
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 64);
    ASSERT_EQ(image.rgba.size(), 64u * 64u * 4u);
    int red = Count(image, Red);
    // At least 682 of the 4096 pixels must be red.
    EXPECT_GT(red, 64 * 64 / 6) << "framed close, not a speck";
    EXPECT_GT(Count(image, Background), 64 * 4) << "with a margin round it";
    EXPECT_EQ(Count(image, Blue), 0) << "hidden children stay out";
    EXPECT_EQ(Count(image, Green), 0) << "the rest of the scene stays out";
    // The middle pixel starts at byte (32 * 64 + 32) * 4 = 8320.
    const uint8_t* centre = &image.rgba[(32 * 64 + 32) * 4];
    EXPECT_TRUE(Red({centre[0], centre[1], centre[2]}));

    Draw();
    EXPECT_TRUE(IsSky(At(5, 5))) << "the next frame is drawn as before";
}

TEST_F(ThumbnailTest, NothingToDrawAndUnusableSizesAreRefused) {
    Build();
    GameObject& empty = Scene().CreateObject("empty");
    OverlayImage image;
    std::string error;
    EXPECT_FALSE(renderer->RenderObjectImage(empty, 64, kBackground, image, error));
    EXPECT_NE(error.find("nothing to draw"), std::string::npos) << error;
    // Zero, a negative size and one above the largest allowed.
    for (int size : {0, -3, Renderer::kMaxObjectImage + 1}) {
        // Cleared so that a message left by the previous call cannot pass the check below.
        error.clear();
        EXPECT_FALSE(renderer->RenderObjectImage(*item, size, kBackground, image, error)) << size;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace kestrova::test
