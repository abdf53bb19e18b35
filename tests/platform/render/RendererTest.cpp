/*
 * Draws small scenes through the renderer and checks the resulting pixels, draw statistics and
 * error texts. Tests place objects, draw, and ask the camera where a world point lands on the
 * screen, so that expected positions need not be written down as pixel numbers. Screen points
 * count y from the bottom and image rows from the top, which is why rows are flipped before a
 * pixel is read. Pixels and statistics belong to the latest Draw, so values to be compared across
 * frames are saved before the next one.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>

#include "RenderFixture.h"
#include "platform/render/RenderSettings.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

class RendererDraws : public RenderFixture {};

// Where the math layer says a world point shows, in image coordinates (y from the top).
struct ImagePoint {
    int x, y;
};

TEST_F(RendererDraws, BoxShowsWhereTheCameraSeesIt) {
    Material& red = MakeMaterial("red", Color::Red(), true);
    GameObject& box = Place("box", BuiltIn("box"), &red, {0, 1, 0});
    for (float x : {0.0f, 2.0f, -2.0f}) {
        SCOPED_TRACE(x);
        box.GetTransform().SetPosition({x, 1, 0});
        Draw();
        // The camera stands at height 1 and looks along +z, so the box at x = 0 lands in the
        // middle of the image. The row is flipped because screen y grows upwards: y = 60 becomes
        // row 120 - 1 - 60 = 59.
        Vec3 screen = camera->View(engine.GetScreen()).WorldToScreenPoint({x, 1, 0});
        ImagePoint p{static_cast<int>(screen.x), kHeight - 1 - static_cast<int>(screen.y)};
        EXPECT_TRUE(IsRed(At(p.x, p.y)));
        // Comparing with x == 0 tests both ways: the centre must be red for the middle position
        // and must not be red for the two side positions.
        EXPECT_EQ(IsRed(At(kWidth / 2, kHeight / 2)), x == 0)
            << "the centre is red only when the box is there";
        EXPECT_TRUE(IsSky(At(kWidth / 2, 3))) << "sky above the box";
    }
}

TEST_F(RendererDraws, LitSurfacesAreShadedBySlope) {
    Material& white = MakeMaterial("white", Color::White(), false);
    GameObject& sun = Scene().CreateObject("sun");
    sun.GetTransform().SetEulerAngles({90, 0, 0});  // straight down
    sun.AddComponent<Light>();
    // Scaled by 2, the box reaches from -1 to 1 on each axis, which puts its top face at y = 1 and
    // its front face at z = -1, where the two sample points lie.
    GameObject& box = Place("box", BuiltIn("box"), &white, {0, 0, 0}, {2, 2, 2});
    camera->GetTransform().SetPosition({0, 4, -5});
    camera->GetTransform().LookAt({0, 0, 0});
    Draw();
    Vec3 top = camera->View(engine.GetScreen()).WorldToScreenPoint({0, 1, 0.3f});
    Vec3 front = camera->View(engine.GetScreen()).WorldToScreenPoint({0, 0, -1});
    Pixel lit = At(static_cast<int>(top.x), kHeight - 1 - static_cast<int>(top.y));
    Pixel side = At(static_cast<int>(front.x), kHeight - 1 - static_cast<int>(front.y));
    // Brightness sums three channels and so runs from 0 to 765. Light falling straight down runs
    // along the front face and adds nothing to it, leaving the ambient part.
    EXPECT_GT(Brightness(lit), Brightness(side) + 150) << "the sun lights the top face, not the front";
    EXPECT_GT(Brightness(side), 60) << "ambient light still shows the front face";
    (void)box;
}

TEST_F(RendererDraws, ShadowsFollowTheQualityLevel) {
    Material& ground = MakeMaterial("ground", Color::White(), false);
    GameObject& sun = Scene().CreateObject("sun");
    sun.GetTransform().SetEulerAngles({90, 0, 0});
    sun.AddComponent<Light>();
    Place("ground", BuiltIn("plane"), &ground, {0, 0, 0}, {40, 1, 40});
    // The roof covers x and z from -1 to 1, so under a vertical sun it shades the origin but not x
    // = 3.5. It does not hide the origin from the camera either: the line of sight passes height 3
    // at z = -3, in front of the roof's edge at z = -1.
    Place("roof", BuiltIn("box"), &ground, {0, 3, 0}, {2, 0.2f, 2});
    camera->GetTransform().SetPosition({0, 6, -6});
    camera->GetTransform().LookAt({0, 0, 0});
    // Both points are computed once, since the camera stays put and Draw insists that the image
    // keeps the screen's size at every quality level.
    Vec3 under = camera->View(engine.GetScreen()).WorldToScreenPoint({0, 0, 0});
    Vec3 open = camera->View(engine.GetScreen()).WorldToScreenPoint({3.5f, 0, 0});
    // Indexed by quality level: 0 and 1 cast shadows, 2 and 3 do not.
    const bool expected[Renderer::kQualityLevels] = {true, true, false, false};
    for (int level = 0; level < Renderer::kQualityLevels; ++level) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(renderer->SetQuality(level));
        Draw();
        int shaded = Brightness(At(static_cast<int>(under.x), kHeight - 1 - static_cast<int>(under.y)));
        int sunlit = Brightness(At(static_cast<int>(open.x), kHeight - 1 - static_cast<int>(open.y)));
        // The comparison result is itself compared, so a level without shadows fails if the two
        // spots differ by more than 100.
        EXPECT_EQ(shaded + 100 < sunlit, expected[level]) << shaded << " vs " << sunlit;
        EXPECT_EQ(renderer->Stats().shadowDrawCalls > 0, expected[level]);
    }
    // The loop ends with level 3 set, so both refused calls must leave 3 in place.
    EXPECT_FALSE(renderer->SetQuality(4));
    EXPECT_FALSE(renderer->SetQuality(-1));
    EXPECT_EQ(renderer->Quality(), 3) << "a level out of range changes nothing";
}

TEST_F(RendererDraws, ChangedMeshIsDrawnAnewWhenItsVersionChanges) {
    auto& mesh =
        static_cast<MeshData&>(engine.Assets().Add(MeshData::kAssetKind, MeshLibrary::Build("quad")));
    Material& red = MakeMaterial("red", Color::Red(), true);
    GameObject& object = Place("cone", mesh, &red, {0, 1, 0});
    (void)object;
    // Edits the vertices in place and leaves the version alone, so the test decides when the
    // renderer is told of the change.
    auto moveBy = [&](float dx) {
        for (Vec3& p : mesh.positions) {
            p.x += dx;
        }
    };
    Draw();
    ASSERT_TRUE(IsRed(At(kWidth / 2, kHeight / 2)));
    // Taken after the first draw, so the mesh's first upload is already counted and later checks
    // are relative to it.
    uint64_t uploads = renderer->MeshUploads();

    moveBy(2);
    Draw();
    EXPECT_EQ(renderer->MeshUploads(), uploads) << "same version: the old copy is drawn";
    EXPECT_TRUE(IsRed(At(kWidth / 2, kHeight / 2)));

    // Raising the version is what makes the edited vertices reach the screen, at the cost of
    // exactly one more upload.
    ++mesh.version;
    Draw();
    EXPECT_EQ(renderer->MeshUploads(), uploads + 1);
    EXPECT_FALSE(IsRed(At(kWidth / 2, kHeight / 2)));
    // The object still stands at x = 0; its vertices moved by 2, so the quad now shows around x =
    // 2. Its height equals the camera's, so the middle row still crosses it.
    Vec3 moved = camera->View(engine.GetScreen()).WorldToScreenPoint({2, 1, 0});
    EXPECT_TRUE(IsRed(At(static_cast<int>(moved.x), kHeight / 2)));

    // Three indices are added to keep the list in whole triangles, leaving 999 as the bad part.
    // The spot that was red must lose its colour, so the whole mesh is dropped and not just the
    // faulty triangle.
    mesh.indices.push_back(999);  // bad data is reported, not drawn, and never crashes
    mesh.indices.push_back(0);
    mesh.indices.push_back(1);
    ++mesh.version;
    Draw();
    EXPECT_FALSE(IsRed(At(static_cast<int>(moved.x), kHeight / 2)));
}

TEST_F(RendererDraws, CountsDrawCallsAndTrianglesAndSkipsWhatIsOutOfView) {
    ASSERT_TRUE(renderer->SetQuality(2));  // no shadow pass
    renderer->SetInstancing(false);        // one draw call per object
    Material& red = MakeMaterial("red", Color::Red(), true);
    for (int i = 0; i < 5; ++i) {
        // The boxes stand at x = -2 to 2, one unit apart and half a unit wide, so none overlap.
        Place("box" + std::to_string(i), BuiltIn("box"), &red, {static_cast<float>(i - 2), 1, 0},
              {0.5f, 0.5f, 0.5f});
    }
    // The camera is at z = -6 and looks along +z, so this one is behind it. The next box is in
    // view but inactive, which must keep it out of the counts too.
    Place("behind", BuiltIn("box"), &red, {0, 1, -20});
    GameObject& hidden = Place("hidden", BuiltIn("box"), &red, {0, 2, 0});
    hidden.SetActive(false);
    Draw();
    EXPECT_EQ(renderer->Stats().drawCalls, 5 + 1) << "five boxes and the sky";
    // A box has 12 triangles and the sky takes one: 5 * 12 + 1 = 61. The sky counts as a draw call
    // but not as a visible object.
    EXPECT_EQ(renderer->Stats().triangles, 5 * 12 + 1);
    EXPECT_EQ(renderer->Stats().visibleObjects, 5);
}

TEST_F(RendererDraws, IdenticalObjectsCostOneDrawCallPerPassAndLookAsIfDrawnOneByOne) {
    Material& camo = MakeMaterial("camo", Color::White(), false);
    camo.pattern = CamoPattern::kWoodland;
    Material& glass = MakeMaterial("glass", {0.2f, 0.4f, 1, 0.5f}, false);
    glass.transparent = true;
    int placed = 0;
    auto add = [&](int count) {
        // Objects stay from one round to the next, and placed carries on counting. Rows hold
        // eight: number 9 stands at x = 1 * 0.7 - 2.5 = -1.8, z = 1.5, is 0.48 wide and is turned
        // by 99 and 45 degrees.
        for (int end = placed + count; placed < end; ++placed) {
            // Each with its own turn and size, so that every instance value shows in the pixels.
            float x = static_cast<float>(placed % 8) * 0.7f - 2.5f, z = static_cast<float>(placed / 8) * 1.5f;
            GameObject& box =
                Place("box", BuiltIn("box"), &camo, {x, 0.4f, z}, {0.3f + 0.02f * placed, 0.5f, 0.3f});
            box.GetTransform().SetEulerAngles({0, 11.0f * placed, 5.0f * placed});
            Place("pane", BuiltIn("box"), &glass, {x, 1.4f, z - 0.5f}, {0.5f, 0.3f, 0.05f});
        }
    };
    // Has no material, yet still counts as one draw call in the main pass and one in the shadow
    // pass.
    Place("ground", BuiltIn("plane"), nullptr, {0, 0, 3}, {20, 1, 20});
    std::vector<uint8_t> oneByOne;
    // Sky, ground, boxes, panes, and the shadow pass's ground and boxes, at any number of boxes.
    constexpr int kBatchedCalls = 1 + 3 + 2;
    for (int total : {1, 8, 32}) {
        // Totals of 1, 8 and 32 add 1, 7 and 24 pairs.
        add(total - placed);
        renderer->SetInstancing(false);
        Draw();
        // Copied now, because the batched Draw below overwrites pixels.
        oneByOne = pixels;
        // Every box and every pane needs a call of its own, which makes 2 * total before sky,
        // ground and shadows are added.
        EXPECT_GT(renderer->Stats().drawCalls, 2 * total) << total << " boxes drawn one by one";
        int triangles = renderer->Stats().triangles;
        renderer->SetInstancing(true);
        Draw();
        EXPECT_EQ(renderer->Stats().drawCalls, kBatchedCalls) << total << " boxes";
        // Ground and boxes make up the two shadow calls; the transparent panes are not drawn into
        // the shadow pass.
        EXPECT_EQ(renderer->Stats().shadowDrawCalls, 2) << total << " boxes";
        EXPECT_EQ(renderer->Stats().triangles, triangles) << total << " boxes";
        // The match must be exact to the byte. Where panes overlap, blending depends on their
        // order, so batching has to keep that as well.
        EXPECT_TRUE(pixels == oneByOne) << total << " boxes look different when batched";
    }
    EXPECT_TRUE(IsSky(At(kWidth / 2, 5)));
    int blue = 0, dark = 0;  // panes and camouflaged boxes in the middle of the view
    // Rows 40 to 79 of the last batched frame, 6400 pixels. The conditions add 0 or 1 to the
    // counters.
    for (int y = kHeight / 3; y < kHeight * 2 / 3; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            Pixel p = At(x, y);
            blue += p.b > 200 && p.r < 150;
            dark += Brightness(p) < 200;
        }
    }
    EXPECT_GT(blue, 100);
    EXPECT_GT(dark, 100);
}

TEST_F(RendererDraws, OnlyEnabledCamerasDrawAndLaterDepthsDrawOnTop) {
    Material& red = MakeMaterial("red", Color::Red(), true);
    Material& green = MakeMaterial("green", {0, 1, 0}, true);
    Place("red", BuiltIn("box"), &red, {0, 1, 0});
    // Seen from the first camera, this box is behind the red one. The second camera at z = 15 has
    // the red box at its back, so the centre pixel tells which camera drew last.
    Place("green", BuiltIn("box"), &green, {0, 1, 20}, {3, 3, 3});
    GameObject& otherObject = Scene().CreateObject("other");
    otherObject.GetTransform().SetPosition({0, 1, 15});
    Camera& other = otherObject.AddComponent<Camera>();
    other.depth = 1;
    other.SetEnabled(false);
    Draw();
    EXPECT_TRUE(IsRed(At(kWidth / 2, kHeight / 2)));

    other.SetEnabled(true);
    Draw();
    Pixel centre = At(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(centre.g > 200 && centre.r < 40) << "the deeper camera draws over the first";

    camera->SetEnabled(false);
    other.SetEnabled(false);
    Draw();
    // Not even the sky is drawn, since it would count as a call.
    EXPECT_EQ(renderer->Stats().drawCalls, 0) << "no camera draws nothing";
}

TEST_F(RendererDraws, FogBlendsFarObjectsIntoTheFogColour) {
    Material& red = MakeMaterial("red", Color::Red(), false);
    GameObject& settingsObject = Scene().CreateObject("settings");
    auto& settings = settingsObject.AddComponent<RenderSettings>();
    settings.atmosphere.fogColor = {0, 0, 1};
    settings.atmosphere.fogStart = 5;
    settings.atmosphere.fogEnd = 30;
    // The front face is at z = -0.25, 5.75 from the camera and so barely past fogStart.
    GameObject& box = Place("box", BuiltIn("box"), &red, {0, 1, 0}, {0.5f, 0.5f, 0.5f});
    Draw();
    Pixel near = At(kWidth / 2, kHeight / 2);
    box.GetTransform().SetPosition({0, 1, 40});
    // Enlarged so that it still covers the centre from afar. Its front face at z = 37 is 43 from
    // the camera, well past fogEnd, so fog should replace its colour entirely.
    box.GetTransform().SetLocalScale({6, 6, 6});
    Draw();
    Pixel far = At(kWidth / 2, kHeight / 2);
    EXPECT_GT(near.r, near.b);
    EXPECT_LT(far.r, 20);
    EXPECT_GT(far.b, 200);
}

TEST_F(RendererDraws, OverlayQuadsLandOnTheirPixels) {
    OverlayImage image;
    image.width = 2;
    image.height = 1;
    image.rgba = {255, 0, 0, 255, 0, 0, 255, 255};  // red, blue
    OverlayDrawList list;
    // Appends one rectangle given by its lower left corner, with y counted from the bottom, as
    // four vertices and its own batch. The clip rectangle covers the left half and is applied only
    // if clip is set.
    auto quad = [&](float x, float y, float w, float h, Color c, const OverlayImage* texture, bool clip) {
        // Indices count over the whole list, so they start at the number of vertices already
        // there: the second quad uses 4, 5, 6 and 4, 6, 7.
        auto base = static_cast<uint32_t>(list.vertices.size());
        list.vertices.push_back({{x, y}, {0, 0}, c});
        list.vertices.push_back({{x + w, y}, {1, 0}, c});
        list.vertices.push_back({{x + w, y + h}, {1, 0}, c});
        list.vertices.push_back({{x, y + h}, {0, 0}, c});
        OverlayBatch batch;
        batch.texture = texture;
        // Must be read before the six indices are inserted, or the batch would start behind its
        // own indices.
        batch.firstIndex = static_cast<uint32_t>(list.indices.size());
        batch.indexCount = 6;
        batch.clip = clip;
        batch.clipX = x;
        batch.clipY = y;
        batch.clipWidth = w / 2;
        batch.clipHeight = h;
        list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        list.batches.push_back(batch);
    };
    quad(10, 10, 20, 20, {0, 1, 0, 1}, nullptr, false);     // green, bottom-left
    quad(100, 80, 40, 20, Color::White(), &image, true);    // image, left half only
    quad(60, 40, 20, 20, {1, 1, 1, 0.5f}, nullptr, false);  // half-transparent white
    // The renderer keeps the pointer and reads the list when drawing, so the list and its image
    // must stay alive until the overlay is set back to null.
    renderer->SetOverlay(&list);
    Draw();
    // Overlay height 20 is image row 120 - 1 - 20 = 99, in the middle of the green quad.
    Pixel green = At(20, kHeight - 1 - 20);
    EXPECT_TRUE(green.g > 240 && green.r < 10 && green.b < 10);
    EXPECT_LT(At(40, kHeight - 1 - 20).g, 200) << "nothing right of the green quad";
    EXPECT_TRUE(IsRed(At(105, kHeight - 1 - 90))) << "the image's left texel";
    // The quad reaches x = 140 but its clip rectangle ends at 120, so x = 135 shows the scene
    // behind.
    EXPECT_TRUE(IsSky(At(135, kHeight - 1 - 90))) << "the clip rectangle cuts the right half";
    Pixel blended = At(70, kHeight - 1 - 50);
    Pixel beside = At(90, kHeight - 1 - 50);
    EXPECT_GT(Brightness(blended), Brightness(beside) + 40);
    EXPECT_LT(blended.r, 250) << "half-transparent, so the scene shows through";

    image.rgba = {0, 0, 255, 255, 0, 0, 255, 255};
    ++image.version;
    Draw();
    Pixel recoloured = At(105, kHeight - 1 - 90);
    EXPECT_TRUE(recoloured.b > 240 && recoloured.r < 10) << "a new version is uploaded again";

    // There are 12 vertices, so the index is far out of range. Draw still asserts that the frame
    // succeeds.
    list.indices[0] = 9999;
    Draw();  // a broken list is skipped
    renderer->SetOverlay(nullptr);
}

TEST_F(RendererDraws, ScreenshotWritesThePngTopRowFirst) {
    Material& red = MakeMaterial("red", Color::Red(), true);
    // The top face lies at y = -2, below the camera, so red fills the lower image rows.
    Place("ground", BuiltIn("box"), &red, {0, -4, 0}, {40, 4, 40});  // red lower part, sky above
    Draw();
    auto path = (std::filesystem::temp_directory_path() / "kestrova_render_shot.png").string();
    int shotWidth = 0, shotHeight = 0;
    std::string error;
    ASSERT_TRUE(renderer->Screenshot(path, shotWidth, shotHeight, error)) << error;
    EXPECT_EQ(shotWidth, kWidth);
    EXPECT_EQ(shotHeight, kHeight);
    int w = 0, h = 0, channels = 0;
    // The last argument asks for three channels whatever the file holds, which is why the lookup
    // below steps by 3.
    unsigned char* png = stbi_load(path.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    auto pixel = [&](int x, int y) {
        unsigned char* p = png + (static_cast<size_t>(y) * w + x) * 3;
        return Pixel{p[0], p[1], p[2]};
    };
    // Sky near row 0 and red near the last row show that the file is not upside down.
    EXPECT_TRUE(IsSky(pixel(kWidth / 2, 2)));
    EXPECT_TRUE(IsRed(pixel(kWidth / 2, kHeight - 3)));
    stbi_image_free(png);
    std::filesystem::remove(path);

    EXPECT_FALSE(renderer->Screenshot("", shotWidth, shotHeight, error));
    EXPECT_FALSE(renderer->Screenshot("/no/such/folder/x.png", shotWidth, shotHeight, error));
    EXPECT_NE(error.find("/no/such/folder/x.png"), std::string::npos) << error;
}

TEST_F(RendererDraws, FollowsTheScreenSize) {
    // The size changes after the renderer has already drawn a frame in SetUp. Draw compares both
    // width and height with the screen, so the height is covered too.
    engine.GetScreen().SetSize(64, 48);
    Draw();
    EXPECT_EQ(width, 64);
    ASSERT_TRUE(renderer->SetQuality(3));  // the 3D view at a lower scale still fills the screen
    Draw();
    EXPECT_EQ(width, 64);
    EXPECT_TRUE(IsSky(At(32, 2)));
}

}  // namespace
