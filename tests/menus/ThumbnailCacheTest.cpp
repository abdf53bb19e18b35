/*
 * Checks that item pictures are drawn once, kept in files between runs, and drawn again when the
 * item's model changes or its file is damaged. Each test works in a temporary folder with one item
 * template, and each `Run` builds a new engine on that folder, so only the files carry over. The
 * count of drawn pictures tells a picture read from its file from a newly drawn one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "menus/outfits/ThumbnailCache.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Renderer.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

constexpr const char* kItem = "outfits/Kutu";

// A content folder holding one item template, and a picture folder; each Run() is a fresh start of
// the game on them.
class ThumbnailCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so tests do not share files; the folder is cleared first
        // in case an earlier run was cut short.
        dir = fs::temp_directory_path() /
              ("kestrova-thumbs-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir / "content/templates/outfits");
        WriteItem(0.3f);
        Run probe(dir);
        std::string error;
        // Drawing needs an OpenGL ES context. One trial frame finds out, and a skip here leaves
        // the test body out while `TearDown` still removes the folder.
        if (!probe.engine.GetModule<Renderer>()->DrawFrame(error)) {
            GTEST_SKIP() << "no OpenGL ES 3 context on this machine: " << error;
        }
    }
    void TearDown() override { fs::remove_all(dir); }

    void WriteItem(float width) {
        // The temporary stream closes at the end of this statement, so the template is complete on
        // disk before a later `Run` reads it.
        std::ofstream(dir / "content/templates/outfits/Kutu.json")
            << R"({"name": "Kutu", "children": [{"name": "kutu", "scale": [)" << width
            << R"(, 0.2, 0.2], "components": [{"type": "MeshRenderer", "mesh": "box"}]}]})";
    }

    struct Run {
        explicit Run(const fs::path& dir) : engine(EngineConfig{dir / "content", 1}) {
            RegisterRenderComponents(engine.Types());
            RegisterRenderAssets(engine);
            engine.AddModule(std::make_unique<Renderer>(engine));
            // The engine owns the cache; the plain pointer is good for as long as this `Run`
            // lives.
            cache = &engine.AddModule(std::make_unique<ThumbnailCache>(engine, dir / "thumbs"));
        }
        Engine engine;
        ThumbnailCache* cache = nullptr;
    };

    // The picture of the item in a fresh run, with that run's count of drawn pictures.
    OverlayImage Picture(int& drawn) {
        Run run(dir);
        std::string error;
        Sprite* sprite = run.cache->Picture(kItem, error);
        EXPECT_NE(sprite, nullptr) << error;
        // The second request has to return the same sprite and, as the count is read after it,
        // must not raise that count.
        EXPECT_EQ(run.cache->Picture(kItem, error), sprite) << "kept for the rest of the run";
        drawn = run.cache->DrawnCount();
        // The sprite belongs to a run that ends here, so the image is returned by value; after a
        // failure it is empty.
        return sprite ? sprite->Image() : OverlayImage{};
    }
    // The temporary `Run` lives until the path has been copied out.
    fs::path File() { return Run(dir).cache->FileOf(kItem); }

    fs::path dir;
};

TEST_F(ThumbnailCacheTest, APictureIsDrawnOnceKeptAcrossRunsAndDrawnAgainWhenItsModelChanges) {
    int drawn = -1;
    OverlayImage first = Picture(drawn);
    EXPECT_EQ(drawn, 1);
    fs::path file = File();
    ASSERT_TRUE(fs::exists(file)) << file;
    ASSERT_EQ(first.width, ThumbnailCache::kSize);
    bool blank = true;
    // Four bytes make a pixel, so this compares the first channel of each later pixel with the
    // first pixel's; one difference shows that something was drawn.
    for (size_t i = 4; i < first.rgba.size(); i += 4) {
        blank = blank && first.rgba[i] == first.rgba[0];
    }
    EXPECT_FALSE(blank);

    OverlayImage again = Picture(drawn);
    EXPECT_EQ(drawn, 0) << "read from the kept file";
    EXPECT_EQ(again.rgba, first.rgba);

    // Doubling the box's width changes only the template's content, not the item's name, and that
    // alone has to give a new file.
    WriteItem(0.6f);
    OverlayImage changed = Picture(drawn);
    EXPECT_EQ(drawn, 1);
    EXPECT_NE(changed.rgba, first.rgba);
    EXPECT_NE(File(), file);
    EXPECT_TRUE(fs::exists(File()));
    EXPECT_FALSE(fs::exists(file)) << "the old model's picture is removed";
}

TEST_F(ThumbnailCacheTest, ADamagedPictureFileIsDrawnAgain) {
    int drawn = -1;
    Picture(drawn);
    // The template is unchanged, so the path is the one just written. The text starts like a real
    // PNG, so looking at the signature alone would not find the damage.
    std::ofstream(File(), std::ios::trunc) << "\x89PNG\r\n\x1a\n but cut short";
    OverlayImage picture = Picture(drawn);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(picture.width, ThumbnailCache::kSize);
}

TEST_F(ThumbnailCacheTest, AMissingTemplateIsAnErrorNamingItsFile) {
    Run run(dir);
    std::string error;
    EXPECT_EQ(run.cache->Picture("outfits/Yok", error), nullptr);
    EXPECT_NE(error.find("outfits/Yok.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace kestrova
