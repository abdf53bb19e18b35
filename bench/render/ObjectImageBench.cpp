// Cost of one shop picture: drawing an item template alone offscreen and reading it back, against
// reading a kept picture file. The items come from the repository's content folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "ScratchFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TemplateStore.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Renderer.h"

using namespace kestrova;

namespace {

// Each benchmark builds its own engine and renderer, fetches the same item template and draws it
// once before timing. That first draw proves that the template and the renderer work, and it fills
// the image that the second benchmark writes to disk. The timed loops then repeat only the draw or
// only the file read.
constexpr int kSize = 128;

struct Pictures {
    Pictures() : engine(EngineConfig{KESTROVA_CONTENT_DIR}) {
        RegisterRenderComponents(engine.Types());
        RegisterRenderAssets(engine);
        // The engine takes ownership of the renderer; the pointer kept here is valid as long as
        // the engine member lives.
        renderer = &engine.AddModule(std::make_unique<Renderer>(engine));
    }
    Engine engine;
    Renderer* renderer = nullptr;
};

void BM_DrawItemPicture(benchmark::State& state) {
    Pictures p;
    std::string error;
    GameObject* item = p.engine.Templates().Get("outfits/bas/Bas05", error);
    OverlayImage image;
    // A missing template short-circuits the draw, so error then holds the message from Get,
    // otherwise the one from the draw.
    if (!item || !p.renderer->RenderObjectImage(*item, kSize, {0.2f, 0.2f, 0.2f}, image, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        p.renderer->RenderObjectImage(*item, kSize, {0.2f, 0.2f, 0.2f}, image, error);
        benchmark::DoNotOptimize(image.rgba.data());
    }
}
BENCHMARK(BM_DrawItemPicture)->Unit(benchmark::kMillisecond);

void BM_ReadKeptPicture(benchmark::State& state) {
    Pictures p;
    std::string error;
    GameObject* item = p.engine.Templates().Get("outfits/bas/Bas05", error);
    OverlayImage image;
    if (!item || !p.renderer->RenderObjectImage(*item, kSize, {0.2f, 0.2f, 0.2f}, image, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // += appends to the path's last name without a separator, so the picture is a file beside the
    // scratch path, not inside it.
    std::string file = (bench::ScratchFolder("bench-picture") += ".png").string();
    PngFile::WriteRgba(file, kSize, kSize, image.rgba, error);
    int width = 0, height = 0;
    for (auto _ : state) {
        // The file was written moments ago, so the system usually serves it from memory and the
        // time is mostly decoding.
        PngFile::Read(file, width, height, image.rgba, error);
        benchmark::DoNotOptimize(image.rgba.data());
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_ReadKeptPicture)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
