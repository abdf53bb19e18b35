// Scene file text into the scene loader of a fully set-up engine (every module and game component,
// the real templates), then one frame of the built scene: a bad file must be an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzHost.h"
#include "platform/app/HeadlessHost.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"

using namespace kestrova;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine& engine = FuzzHost("kestrova-fuzz-scene").GetEngine();
    Json doc = Json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) {
        return 0;
    }
    std::string error;
    std::unique_ptr<Scene> scene = SceneLoader(engine).BuildScene(doc, "fuzz.json", -1, error);
    if (scene) {
        engine.Scenes().Replace(std::move(scene));
        engine.Frame(1.0f / 60, false);
    }
    engine.GetLog().TakeLines();
    return 0;
}
